#include "restaurant/in_game_system.h"

#include <memory>
#include <string>
#include <utility>

#include <fmt/core.h>

#include "core/config.h"
#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "core/root/scene_system.h"
#include "core/sound/sound_player.h"
#include "core/time/time_system.h"
#include "engine/device/prefs.h"
#include "engine/log/log.h"
#include "engine/routine/awaitables.h"
#include "masterdata/define.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "platform/plugin_system.h"
#include "platform/vh_analytics_prop.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/staff_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/in_game_restaurant.h"
#include "systems/ad_supply_system.h"
#include "systems/buff_system.h"
#include "systems/event_system.h"
#include "systems/game_notification_system.h"
#include "systems/helper_system.h"
#include "systems/main_food_system.h"
#include "tutorial/tutorial_system.h"
#include "ui/framework/ui_system.h"

namespace {

void RecalculateUpgradeTable(const GameRoot& root, int stageIdx) {
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  const auto* machines = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageMachine>();
  if (machines == nullptr) {
    return;
  }
  if (auto error = Varnholt::StageMachineExtention::CalculateUpgradeTable(
          *machines, *tables, stageIdx, root.CurGameType == GameType::Event)) {
    engine::Log().error("Machine upgrade table of stage {}: {}", stageIdx, *error);
  }
}

void SendAnalytics(GameRoot& root, const std::string& name, VhParameterList parameters) {
  if (auto& analytics = root.PluginSystem().AnalyticsProp) {
    analytics->AllEvent(IngameEventType::None, name, std::move(parameters));
  }
}

// The last stage of the main road that the chapter analytics cover.
constexpr int kLastChapterStage = 7;

}  // namespace

void InGameSystem::ChangeMode(GameType type, std::function<void()> action) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  if (root->UserData().CurMode != nullptr) {
    RecalculateUpgradeTable(*root, root->UserData().CurMode->GetStageData().StageIdx);
  }
  NextActionClear = nullptr;
  firstInit = false;
  StartGame(type, std::move(action));
}

void InGameSystem::StartGame(GameType type, std::function<void()> loadCallback) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  root->SceneSystem().ChangeScene(type, [this, loadCallback = std::move(loadCallback)] {
    // A scene without a restaurant has no floor to wait for.
    if (GetInGame<InGameRestaurant>() == nullptr) {
      stageStartInFlight_ = false;
    }
    if (loadCallback) {
      loadCallback();
    }
  });
}

void InGameSystem::InitPopups() {
  firstInit = true;
  stageStartInFlight_ = false;
}

void InGameSystem::RebuildStage(StageData& stage, int stageIdx) {
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  const auto* stages = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageSet>();
  const Varnholt::StageSetData* row = stages == nullptr ? nullptr : stages->GetData(stageIdx);
  if (row == nullptr) {
    engine::Log().error("stage {} has no StageSet row; its record is left as it is", stageIdx);
    return;
  }
  stage.SlotState.Clear();
  if (const auto* machines = tables->GetTable<Varnholt::StageMachine>()) {
    for (const auto& machine : machines->DataList()) {
      if (machine.stage() == stageIdx) {
        stage.SlotState.Add(
            machine.machine_num(),
            std::make_shared<SlotData>(machine.machine_num(), 0, 1,
                                       static_cast<float>(machine.manufacture_time()), 1));
      }
    }
  }
  const auto* define = tables->GetTable<Varnholt::Define>();
  const auto* speedRow = define == nullptr ? nullptr : define->GetData("crew_move_speed");
  if (speedRow == nullptr) {
    engine::Log().error("the Define table has no \"crew_move_speed\"");
  }
  // Hundredths: 150 walks at 1.5.
  const float speed = speedRow == nullptr ? 1.0f : static_cast<float>(speedRow->value()) / 100.0f;
  stage.StaffDatas.Clear();
  const int cashier = static_cast<int>(Config::StaffType::Cashier);
  stage.StaffDatas.Add(cashier, std::make_shared<StaffData>(cashier, 1, speed));
  if (row->type() != static_cast<int>(Config::StageType::Diner)) {
    const int chef = static_cast<int>(Config::StaffType::Chef);
    stage.StaffDatas.Add(chef, std::make_shared<StaffData>(chef, 1, speed));
  }
  const auto& customers = row->customers();
  const auto count = [&customers](std::size_t i) {
    return i < customers.size() ? customers[i] : 0;
  };
  stage.Init(stageIdx, count(0), count(1), count(2), 0);
}

bool InGameSystem::NextGameStage(bool Init) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr || root->UserData().CurMode == nullptr) {
    return false;
  }
  if (stageStartInFlight_ && !Init) {
    engine::Log().warn("A stage start is still in flight; the next stage waits for it");
    return false;
  }
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  const auto* stages = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageSet>();
  const int current = root->UserData().CurMode->GetStageData().StageIdx;
  if (stages == nullptr || (!Init && stages->GetData(current + 1) == nullptr)) {
    // The last stage of the road stays; a stage without rows could not be played.
    engine::Log().warn("Stage {} is the last one; there is no next stage", current);
    return false;
  }
  UserDataSystem& user = root->UserData();
  user.Save(true);
  if (InGameMode* mode = CurInGame.Get()) {
    mode->UnLoad();
  }
  CurInGame = {};
  if (!Init) {
    stageStartInFlight_ = true;
  }
  // The old floor goes with this frame; its data is replaced once nothing of it runs.
  root->WaitEndFrameCallback([this, root, Init] {
    UserDataSystem& data = root->UserData();
    IUserDataMode* mode = data.CurMode;
    const Varnholt::Tables* all = Varnholt::Tables::Instance();
    const auto* stageSet = all == nullptr ? nullptr : all->GetTable<Varnholt::StageSet>();
    if (mode == nullptr || stageSet == nullptr) {
      stageStartInFlight_ = false;
      return;
    }
    const engine::DateTime now = TimeSystem::GetCurTime();
    StageData& stage = mode->GetStageData();
    int cur = stage.StageIdx;
    if (!Init) {
      SendAnalytics(*root, "m_stage_clear",
                    {{"lv", cur}, {"num", static_cast<int>(mode->UpdatedData().Count())}});
      if (cur <= kLastChapterStage) {
        SendAnalytics(*root, fmt::format("m_chapter_clear_1_{}", cur), {});
      }
      if (const auto* row = stageSet->GetData(cur);
          row != nullptr && row->clear_reward_suitcasekey_idx() >= 1) {
        data.SetReward(static_cast<int>(Config::RewardType::Item),
                       row->clear_reward_suitcasekey_idx(),
                       engine::BigInteger(row->clear_reward_suitcasekey_count()), true);
      }
      stage.UpgradeStageIdx(*stageSet);
      cur = stage.StageIdx;
    }
    RecalculateUpgradeTable(*root, cur);
    RebuildStage(stage, cur);
    if (engine::Prefs* prefs = ProjectUtility::DevicePrefs()) {
      prefs->SetString(ProjectUtility::SAVE_STAGE_CLEAR_TIME_KEY, std::to_string(now.Ticks()));
    }
    mode->UpdatedData().Clear();
    root->EventSystem().InitMission();
    root->BuffSystem().Create();
    root->GameNotification().Create();
    root->AdSupplySystem().Init();
    root->MainFoodSystem().Init();
    root->HelperSystem().Init();
    root->TutorialSystem().ClearRegisiter();
    mode->Money().Set(engine::BigInteger(0));
    data.SyncHUDCurrency(-1);
    data.Save(false);
    if (SoundPlayer* sound = SoundPlayer::Instance()) {
      sound->Init();
    }
    if (!Init) {
      StartGame(root->CurGameType, {});
    }
  });
  return true;
}

void InGameSystem::ChangeInGameMode(GameType type, bool isForce, std::function<void()> callBack) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  if (!isForce && (type == GameType::None || type == root->CurGameType)) {
    return;
  }
  if (stageStartInFlight_) {
    engine::Log().warn("A stage start is still in flight; the mode switch waits for it");
    return;
  }
  stageStartInFlight_ = true;
  UserDataSystem& user = root->UserData();
  user.Save(true);
  if (user.CurMode != nullptr) {
    user.CurMode->SetLastLoginTime(TimeSystem::GetCurTime());
  }
  if (InGameMode* mode = CurInGame.Get()) {
    mode->UnLoad();
  }
  CurInGame = {};
  // Switched after this frame's work, so nothing still running in it sees the new mode's data.
  root->WaitEndFrameCallback([root, type, isForce, callBack = std::move(callBack)]() mutable {
    // The wait is the root's own routine: it runs only while the root is alive.
    UserDataSystem& data = root->UserData();
    data.LastMode = type;
    data.ChangeDataMode(type == GameType::Event ? DataState::Event : DataState::Main);
    Varnholt::EventSystem& events = root->EventSystem();
    if (type == GameType::Event &&
        data.userEventData.EventIdx != events.CurOpenedEventIdx.Value()) {
      events.StartOpenedEvent();
    }
    root->ChangeGameType(type, false, std::move(callBack), isForce);
    events.InitMission();
    events.UpdateEventStaffTime();
  });
}

engine::Routine InGameSystem::CheatGoToGameStage(int stageIdx) {
  GameRoot* root = GameRoot::Instance();
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  const auto* stages = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageSet>();
  const Varnholt::StageSetData* row = stages == nullptr ? nullptr : stages->GetData(stageIdx);
  if (root == nullptr || row == nullptr || root->UserData().CurMode == nullptr) {
    // Checked before anything goes: a half-made stage would be saved with the next request.
    engine::Log().error("stage jump to {}: no such stage", stageIdx);
    co_return;
  }
  if (InGameMode* mode = CurInGame.Get()) {
    mode->UnLoad();
  }
  Varnholt::UISystem& ui = root->UISystem();
  auto noScreenOpen = engine::WaitUntil([&ui] { return ui.IsClear(); });
  co_await noScreenOpen;

  UserDataSystem& user = root->UserData();
  IUserDataMode* mode = user.CurMode;
  if (mode == nullptr) {
    co_return;
  }
  StageData& stage = mode->GetStageData();
  stage.SetStageIdx(stageIdx, *stages);
  RecalculateUpgradeTable(*root, stageIdx);
  RebuildStage(stage, stageIdx);
  mode->UpdatedData().Clear();
  root->BuffSystem().Create();
  root->AdSupplySystem().Init();
  root->MainFoodSystem().Init();
  root->HelperSystem().Init();
  root->GameNotification().Create();
  mode->Money().Set(engine::BigInteger(0));
  user.SyncHUDCurrency(-1);
  user.Save(true);
  root->ChangeGameType(root->CurGameType, false, {}, true);
}
