#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "masterdata/costume_tables.h"

namespace Varnholt {

// One costume level of a grade.
struct CostumeUpgradeAlreadyData {
  int level = 0;
  int BuffValue = 0;     // the costume's buff percent at this level
  int UpgradePrice = 0;  // price of the level-up from this level

  CostumeUpgradeAlreadyData Clone() const { return *this; }
};

// Every level of every grade's costume curve. Process-wide; depends only on the table, so a
// rebuild gives the same result.
class CostumeUpgradeExtention {
 public:
  // Empty on success; otherwise the authoring error (two rows of one grade), and the cache is
  // left empty.
  static std::optional<std::string> CalculateUpgradeTable(const CostumeUpgrade& table);

  // Null for a grade without a row or a level beyond its max_level.
  static const CostumeUpgradeAlreadyData* GetUpgradeData(const CostumeUpgrade& table, int grade,
                                                         int level);

 private:
  static inline std::unordered_map<int, std::unordered_map<int, CostumeUpgradeAlreadyData>>
      cachedCostumeUpgradeDatas;
};

}  // namespace Varnholt
