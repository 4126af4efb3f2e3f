/*
 * Checks the per-level costume values that are worked out from one row per grade.
 * CalculateUpgradeTable has to run first and returns an error text or nullopt; GetUpgradeData then
 * finds an entry by grade and level, or null. The first test uses the fixture folder, the second a
 * table built by hand with a repeated grade.
 */
#include "masterdata/derived/costume_upgrade_extention.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "masterdata/table_builder.h"
#include "masterdata/tables.h"

namespace Varnholt {
namespace {

TEST(CostumeLevelTable, GradeCurveFromTheFixtureTables) {
  const TablesLoadResult loaded =
      Tables::LoadFromFolder(std::filesystem::path(WHISKER_TEST_DATA_DIR) / "tables");
  ASSERT_TRUE(loaded);
  const CostumeUpgrade& table = *loaded.tables->GetTable<CostumeUpgrade>();
  ASSERT_EQ(CostumeUpgradeExtention::CalculateUpgradeTable(table), std::nullopt);

  struct Case {
    int grade;
    int level;
    int buff;  // -1: no entry
    int price;
  };
  // Grade 3 starts at 10 and 100 and gains 2 and 50 per level, so level 5 gives 10 + 4 x 2 = 18
  // and 100 + 4 x 50 = 300. Levels start at 1 and end at the grade's own top: 5 for grade 3, 10
  // for grade 1.
  const Case cases[] = {
      {3, 1, 10, 100}, {3, 2, 12, 150}, {3, 3, 14, 200}, {3, 4, 16, 250},  {3, 5, 18, 300},
      {3, 6, -1, 0},   {3, 0, -1, 0},   {5, 1, -1, 0},   {1, 10, 10, 100}, {1, 11, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "grade " << c.grade << " level " << c.level);
    const auto* entry = CostumeUpgradeExtention::GetUpgradeData(table, c.grade, c.level);
    if (c.buff < 0) {
      EXPECT_EQ(entry, nullptr);
      continue;
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->level, c.level);
    EXPECT_EQ(entry->BuffValue, c.buff);
    EXPECT_EQ(entry->UpgradePrice, c.price);
  }
  // Rebuilding from the same table gives the same entries.
  ASSERT_EQ(CostumeUpgradeExtention::CalculateUpgradeTable(table), std::nullopt);
  EXPECT_EQ(CostumeUpgradeExtention::GetUpgradeData(table, 3, 5)->BuffValue, 18);
}

TEST(CostumeLevelTable, TwoRowsOfOneGradeFailTheCalculation) {
  CostumeUpgradeData a;
  a.grade(2);
  a.max_level(3);
  CostumeUpgradeData b = a;
  b.value(99);
  CostumeUpgrade table;
  table.DataList({a, b});
  table.FirstKey({"2", "2"});
  // Loading accepts the repeated key, so the duplicate is left for the calculation to report.
  ASSERT_TRUE(table.Load().empty());

  const auto error = CostumeUpgradeExtention::CalculateUpgradeTable(table);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("grade 2"), std::string::npos);
  // After the error not even the first of the two rows can be looked up.
  EXPECT_EQ(CostumeUpgradeExtention::GetUpgradeData(table, 2, 1), nullptr);
}

}  // namespace
}  // namespace Varnholt
