/*
 * Expands each grade's row into one entry per level by repeated addition and keeps the result in a
 * static map shared by the whole process. CalculateUpgradeTable has to run before GetUpgradeData,
 * which answers from that map alone. A rebuild clears the map, so entry pointers handed out
 * earlier must not be kept across it.
 */
#include "masterdata/derived/costume_upgrade_extention.h"

#include <cstdint>

namespace Varnholt {

namespace {

// The curve is plain 32-bit arithmetic; wrapping keeps an absurd table from being undefined.
int Add32(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

std::optional<std::string> CostumeUpgradeExtention::CalculateUpgradeTable(
    const CostumeUpgrade& table) {
  cachedCostumeUpgradeDatas.clear();
  for (const CostumeUpgradeData& row : table.DataList()) {
    if (cachedCostumeUpgradeDatas.contains(row.grade())) {
      cachedCostumeUpgradeDatas.clear();
      return "grade " + std::to_string(row.grade()) + " has two CostumeUpgrade rows";
    }
    auto& levels = cachedCostumeUpgradeDatas[row.grade()];
    CostumeUpgradeAlreadyData entry{1, row.value(), row.upgrade_cost()};
    // Level 1 is stored whatever max_level says; the loop only adds levels from 2 up.
    levels[1] = entry;
    for (int level = 2; level <= row.max_level(); ++level) {
      entry = entry.Clone();
      entry.level = level;
      // Each level builds on the one before: value 10 with value_add 5 gives 10, 15, 20.
      entry.BuffValue = Add32(entry.BuffValue, row.value_add());
      entry.UpgradePrice = Add32(entry.UpgradePrice, row.upgrade_cost_add());
      levels[level] = entry;
    }
  }
  return std::nullopt;
}

const CostumeUpgradeAlreadyData* CostumeUpgradeExtention::GetUpgradeData(const CostumeUpgrade&,
                                                                         int grade, int level) {
  const auto levels = cachedCostumeUpgradeDatas.find(grade);
  if (levels == cachedCostumeUpgradeDatas.end())
    return nullptr;
  const auto entry = levels->second.find(level);
  return entry == levels->second.end() ? nullptr : &entry->second;
}

}  // namespace Varnholt
