/*
 * Looks up package rows, gathers a row's three numbered column groups into an array that can be
 * looped over, and counts the seconds left in the day.
 */
#include "ui/screens/shop/package_rows.h"

#include "masterdata/shop_tables.h"
#include "ui/framework/components/localize_string.h"

const Varnholt::ShopPackageData* PackageRow(int idx) {
  const auto* table = UiTables::Table<Varnholt::ShopPackage>();
  return table != nullptr ? table->GetData(idx) : nullptr;
}

PackageElements ElementsOf(const Varnholt::ShopPackageData& row) {
  return {{
      {row.element_type1(), row.element_idx1(), row.element_grade1(), row.element_count1(),
       row.element_icon1()},
      {row.element_type2(), row.element_idx2(), row.element_grade2(), row.element_count2(),
       row.element_icon2()},
      {row.element_type3(), row.element_idx3(), row.element_grade3(), row.element_count3(),
       row.element_icon3()},
  }};
}

int SecondsToMidnight(engine::DateTime now) {
  // The division below drops the part second: at 23:59:58.5 the result is 1. At midnight exactly
  // it is a whole day, 86400, and not 0.
  const std::int64_t ticks =
      now.StartOfDay().Ticks() + engine::DateTime::kTicksPerDay - now.Ticks();
  return static_cast<int>(ticks / engine::DateTime::kTicksPerSecond);
}
