#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "masterdata/table.h"
#include "masterdata/table_columns.h"

namespace Varnholt {

// Gem-bought abilities. Value at level L: value + value_add x (L - 1); the level-up from i
// costs upgrade_cost + upgrade_cost_add x (i - 1).
#define WB_ABILITY_INFO_COLUMNS(X) \
  X(int, idx)                      \
  X(text, desc)                    \
  X(text, icon)                    \
  X(int, unlock_cost)              \
  X(int, max_level)                \
  X(int, value)                    \
  X(int, value_add)                \
  X(int, upgrade_cost)             \
  X(int, upgrade_cost_add)
struct AbilityInfoData {
  WB_DECLARE_ROW(AbilityInfoData, WB_ABILITY_INFO_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "idx";
};
class AbilityInfo : public Table<AbilityInfoData, int> {};

// When each feature unlocks; -1 in a column means "no such condition".
#define WB_CONTENTS_OPEN_COLUMNS(X) \
  X(int, idx)                       \
  X(int, open_stage)                \
  X(int, open_upgrade_order)        \
  X(int, tutorial_whether)
struct ContentsOpenData {
  WB_DECLARE_ROW(ContentsOpenData, WB_CONTENTS_OPEN_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "idx";
};
class ContentsOpen : public Table<ContentsOpenData, int> {};

#define WB_CURRENCY_COLUMNS(X) \
  X(int, idx)                  \
  X(text, name)                \
  X(text, img)
struct CurrencyData {
  WB_DECLARE_ROW(CurrencyData, WB_CURRENCY_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "idx";
};
class Currency : public Table<CurrencyData, int> {};

#define WB_ITEM_INFO_COLUMNS(X) \
  X(int, idx)                   \
  X(text, name)                 \
  X(text, icon)
struct ItemInfoData {
  WB_DECLARE_ROW(ItemInfoData, WB_ITEM_INFO_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "idx";
};
class ItemInfo : public Table<ItemInfoData, int> {};

// Invitable helper cats and the costumes they wear.
#define WB_HELPER_COLUMNS(X) \
  X(int, idx)                \
  X(int, tier)               \
  X(int, costume_head)       \
  X(int, costume_body)       \
  X(int, costume_hand)       \
  X(int, costume_lv_min)     \
  X(int, costume_lv_max)     \
  X(int, costume_grade_min)  \
  X(int, costume_grade_max)  \
  X(text, name)
struct HelperData {
  WB_DECLARE_ROW(HelperData, WB_HELPER_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "idx";
};
class Helper : public Table<HelperData, int> {};

#define WB_LOCAL_PUSH_COLUMNS(X) \
  X(int, idx)                    \
  X(text, title)                 \
  X(text, desc)
struct LocalPushData {
  WB_DECLARE_ROW(LocalPushData, WB_LOCAL_PUSH_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "idx";
};
class LocalPush : public Table<LocalPushData, int> {};

// Kept loadable but read by nothing. It has no second key column of its own, so its pair key
// repeats idx.
#define WB_SAMPLE_TABLE_COLUMNS(X) \
  X(int, idx)                      \
  X(text, name)
struct SampleTableData {
  WB_DECLARE_ROW(SampleTableData, WB_SAMPLE_TABLE_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "idx";
  static constexpr std::string_view kSecondKeyColumn = "idx";
};
class SampleTable : public Table<SampleTableData, PairKey> {};

}  // namespace Varnholt
