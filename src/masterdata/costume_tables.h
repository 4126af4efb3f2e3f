#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "masterdata/table.h"
#include "masterdata/table_columns.h"

namespace Varnholt {

// Costumes. The four special abilities switch on from grades 3, 4, 7 and 11, in that order.
#define WB_COSTUME_INFO_COLUMNS(X) \
  X(int, idx)                      \
  X(text, name)                    \
  X(int, parts)                    \
  X(int, special_ability1_type)    \
  X(int, special_ability1_value)   \
  X(int, special_ability2_type)    \
  X(int, special_ability2_value)   \
  X(int, special_ability3_type)    \
  X(int, special_ability3_value)   \
  X(int, special_ability4_type)    \
  X(int, special_ability4_value)   \
  X(text, icon_basic)              \
  X(text, icon_revolution)
struct CostumeInfoData {
  WB_DECLARE_ROW(CostumeInfoData, WB_COSTUME_INFO_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "idx";
};
class CostumeInfo : public Table<CostumeInfoData, int> {};

// Merge rules, keyed by the grade of the costumes being merged.
#define WB_COSTUME_MERGE_COLUMNS(X) \
  X(int, step)                      \
  X(int, ingredient_costume_type)   \
  X(int, costume_type_grade)        \
  X(int, costume_count)
struct CostumeMergeData {
  WB_DECLARE_ROW(CostumeMergeData, WB_COSTUME_MERGE_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "step";
};
class CostumeMerge : public Table<CostumeMergeData, int> {};

// The costume level curve of one grade.
#define WB_COSTUME_UPGRADE_COLUMNS(X) \
  X(int, grade)                       \
  X(text, grade_name)                 \
  X(int, max_level)                   \
  X(int, value)                       \
  X(int, value_add)                   \
  X(int, upgrade_cost)                \
  X(int, upgrade_cost_add)
struct CostumeUpgradeData {
  WB_DECLARE_ROW(CostumeUpgradeData, WB_COSTUME_UPGRADE_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "grade";
};
class CostumeUpgrade : public Table<CostumeUpgradeData, int> {};

// Suitcases: draw weights of the costume grades 1 to 11, and every fixed_count-th opening
// giving fixed_grade (0 = no such rule).
#define WB_SUITCASE_COLUMNS(X) \
  X(int, idx)                  \
  X(text, name)                \
  X(int, grade1_ratio)         \
  X(int, grade2_ratio)         \
  X(int, grade3_ratio)         \
  X(int, grade4_ratio)         \
  X(int, grade5_ratio)         \
  X(int, grade6_ratio)         \
  X(int, grade7_ratio)         \
  X(int, grade8_ratio)         \
  X(int, grade9_ratio)         \
  X(int, grade10_ratio)        \
  X(int, grade11_ratio)        \
  X(int, fixed_count)          \
  X(int, fixed_grade)          \
  X(text, icon)                \
  X(text, prefab)
struct SuitcaseData {
  WB_DECLARE_ROW(SuitcaseData, WB_SUITCASE_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "idx";

  static constexpr int kGradeCount = 11;
  // Draw weight of grade 1..11; 0 for any other grade.
  int GradeRatio(int grade) const;
};
class Suitcase : public Table<SuitcaseData, int> {};

// Kept loadable but read by nothing.
#define WB_RANDOM_CARD_COLUMNS(X) \
  X(int, random_idx)              \
  X(int, order)                   \
  X(int, type)                    \
  X(int, manage_type)             \
  X(int, grade)                   \
  X(int, ratio)
struct RandomCardData {
  WB_DECLARE_ROW(RandomCardData, WB_RANDOM_CARD_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "random_idx";
  static constexpr std::string_view kSecondKeyColumn = "order";
};
class RandomCard : public Table<RandomCardData, PairKey> {};

}  // namespace Varnholt
