/*
 * Answers questions about the player's progress and applies bought stage upgrades, from two
 * sources: the master tables, through MasterData, and the live state, through GameRoot. Missing
 * data leads to a fallback answer such as locked, false or -1 rather than a failure. An upgrade
 * runs from SetAbilityReward into ApplyAbilityReward; for guests, cars and staff that raises the
 * stage data first and then adds to the loaded restaurant, if there is one. CheckNextTheme only
 * asks whether another theme is due; NextTheme does not repeat the question, so a caller has to
 * ask first.
 */
#include "core/project_utility_progress.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "core/root/game_root.h"
#include "engine/core/handle.h"
#include "engine/log/log.h"
#include "masterdata/define.h"
#include "masterdata/derived/localize_extention.h"
#include "masterdata/event_tables.h"
#include "masterdata/general_tables.h"
#include "masterdata/localize.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/staff_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/flow/in_game_system.h"
#include "systems/event_system.h"

namespace ProjectUtility {

namespace {

// A ContentsOpen column that sets no condition.
constexpr int kNoCondition = -1;

// Define key families of the levels that add a machine copy, one row per extra copy. The main
// family's text is part of the event family's, so main rows are the ones without "event".
constexpr std::string_view kSlotAddFamily = "machine_slot_add";
constexpr std::string_view kEventSlotAddFamily = "event_machine_slot_add";
constexpr std::string_view kEventMark = "event";

// Mission types whose text takes the machine name and the count, or the count alone; the
// others take the machine name alone.
constexpr int kMachineCountMission = 2;
constexpr int kCountMission = 3;

// The ability_type column of the stage-upgrade tables.
namespace AbilityReward {
constexpr int SlotValue = 101;
constexpr int AllSlotValue = 102;
constexpr int SlotProductionTime = 201;
constexpr int AddGuest = 301;
constexpr int OpenDesk = 302;
constexpr int AddCar = 303;
constexpr int OpenGroup = 304;
constexpr int AddCashier = 401;
constexpr int AddChef = 402;
constexpr int CashierSpeed = 501;
constexpr int ChefSpeed = 502;
}  // namespace AbilityReward

// Returns the static pointer by reference so that SetMasterData can assign through it. Null means
// that no replacement is set.
const Varnholt::Tables*& ReplacedTables() {
  static const Varnholt::Tables* tables = nullptr;
  return tables;
}

// Looks the table up afresh on each call, so a set passed to SetMasterData takes effect at once.
// Callers must handle null.
template <class T>
const T* Table() {
  const Varnholt::Tables* tables = MasterData();
  return tables != nullptr ? tables->GetTable<T>() : nullptr;
}

IUserDataMode* CurMode() {
  GameRoot* root = GameRoot::Instance();
  return root != nullptr ? root->UserData().CurMode : nullptr;
}

// The slot-add levels of the running play mode, in table order.
std::vector<int> SlotAddLevels() {
  std::vector<int> levels;
  const auto* define = Table<Varnholt::Define>();
  if (define == nullptr) {
    return levels;
  }
  GameRoot* root = GameRoot::Instance();
  // Without a root the main family is read. Any game type other than Main, None included, reads
  // the event family.
  const bool mainPlay = root == nullptr || root->CurGameType == GameType::Main;
  for (const Varnholt::DefineData& row : define->DataList()) {
    const std::string& key = row.idx();
    const bool inFamily = mainPlay ? key.find(kSlotAddFamily) != std::string::npos &&
                                         key.find(kEventMark) == std::string::npos
                                   : key.find(kEventSlotAddFamily) != std::string::npos;
    if (inFamily) {
      levels.push_back(row.value());
    }
  }
  return levels;
}

// Null covers two cases: no entry for the machine, and an entry whose pointer is empty.
SlotData* FindSlot(StageData& stage, int machine) {
  std::shared_ptr<SlotData>* slot = stage.SlotState.Find(machine);
  return slot != nullptr ? slot->get() : nullptr;
}

StaffData* FindStaff(StageData& stage, Config::StaffType type) {
  std::shared_ptr<StaffData>* staff = stage.StaffDatas.Find(static_cast<int>(type));
  return staff != nullptr ? staff->get() : nullptr;
}

// The value is a percentage of the current speed, so repeated upgrades compound: 2.0 with 150
// becomes 3.0, and a second 150 makes it 4.5.
void ScaleSpeed(StageData& stage, Config::StaffType type, int value) {
  if (StaffData* staff = FindStaff(stage, type)) {
    staff->SpeedProperty.Set(staff->SpeedProperty.Value() * static_cast<float>(value) / 100.0f);
  }
}

// The new cats start boxed; each arrival gives the dispatcher a chance to use them.
void AddStaff(StageData& stage, InGameRestaurant* restaurant, Config::StaffType type, int value) {
  // The stage data is raised before the floor is looked at, so the staff count also grows when no
  // restaurant is loaded.
  stage.AddStaff(static_cast<int>(type), value);
  if (restaurant == nullptr) {
    return;
  }
  // The callback may run after the restaurant is gone. It therefore holds a handle and resolves it
  // on arrival instead of keeping the raw pointer.
  const engine::Handle<InGameRestaurant> mode(restaurant);
  for (int i = 0; i < value; ++i) {
    restaurant->CreateStaff(type, i, -1, false, true, false, [mode] {
      if (InGameRestaurant* alive = mode.Get()) {
        alive->ActionNextStaff();
      }
    });
  }
}

// A null result has already been logged, so callers just skip their step.
InGameRestaurantStage* FloorOf(InGameRestaurant* restaurant, int type) {
  InGameRestaurantStage* floor = restaurant != nullptr ? restaurant->GetStage() : nullptr;
  if (floor == nullptr) {
    engine::Log().warn("Stage upgrade {} needs the stage floor, and none is loaded", type);
  }
  return floor;
}

void ApplyAbilityReward(int type, int target, int value, StageData& stage,
                        InGameRestaurant* restaurant) {
  switch (type) {
    case AbilityReward::SlotValue:
      if (SlotData* slot = FindSlot(stage, target)) {
        // Here the value is a plain factor, not a percentage: a buff of 2 with value 3 becomes 6.
        // Buffs from several upgrades multiply together.
        slot->BuffProperty.Set(slot->BuffProperty.Value() * value);
      }
      break;
    case AbilityReward::AllSlotValue:
      for (auto& [machine, slot] : stage.SlotState) {
        if (slot) {
          slot->BuffProperty.Set(slot->BuffProperty.Value() * value);
        }
      }
      break;
    case AbilityReward::SlotProductionTime:
      if (SlotData* slot = FindSlot(stage, target)) {
        // The value is a percentage of the current time, so below 100 it speeds the machine up: 8
        // s with 50 becomes 4 s.
        slot->SetProductionTime(slot->ProductionTime * static_cast<float>(value) / 100.0f);
      }
      break;
    case AbilityReward::AddGuest:
      // The count is stored even without a restaurant; the loop below only adds the visible
      // customers to a floor that is already running.
      stage.AddGuest(value);
      if (restaurant != nullptr) {
        for (int i = 0; i < value; ++i) {
          restaurant->CreateCustomer(i, -1, nullptr);
        }
      }
      break;
    case AbilityReward::OpenDesk:
      // Unlike guests, cars and staff, nothing is recorded in the stage data here, so without a
      // floor the step amounts to the logged warning.
      if (InGameRestaurantStage* floor = FloorOf(restaurant, type)) {
        floor->OpenDesk();
      }
      break;
    case AbilityReward::AddCar:
      stage.AddCar(value);
      if (restaurant != nullptr) {
        // The queue is spaced once, when the last new car is in place.
        const engine::Handle<InGameRestaurant> mode(restaurant);
        // With value 3 the cars are numbered 0, 1 and 2, and the callback that reports 2 is the
        // one that moves the queue.
        const int lastCar = value - 1;
        for (int i = 0; i < value; ++i) {
          restaurant->CreateCar(i, [mode, lastCar](int car) {
            InGameRestaurant* alive = mode.Get();
            if (car == lastCar && alive != nullptr) {
              alive->MoveCar();
            }
          });
        }
      }
      break;
    case AbilityReward::OpenGroup:
      if (InGameRestaurantStage* floor = FloorOf(restaurant, type)) {
        floor->OpenGroup();
      }
      break;
    case AbilityReward::AddCashier:
      AddStaff(stage, restaurant, Config::StaffType::Cashier, value);
      break;
    case AbilityReward::AddChef:
      AddStaff(stage, restaurant, Config::StaffType::Chef, value);
      break;
    case AbilityReward::CashierSpeed:
      ScaleSpeed(stage, Config::StaffType::Cashier, value);
      break;
    case AbilityReward::ChefSpeed:
      ScaleSpeed(stage, Config::StaffType::Chef, value);
      break;
    // An unknown type changes nothing, yet SetAbilityReward still asks for the save afterwards.
    default:
      break;
  }
}

std::optional<int> FirstObject(const std::vector<int>& objs) {
  return objs.empty() ? std::nullopt : std::optional<int>(objs.front());
}

}  // namespace

// Keeps the bare pointer without taking ownership, so the caller must keep the tables alive for as
// long as they are set.
void SetMasterData(const Varnholt::Tables* tables) {
  ReplacedTables() = tables;
}

const Varnholt::Tables* MasterData() {
  const Varnholt::Tables* replaced = ReplacedTables();
  return replaced != nullptr ? replaced : Varnholt::Tables::Instance();
}

// With open_stage 3 and open_upgrade_order 12, stage 2 is locked and stage 4 is open whatever was
// bought. On stage 3 the feature opens once 12 is among the updated entries.
bool ContentsOpenCheck(Config::ContentsOpenType type) {
  const auto* table = Table<Varnholt::ContentsOpen>();
  const Varnholt::ContentsOpenData* row =
      table != nullptr ? table->GetData(static_cast<int>(type)) : nullptr;
  IUserDataMode* mode = CurMode();
  if (row == nullptr || mode == nullptr) {
    return false;
  }
  const int stage = mode->GetStageData().StageIdx;
  bool stageReached = false;
  if (row->open_stage() != kNoCondition) {
    if (stage > row->open_stage()) {
      return true;
    }
    if (stage < row->open_stage()) {
      return false;
    }
    stageReached = true;
  }
  // When neither column sets a condition, stageReached is still false here, so such a row stays
  // locked rather than being open to everyone.
  if (row->open_upgrade_order() == kNoCondition) {
    return stageReached;
  }
  // Also reached when only the upgrade is named; then the purchase alone decides, on any stage.
  const auto& bought = mode->UpdatedData();
  return std::find(bought.begin(), bought.end(), row->open_upgrade_order()) != bought.end();
}

// With slot-add levels 10, 25 and 50, level 9 gives 1 copy and level 25 gives 1 + 2 = 3. Rows are
// counted one by one, so their order in the table does not matter.
int GetOpendSlotCount(int level) {
  const std::vector<int> levels = SlotAddLevels();
  return 1 + static_cast<int>(std::count_if(levels.begin(), levels.end(),
                                            [level](int value) { return value <= level; }));
}

bool IsNewSlotOpen(int stage, int level) {
  const auto* stages = Table<Varnholt::StageSet>();
  const Varnholt::StageSetData* row = stages != nullptr ? stages->GetData(stage) : nullptr;
  // This guard also protects the subtraction below: a maximum of 0 would give -1, which turns into
  // a huge size and would lift the cap.
  if (row == nullptr || row->machine_slot_max() <= 1) {
    return false;
  }
  // The first copy is there from the start; the next ones come from the first rows.
  std::vector<int> levels = SlotAddLevels();
  // With levels 10, 25, 50 and a maximum of 3 copies, 10 and 25 are kept and level 50 opens
  // nothing. Taking the smaller size matters because a growing resize would pad the list with
  // zeros, and level 0 would then match. The cut relies on table order: the first rows are the
  // ones that count.
  levels.resize(std::min(levels.size(), static_cast<std::size_t>(row->machine_slot_max() - 1)));
  return std::find(levels.begin(), levels.end(), level) != levels.end();
}

void SetAbilityReward(int type, int target, int value) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  UserDataSystem& user = root->UserData();
  // Without a play mode the upgrade is not applied, but the save below is still requested.
  if (user.CurMode != nullptr) {
    ApplyAbilityReward(type, target, value, user.CurMode->GetStageData(),
                       root->InGameSystem().GetInGame<InGameRestaurant>());
  }
  user.Save(false);
}

bool CheckNextTheme() {
  GameRoot* root = GameRoot::Instance();
  const auto* missions = Table<Varnholt::EventMission>();
  const auto* maps = Table<Varnholt::EventMap>();
  if (root == nullptr || missions == nullptr || maps == nullptr) {
    return false;
  }
  const Varnholt::EventSystem& events = root->EventSystem();
  if (!events.isEnableEnter()) {
    return false;
  }
  const int theme = events.CurOpenedEventTheme;
  const auto& rows = missions->DataList();
  // A theme without mission rows counts 0, which any non-negative clear record satisfies.
  const auto missionCount = std::count_if(
      rows.begin(), rows.end(),
      [theme](const Varnholt::EventMissionData& row) { return row.theme() == theme; });
  const int cleared =
      root->UserData().GetRecordValue(Config::RecordKeys::SeasonalMissionClear, theme);
  // With 4 map rows, a count of 3 finished events still leaves a theme to enter, and 4 does not.
  return cleared >= missionCount &&
         events.AllClearEventCount < static_cast<int>(maps->DataList().size());
}

bool NextTheme() {
  GameRoot* root = GameRoot::Instance();
  const auto* infos = Table<Varnholt::EventInfo>();
  if (root == nullptr || infos == nullptr) {
    return false;
  }
  Varnholt::EventSystem& events = root->EventSystem();
  // The row is checked while the opened event's idx is still in place, because EndEvent and Init
  // run after it and nothing may be ended on a refusal.
  if (infos->GetData(events.CurOpenedEventIdx.Value()) == nullptr) {
    return false;
  }
  // Asked before the event ends: a refused switch after it would leave the ended event's stage
  // on screen with nothing to enter.
  if (root->InGameSystem().IsStageStartInFlight()) {
    engine::Log().warn("A stage start is still in flight; the next theme waits for it");
    return false;
  }
  // The order matters: the old event is closed, Init then sets the event system up again, and only
  // after that is the event mode entered.
  events.EndEvent();
  events.Init();
  return root->InGameSystem().ChangeInGameMode(GameType::Event, true, nullptr);
}

std::string GetRecordCountText(Config::RecordCountKeys key, const std::vector<int>& objs) {
  return UserDataSystem::RecordCountKeyText(key, FirstObject(objs));
}

std::string GetRecordValueText(Config::RecordKeys key, const std::vector<int>& objs) {
  return UserDataSystem::RecordValueKeyText(key, FirstObject(objs));
}

std::string GetEventMissionText(int stage, int type, int target, int count) {
  // Without texts every lookup reads as missing, which the text itself then shows.
  static const Varnholt::Localize kNoTexts;
  const auto* loaded = Table<Varnholt::Localize>();
  const Varnholt::Localize& texts = loaded != nullptr ? *loaded : kNoTexts;
  // The type number becomes part of the text key: type 2 looks up "str_name_mission_type2".
  const std::string formatKey = "str_name_mission_type" + std::to_string(type);
  // Returns before the machine lookup, because this text names no machine; target is ignored and
  // no warning can be logged for it.
  if (type == kCountMission) {
    return Varnholt::LocalizeExtention::GetFormat(texts, formatKey, count);
  }
  // A mission on a machine the stage lacks still reads, with the name left empty.
  std::string machineName;
  const auto* machines = Table<Varnholt::StageMachine>();
  if (const auto* machine = machines != nullptr ? machines->GetData(stage, target) : nullptr) {
    machineName = Varnholt::LocalizeExtention::GetString(texts, machine->name());
  } else {
    engine::Log().warn("Event mission on stage {} names machine {}, which the stage lacks", stage,
                       target);
  }
  // The name goes in first and the count second, so the localised format has to expect them in
  // that order.
  if (type == kMachineCountMission) {
    return Varnholt::LocalizeExtention::GetFormat(texts, formatKey, machineName, count);
  }
  return Varnholt::LocalizeExtention::GetFormat(texts, formatKey, machineName);
}

// The result is an event idx or a stage index depending on the game type, so callers that compare
// or store it must know which mode is running.
int GetRunStage() {
  constexpr int kNoStage = -1;
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr || root->CurGameType == GameType::None) {
    return kNoStage;
  }
  // The event answer comes from the event system and needs no CurMode, unlike the stage answer
  // below.
  if (root->CurGameType == GameType::Event) {
    return root->EventSystem().CurOpenedEventIdx.Value();
  }
  IUserDataMode* mode = root->UserData().CurMode;
  return mode != nullptr ? mode->GetStageData().StageIdx : kNoStage;
}

}  // namespace ProjectUtility
