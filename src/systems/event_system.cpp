#include "systems/event_system.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/config.h"
#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/log/log.h"
#include "engine/routine/awaitables.h"
#include "engine/routine/routine.h"
#include "masterdata/costume_tables.h"
#include "masterdata/define.h"
#include "masterdata/event_tables.h"
#include "masterdata/shop_tables.h"
#include "masterdata/tables.h"
#include "platform/plugin_system.h"
#include "playerdata/records/ability_data.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/flow/in_game_system.h"
#include "systems/game_notification_system.h"
#include "systems/timer_math.h"
#include "tutorial/tutorial_system.h"
#include "ui/framework/ui_system.h"

namespace Varnholt {

namespace {

// Packages of this type are sold only during an event and go with it.
constexpr int kEventPackageType = 3;
constexpr int kMissionSlotOpened = 1;
constexpr int kMissionSlotLevel = 2;
constexpr int kMissionAllSlotsLevel = 3;
// The ability whose level "m_season_mission" reports.
constexpr int kReportedAbilityIdx = 3;

UserDataSystem* User() {
  GameRoot* root = GameRoot::Instance();
  return root == nullptr ? nullptr : &root->UserData();
}

GameType CurGameType() {
  GameRoot* root = GameRoot::Instance();
  return root == nullptr ? GameType::None : root->CurGameType;
}

// Back to main play from an ended event; leaving stamps the mode left, but the ended event's
// mode keeps no last login.
void LeaveEndedEvent(GameRoot& root) {
  root.InGameSystem().ChangeInGameMode(GameType::Main, false, {});
  if (root.UserData().eventData && root.UserData().userEventData.EventIdx <= 0) {
    root.UserData().eventData->SetLastLoginTime(engine::DateTime());
  }
}

engine::Routine LeaveEndedEventWhenStarted(engine::Handle<GameRoot> handle) {
  co_await engine::WaitUntil([handle] {
    GameRoot* root = handle.Get();
    return root == nullptr || !root->InGameSystem().IsStageStartInFlight();
  });
  if (GameRoot* root = handle.Get()) {
    LeaveEndedEvent(*root);
  }
}

}  // namespace

const Tables* EventSystem::MasterData() const {
  return tables_ != nullptr ? tables_ : Tables::Instance();
}

void EventSystem::Init() {
  const Tables* tables = MasterData();
  const auto* define = tables == nullptr ? nullptr : tables->GetTable<Define>();
  const auto read = [define](std::string_view key, int& field) {
    const auto* row = define == nullptr ? nullptr : define->GetData(std::string(key));
    if (row == nullptr) {
      engine::Log().error("the Define table has no \"{}\"", key);
      return;
    }
    field = row->value();
  };
  read("event_clear_cost_increment", event_clear_cost_increment);
  read("event_rapidcat_apeeartime", event_rapidcat_apeeartime);
  read("event_rapidcat_cooltime", event_rapidcat_cooltime);
  read("event_rapidcat_max_count", event_rapidcat_max_count);
  read("event_rapidcat_ability_type", event_rapidcat_ability_type);
  read("event_rapidcat_ability_value", event_rapidcat_ability_value);
  read("event_rapidcat_ad_activetime", event_rapidcat_ad_activetime);
  UpdateAllClearEvent();
  UpdateOpendEvent();
  if (CurOpenedEventIdx.Value() < 0) {
    EventTimeProperty.Set(-1);
  }
  isInit = true;
}

int EventSystem::MissionCount(int theme) const {
  const Tables* tables = MasterData();
  const auto* missions = tables == nullptr ? nullptr : tables->GetTable<EventMission>();
  if (missions == nullptr) {
    return 0;
  }
  int count = 0;
  for (const auto& row : missions->DataList()) {
    count += row.theme() == theme ? 1 : 0;
  }
  return count;
}

const EventMissionData* EventSystem::MissionRow(int theme, int order) const {
  const Tables* tables = MasterData();
  const auto* missions = tables == nullptr ? nullptr : tables->GetTable<EventMission>();
  return missions == nullptr ? nullptr : missions->GetData(PairKey{theme, order});
}

void EventSystem::UpdateAllClearEvent() {
  const Tables* tables = MasterData();
  const auto* maps = tables == nullptr ? nullptr : tables->GetTable<EventMap>();
  UserDataSystem* user = User();
  if (maps == nullptr || user == nullptr) {
    AllClearEventCount = 0;
    return;
  }
  int cleared = 0;
  for (const auto& map : maps->DataList()) {
    // An absent record reads -1, so a theme without missions never counts.
    if (MissionCount(map.theme()) ==
        user->GetRecordValue(Config::RecordKeys::SeasonalMissionClear, map.theme())) {
      ++cleared;
    }
  }
  AllClearEventCount = cleared;
}

void EventSystem::UpdateOpendEvent() {
  PickOpenedEvent(TimeSystem::GetCurTime());
}

void EventSystem::PickOpenedEvent(engine::DateTime now) {
  hasCurrentRow_ = false;
  CurOpenedEventTheme = -1;
  startDate = engine::DateTime();
  endDate = engine::DateTime();
  const Tables* tables = MasterData();
  const auto* events = tables == nullptr ? nullptr : tables->GetTable<EventInfo>();
  const auto* maps = tables == nullptr ? nullptr : tables->GetTable<EventMap>();
  UserDataSystem* user = User();

  const EventInfoData* taken = nullptr;
  if (events != nullptr) {
    // A row is bounded below by the previous row's end, not by its own start: an upcoming row
    // is opened at once, and of two overlapping rows the earlier one runs to its end first.
    engine::DateTime previousEnd;
    bool first = true;
    for (const auto& row : events->DataList()) {
      const engine::DateTime end = TimeSystem::GetConvertUSTimeFromString(row.end_date());
      if ((first || now > previousEnd) && now < end) {
        taken = &row;
        break;
      }
      first = false;
      previousEnd = end;
    }
    // The event the player is in stays theirs until its own end: a clock set back across an
    // earlier row's end would otherwise end it, and its progress and bought pass with it.
    const int entered = user == nullptr ? -1 : user->userEventData.EventIdx;
    if (entered > 0 && (taken == nullptr || taken->idx() != entered)) {
      const EventInfoData* row = events->GetData(entered);
      if (row != nullptr && now < TimeSystem::GetConvertUSTimeFromString(row->end_date())) {
        engine::Log().warn(
            "event {} has not ended by the clock but is not the calendar's row now; it stays",
            entered);
        taken = row;
      }
    }
  }
  if (taken == nullptr) {
    CurOpenedEventIdx.Set(-1);
  } else {
    hasCurrentRow_ = true;
    startDate = TimeSystem::GetConvertUSTimeFromString(taken->start_date());
    endDate = TimeSystem::GetConvertUSTimeFromString(taken->end_date());
    if (user != nullptr && taken->idx() == user->userEventData.EventIdx) {
      // Already entered: the saved theme stays even when more themes were cleared since.
      CurOpenedEventTheme = user->userEventData.EventTheme;
      CurOpenedEventIdx.Set(taken->idx());
    } else {
      const int mapCount = maps == nullptr ? 0 : static_cast<int>(maps->DataList().size());
      if (taken->type() == static_cast<int>(Config::EventType::StageMap) &&
          AllClearEventCount < mapCount) {
        CurOpenedEventTheme =
            maps->DataList()[static_cast<std::size_t>(AllClearEventCount)].theme();
      }
      CurOpenedEventIdx.Set(CurOpenedEventTheme > 0 ? taken->idx() : -1);
    }
  }
  if (user != nullptr && user->userEventData.EventIdx > 0 &&
      user->userEventData.EventIdx != CurOpenedEventIdx.Value()) {
    EndEvent();
  }
  EventOpenProperty.Set(CurOpenedEventIdx.Value() > 0 && now >= startDate);
}

bool EventSystem::isEnableEnter() const {
  const int idx = CurOpenedEventIdx.Value();
  const Tables* tables = MasterData();
  const auto* events = tables != nullptr ? tables->GetTable<EventInfo>() : nullptr;
  const EventInfoData* row = idx > 0 && events != nullptr ? events->GetData(idx) : nullptr;
  if (row == nullptr) {
    return false;
  }
  // The opened row's own dates, read afresh: the same as startDate and endDate once picked.
  const engine::DateTime start = TimeSystem::GetConvertUSTimeFromString(row->start_date());
  const engine::DateTime end = TimeSystem::GetConvertUSTimeFromString(row->end_date());
  const engine::DateTime now = TimeSystem::GetCurTime();
  return start <= now && now <= end;
}

void EventSystem::EndEvent() {
  UserDataSystem* userData = User();
  if (userData == nullptr) {
    return;
  }
  UserDataSystem& user = *userData;
  // An ended event offers no rapid cat, so no appear time is needed.
  user.userEventData.SetEventIdx(-1, -1, TimeSystem::GetCurTime(), 0);
  if (user.eventData) {
    user.eventData->UpdatedData().Clear();
    user.eventData->Money().Set(engine::BigInteger(0));
    user.eventData->SetLastLoginTime(engine::DateTime());
  }
  const Tables* tables = MasterData();
  if (const auto* packages = tables != nullptr ? tables->GetTable<ShopPackage>() : nullptr) {
    std::vector<int> eventPackages;
    for (const int idx : user.ShopData.PurchasePackages) {
      const ShopPackageData* row = packages->GetData(idx);
      if (row != nullptr && row->package_type() == kEventPackageType) {
        eventPackages.push_back(idx);
      }
    }
    for (const int idx : eventPackages) {
      user.ShopData.PurchasePackages.Remove(idx);
    }
  }
  user.Save(false);
  // The event mode's offline reward went with its last login: its badge must not wait for it.
  if (GameRoot* root = GameRoot::Instance()) {
    root->GameNotification().UpdateNotification(
        GameNotificationSystem::NotificationCategory::OppositeGameTypeOfflineBoost);
  }
}

void EventSystem::StartOpenedEvent() {
  UserDataSystem* user = User();
  if (user == nullptr || CurOpenedEventIdx.Value() <= 0) {
    return;
  }
  const engine::DateTime now = TimeSystem::GetCurTime();
  user->userEventData.SetEventIdx(CurOpenedEventIdx.Value(), CurOpenedEventTheme, now,
                                  event_rapidcat_apeeartime);
  if (user->eventData) {
    user->eventData->UpdatedData().Clear();
    user->eventData->Money().Set(engine::BigInteger(0));
    user->eventData->SetLastLoginTime(now);
  }
  user->AddRecordCount(Config::RecordCountKeys::EventJoinCnt, 1);
  user->Save(true);
}

void EventSystem::UpdateOneSeconds() {
  if (!isInit) {
    return;
  }
  if (CurOpenedEventIdx.Value() > 0) {
    const engine::DateTime now = TimeSystem::GetCurTime();
    EventTimeProperty.Set(timer_math::SecondsBetween32(now, now < startDate ? startDate : endDate));
    if (now >= endDate) {
      const int endedTheme = CurOpenedEventTheme;
      UserDataSystem* user = User();
      const bool playing = user != nullptr && user->GetDataState() == DataState::Event;
      if (playing) {
        EndWhilePlaying(endedTheme);
      }
      UpdateAllClearEvent();
      const int enteredBefore = user == nullptr ? -1 : user->userEventData.EventIdx;
      // The row that ended at this tick is over even when the clock stands on its last second;
      // otherwise the next row would wait for a restart, as the tick looks no further.
      PickOpenedEvent(std::max(now, endDate.AddTicks(1)));
      // The pick above already ended an entered event; end once more only what it left.
      if (user == nullptr || enteredBefore <= 0 || user->userEventData.EventIdx > 0) {
        EndEvent();
      }
      EventOpenProperty.Set(false);
      if (playing && user != nullptr && user->eventData) {
        // The floor still runs under the end popup; none of it belongs to the next event.
        user->eventData->SetLastLoginTime(engine::DateTime());
      }
    }
    if (CurOpenedEventIdx.Value() > 0) {
      const engine::DateTime current = TimeSystem::GetCurTime();
      if (current >= startDate && !EventOpenProperty.Value()) {
        EventOpenProperty.Set(true);
      } else if (current < startDate && EventOpenProperty.Value()) {
        EventOpenProperty.Set(false);
      }
    }
  }
  if (CurGameType() == GameType::Event) {
    UpdateRapidCatOffer();
  }
}

void EventSystem::EndWhilePlaying(int endedTheme) {
  GameRoot* root = GameRoot::Instance();
  // The ended theme's missions must not complete into the next event's data.
  ++missionGeneration_;
  missionDisposables.Clear();
  missionPopupOpen_ = false;
  if (root == nullptr) {
    return;
  }
  // A quit under the end popup must not resume an event that is over.
  root->UserData().LastMode = GameType::Main;
  if (root->TutorialSystem().IsActive("")) {
    // A tutorial of the ended event has nothing left to point at.
    root->TutorialSystem().EndTuto();
  }
  root->UISystem().ClosePopupAll();
  const engine::Handle<GameRoot> handle(root);
  auto leave = [handle, done = std::make_shared<bool>(false)] {
    GameRoot* live = handle.Get();
    if (*done || live == nullptr) {
      return;
    }
    *done = true;
    if (live->InGameSystem().IsStageStartInFlight()) {
      // A mode switch still starting its stage refuses another: wait for it rather than leave
      // the player on the ended event's floor.
      static_cast<void>(live->StartRoutine(LeaveEndedEventWhenStarted(handle)));
      return;
    }
    LeaveEndedEvent(*live);
  };
  if (screens.openEventEnd) {
    screens.openEventEnd(endedTheme, std::move(leave));
  } else {
    engine::Log().info("event theme {} ended; no event-end popup is built yet", endedTheme);
    leave();
  }
}

void EventSystem::UpdateRapidCatOffer() {
  UserDataSystem* user = User();
  // An ended event has no offer, even while its floor is still up under the end popup.
  if (user == nullptr || user->userEventData.EventIdx <= 0) {
    EventStaffProperty.Set(false);
    return;
  }
  EventData& data = user->userEventData;
  if (static_cast<int>(data.EventStaffs.size()) >= event_rapidcat_max_count) {
    EventStaffProperty.Set(false);
    return;
  }
  const engine::DateTime now = TimeSystem::GetCurTime();
  if (data.EventStaffShowTime.Ticks() == 0) {
    EventStaffProperty.Set(true);
  } else if (now >= data.EventStaffShowTime) {
    if (!EventStaffProperty.Value()) {
      EventStaffProperty.Set(true);
      data.EventStaffShowTime = engine::DateTime();
    }
  } else {
    EventStaffProperty.Set(false);
  }
}

void EventSystem::UpdateEventStaffTime() {
  UserDataSystem* user = User();
  if (user == nullptr) {
    return;
  }
  EventData& data = user->userEventData;
  if (data.EventStaffShowTime.Ticks() != 0) {
    if (TimeSystem::GetCurTime() > data.EventStaffShowTime) {
      EventStaffProperty.Set(true);
      data.EventStaffShowTime = engine::DateTime();
    } else {
      EventStaffProperty.Set(false);
    }
  } else {
    EventStaffProperty.Set(true);
  }
  user->Save(false);
}

// ---- missions ----

void EventSystem::InitMission() {
  ++missionGeneration_;
  missionDisposables.Clear();
  missionPopupOpen_ = false;
  if (CurGameType() == GameType::Main) {
    return;
  }
  const Tables* tables = MasterData();
  const auto* events = tables == nullptr ? nullptr : tables->GetTable<EventInfo>();
  const EventInfoData* row =
      events == nullptr ? nullptr : events->GetData(CurOpenedEventIdx.Value());
  if (row != nullptr && row->type() == static_cast<int>(Config::EventType::StageMap)) {
    UpdateMission();
  }
}

void EventSystem::UpdateMission() {
  const int generation = ++missionGeneration_;
  missionDisposables.Clear();
  missionPopupOpen_ = false;
  UserDataSystem* user = User();
  // Only the event's own play mode holds the stage its missions are about, and an ended event
  // has no missions left.
  if (user == nullptr || user->CurMode == nullptr || user->GetDataState() != DataState::Event ||
      user->userEventData.EventIdx <= 0) {
    return;
  }
  const int order = user->userEventData.MissionOrderProperty.Value() + 1;
  const EventMissionData* mission = MissionRow(CurOpenedEventTheme, order);
  if (mission == nullptr) {
    return;
  }
  StageData& stage = user->CurMode->GetStageData();
  if (stage.StageIdx != mission->mission_stage()) {
    return;
  }
  const int count = mission->mission_count();
  const auto complete = [this, generation] {
    if (generation == missionGeneration_) {
      CompleteMission();
    }
  };
  const auto keep = [this, generation](engine::Subscription subscription) {
    if (generation == missionGeneration_) {
      missionDisposables.Add(std::move(subscription));
    } else {
      subscription.Dispose();
    }
  };
  switch (mission->mission_type()) {
    case kMissionSlotOpened:
    case kMissionSlotLevel: {
      std::shared_ptr<SlotData>* slot = stage.SlotState.Find(mission->mission_target());
      if (slot == nullptr || *slot == nullptr) {
        return;
      }
      const bool opened = mission->mission_type() == kMissionSlotOpened;
      auto& property = opened ? (*slot)->SlotCountProperty : (*slot)->LevelProperty;
      keep(property.Subscribe([complete, opened, count](const int& value) {
        if (opened ? value > 0 : value >= count) {
          complete();
        }
      }));
      break;
    }
    case kMissionAllSlotsLevel: {
      // Machines not opened yet count too (at level 1), so every machine must get there.
      // Read afresh at each change: the stage record may be replaced while a watch lives.
      const auto allAtLevel = [count] {
        UserDataSystem* current = User();
        if (current == nullptr || current->CurMode == nullptr) {
          return false;
        }
        for (const auto& [machine, slot] : current->CurMode->GetStageData().SlotState) {
          if (slot && slot->LevelProperty.Value() < count) {
            return false;
          }
        }
        return true;
      };
      for (const auto& [machine, slot] : stage.SlotState) {
        if (!slot || generation != missionGeneration_) {
          continue;
        }
        keep(slot->LevelProperty.Subscribe([complete, allAtLevel](const int&) {
          if (allAtLevel()) {
            complete();
          }
        }));
      }
      break;
    }
    default:
      break;
  }
}

void EventSystem::CompleteMission() {
  ++missionGeneration_;
  missionDisposables.Clear();
  UserDataSystem* user = User();
  if (user == nullptr || missionPopupOpen_) {
    return;
  }
  const int theme = CurOpenedEventTheme;
  EventData& data = user->userEventData;
  if (data.MissionOrderProperty.Value() + 1 > MissionCount(theme)) {
    return;
  }
  const int order = data.MissionOrderProperty.Value() + 1;
  data.MissionOrderProperty.Set(order);
  const EventMissionData* row = MissionRow(theme, order);
  if (row == nullptr) {
    return;
  }
  SetReward(row->normal_element_type(), row->normal_element_idx(), row->normal_element_grade(),
            engine::BigInteger(row->normal_element_count()));
  if (data.PremiumPassProperty.Value()) {
    SetReward(row->premium_element_type(), row->premium_element_idx(), row->premium_element_grade(),
              engine::BigInteger(row->premium_element_count()));
  }
  if (user->GetRecordValue(Config::RecordKeys::SeasonalMissionClear, theme) < order) {
    user->SetRecordValue(Config::RecordKeys::SeasonalMissionClear, order, theme);
  }
  user->Save(false);
  SendMissionAnalytics(order);
  UpdateAllClearEvent();

  missionPopupOpen_ = true;
  const int generation = missionGeneration_;
  auto closed = [this, generation] {
    // A second close, or a close after the chain was restarted, changes nothing.
    if (generation != missionGeneration_ || !missionPopupOpen_) {
      return;
    }
    UpdateMission();
  };
  if (screens.openMissionClear) {
    screens.openMissionClear(std::move(closed));
  } else {
    engine::Log().info("event mission {} of theme {} cleared", order, theme);
    closed();
  }
}

void EventSystem::SendMissionAnalytics(int order) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr || !root->PluginSystem().AnalyticsProp) {
    return;
  }
  UserDataSystem& user = root->UserData();
  VhParameterList parameters{
      {"theme", CurOpenedEventTheme},
      {"level", order},
      {"count", user.GetRecordCount(Config::RecordCountKeys::EventJoinCnt)},
  };
  int abilityLevel = 0;
  for (const auto& ability : user.AbilityData) {
    if (ability && ability->Idx == kReportedAbilityIdx) {
      abilityLevel = ability->LevelProperty.Value();
    }
  }
  parameters.emplace_back("ability_lv", abilityLevel);
  const Tables* tables = MasterData();
  const auto* infos = tables == nullptr ? nullptr : tables->GetTable<CostumeInfo>();
  for (int part = static_cast<int>(Config::CostumeParts::Hair);
       part <= static_cast<int>(Config::CostumeParts::Hand); ++part) {
    for (const int equipped : user.EquipCostumes) {
      for (const auto& costume : user.CostumeData) {
        if (!costume || costume->Idx != equipped) {
          continue;
        }
        const auto* info = infos == nullptr ? nullptr : infos->GetData(costume->CostumeIdx);
        if (info == nullptr || info->parts() != part) {
          continue;
        }
        const std::string slot = std::to_string(part);
        parameters.emplace_back("costume_slot_" + slot + "_idx", costume->CostumeIdx);
        parameters.emplace_back("costume_slot_" + slot + "_grade", costume->CostumeGrade);
        parameters.emplace_back("costume_slot_" + slot + "_lv", costume->CostumeLevel);
      }
    }
  }
  root->PluginSystem().AnalyticsProp->AllEvent(IngameEventType::None, "m_season_mission",
                                               parameters);
}

void EventSystem::SetReward(int type, int idx, int grade, const engine::BigInteger& count) {
  UserDataSystem* user = User();
  if (type < 0 || user == nullptr) {
    return;
  }
  if (type == static_cast<int>(Config::RewardType::Costume)) {
    user->AddCostume(std::make_shared<CostumeData>(0, idx, grade, 1));
    return;
  }
  user->SetReward(type, idx, count, true);
}

}  // namespace Varnholt
