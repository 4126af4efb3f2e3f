/*
 * Declares the rows and tables of the event data. Each column list is a macro that WB_DECLARE_ROW
 * takes to build a row struct, and a Table class joins that struct to its key type. Tables with
 * one key column use int, while those that also name a second key column use PairKey.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "masterdata/stage_tables.h"
#include "masterdata/table.h"
#include "masterdata/table_columns.h"

namespace Varnholt {

// The live-event schedule; the dates are read by the game clock.
#define WB_EVENT_INFO_COLUMNS(X) \
  X(int, idx)                    \
  X(text, name)                  \
  X(text, start_date)            \
  X(text, end_date)              \
  X(int, type)                   \
  X(text, reward_group)          \
  X(text, icon)
// Both dates are plain text columns; nothing in the row parses or checks them.
struct EventInfoData {
  WB_DECLARE_ROW(EventInfoData, WB_EVENT_INFO_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "idx";
};
// A class of its own, unlike an alias, can be forward-declared by code that only passes the table
// by reference.
class EventInfo : public Table<EventInfoData, int> {};

#define WB_EVENT_MAP_COLUMNS(X) \
  X(int, theme)                 \
  X(text, icon)                 \
  X(text, map_icon)             \
  X(text, name)                 \
  X(text, bgm)
// The theme alone is the key here, whereas a mission row needs theme and order together.
struct EventMapData {
  WB_DECLARE_ROW(EventMapData, WB_EVENT_MAP_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "theme";
};
class EventMap : public Table<EventMapData, int> {};

// Event missions, `order` counted from 1 within a theme. A reward is (reward type, id, costume
// grade, amount); the premium one needs the mission pass.
#define WB_EVENT_MISSION_COLUMNS(X) \
  X(int, theme)                     \
  X(int, order)                     \
  X(int, mission_type)              \
  X(int, mission_stage)             \
  X(int, mission_target)            \
  X(int, mission_count)             \
  X(int, normal_element_type)       \
  X(int, normal_element_idx)        \
  X(int, normal_element_grade)      \
  X(int, normal_element_count)      \
  X(int, premium_element_type)      \
  X(int, premium_element_idx)       \
  X(int, premium_element_grade)     \
  X(int, premium_element_count)     \
  X(int, honor_grade)
struct EventMissionData {
  WB_DECLARE_ROW(EventMissionData, WB_EVENT_MISSION_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "theme";
  // A theme has many missions, so order is needed to tell its rows apart.
  static constexpr std::string_view kSecondKeyColumn = "order";
};
class EventMission : public Table<EventMissionData, PairKey> {};

// Kept loadable but read by nothing.
#define WB_EVENT_STAGE_COLUMNS(X) \
  X(int, idx)                     \
  X(text, city_name)              \
  X(text, city_desc)              \
  X(text, stage_bg_color)         \
  X(text, stage_deco)             \
  X(text, stage_icon)             \
  X(text, loading_icon)
struct EventStageData {
  WB_DECLARE_ROW(EventStageData, WB_EVENT_STAGE_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "idx";
};
class EventStage : public Table<EventStageData, int> {};

// Stage upgrades of the event stages: the columns of StageUpgradeData.
struct EventStageUpgradeData {
  // Sharing the column list gives both upgrade rows the same accessors, which lets the AddUpgrades
  // template behind LimitsOfStage read either table. A column changed in that list changes both.
  WB_DECLARE_ROW(EventStageUpgradeData, WB_STAGE_UPGRADE_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "stage";
  static constexpr std::string_view kSecondKeyColumn = "order";
};
// LimitsOfStage adds up the rows of this table and of StageUpgrade for one stage number, so a
// number present in both would count both sets.
class EventStageUpgrade : public Table<EventStageUpgradeData, PairKey> {};

}  // namespace Varnholt
