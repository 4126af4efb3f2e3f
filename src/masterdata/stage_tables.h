/*
 * Declares the row and table types for stages, their machines and upgrades, and the menus and
 * regions they refer to. Each column list is a macro handed to WB_DECLARE_ROW inside the row
 * struct, and the key column names beside it let Table::Load say which column an error belongs to.
 * The stage number ties the tables together: StageSet is keyed by it alone, while StageMachine and
 * StageUpgrade pair it with a second number.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "masterdata/table.h"
#include "masterdata/table_columns.h"

namespace Varnholt {

// Per-stage settings. customers holds the guests, cars and customer groups a stage starts with.
#define WB_STAGE_SET_COLUMNS(X)          \
  X(int, stage)                          \
  X(int, region)                         \
  X(text, stage_name)                    \
  X(text, stage_icon)                    \
  X(int, type)                           \
  X(text, crew1_prefab)                  \
  X(text, crew2_prefab)                  \
  X(int, machine_max_lv)                 \
  X(int, machine_slot_max)               \
  X(int, bonus_gem)                      \
  X(int, clear_reward_suitcasekey_idx)   \
  X(int, clear_reward_suitcasekey_count) \
  X(int, specific_customer_count)        \
  X(ints, customers)
struct StageSetData {
  WB_DECLARE_ROW(StageSetData, WB_STAGE_SET_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "stage";
};
class StageSet : public Table<StageSetData, int> {};

// The machines of every stage, numbered from 1 within their stage. Increments are thousandths
// (1000 = no growth per level).
#define WB_STAGE_MACHINE_COLUMNS(X) \
  X(int, stage)                     \
  X(int, machine_num)               \
  X(int, machine_type)              \
  X(int, menu_idx)                  \
  X(text, name)                     \
  X(big, install_cost)              \
  X(int, manufacture_time)          \
  X(big, value)                     \
  X(int, value_increment)           \
  X(big, upgrade_cost)              \
  X(int, cost_increment)            \
  X(int, work_type)
// With thousandths, an increment of 1050 means 5 percent growth per level.
struct StageMachineData {
  WB_DECLARE_ROW(StageMachineData, WB_STAGE_MACHINE_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "stage";
  // Read by Load for its messages only; the key values come from the separately stored key texts.
  static constexpr std::string_view kSecondKeyColumn = "machine_num";
};
// The key is (stage, machine_num), so machine 2 can exist in each stage, but the same pair twice
// makes Load fail and leaves the lookup empty.
class StageMachine : public Table<StageMachineData, PairKey> {};

// One-time stage upgrades, bought in `order` within their stage. Event stages use the same
// columns (EventStageUpgradeData).
#define WB_STAGE_UPGRADE_COLUMNS(X) \
  X(int, stage)                     \
  X(int, order)                     \
  X(text, title)                    \
  X(text, desc)                     \
  X(text, icon)                     \
  X(int, ability_type)              \
  X(int, ability_target)            \
  X(int, ability_value)             \
  X(big, cost)
struct StageUpgradeData {
  WB_DECLARE_ROW(StageUpgradeData, WB_STAGE_UPGRADE_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "stage";
  static constexpr std::string_view kSecondKeyColumn = "order";
};
// GetData(3, 1) finds the row with stage 3 and order 1.
class StageUpgrade : public Table<StageUpgradeData, PairKey> {};

// StageMachine rows refer to these through menu_idx.
#define WB_MENU_COLUMNS(X) \
  X(int, idx)              \
  X(text, name)            \
  X(text, icon)
struct MenuData {
  WB_DECLARE_ROW(MenuData, WB_MENU_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "idx";
};
class Menu : public Table<MenuData, int> {};

// StageSet rows refer to these through their region column.
#define WB_REGION_COLUMNS(X) \
  X(int, region)             \
  X(text, region_name)       \
  X(text, region_icon)
struct RegionData {
  WB_DECLARE_ROW(RegionData, WB_REGION_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "region";
};
class Region : public Table<RegionData, int> {};

}  // namespace Varnholt
