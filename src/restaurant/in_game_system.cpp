/*
 * Moves play between main and event mode and restarts the current mode at a chosen stage. A mode
 * change has two halves: the old mode is saved and unloaded right away, while the data mode and
 * the game type switch in an end-of-frame callback. The stage jump is a coroutine that checks its
 * tables, waits until no screen is open, refills the stage record, saves it and starts the running
 * game type again.
 */
#include "restaurant/in_game_system.h"

#include <memory>
#include <string>
#include <utility>

#include "core/config.h"
#include "core/root/game_root.h"
#include "core/root/scene_system.h"
#include "core/sound/sound_player.h"
#include "core/time/time_system.h"
#include "engine/log/log.h"
#include "engine/routine/awaitables.h"
#include "masterdata/define.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/staff_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "systems/ad_supply_system.h"
#include "systems/buff_system.h"
#include "systems/event_system.h"
#include "systems/game_notification_system.h"
#include "systems/helper_system.h"
#include "systems/main_food_system.h"
#include "ui/framework/ui_system.h"

void InGameSystem::ChangeMode(GameType type, std::function<void()> action) {
  // Without a root nothing loads and action is dropped uncalled.
  if (GameRoot* root = GameRoot::Instance()) {
    root->SceneSystem().ChangeScene(type, std::move(action));
  }
}

void InGameSystem::NextGameStage(bool Init) {
  static_cast<void>(Init);
  // The old stage's positional sound sources went with its objects.
  if (SoundPlayer* sound = SoundPlayer::Instance()) {
    sound->Init();
  }
}

void InGameSystem::ChangeInGameMode(GameType type, bool isForce, std::function<void()> callBack) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  // A request dropped here never runs callBack. With isForce even the running type goes through
  // and is started again.
  if (!isForce && (type == GameType::None || type == root->CurGameType)) {
    return;
  }
  UserDataSystem& user = root->UserData();
  user.Save(true);
  if (user.CurMode != nullptr) {
    user.CurMode->SetLastLoginTime(TimeSystem::GetCurTime());
  }
  if (InGameMode* mode = CurInGame.Get()) {
    mode->UnLoad();
  }
  // Switched after this frame's work, so nothing still running in it sees the new mode's data.
  root->WaitEndFrameCallback([root, type, isForce, callBack = std::move(callBack)]() mutable {
    // The wait is the root's own routine: it runs only while the root is alive.
    UserDataSystem& data = root->UserData();
    data.LastMode = type;
    // Any type but Event, None included, selects the main data. This comes before ChangeGameType,
    // so the new mode starts on its own data.
    data.ChangeDataMode(type == GameType::Event ? DataState::Event : DataState::Main);
    Varnholt::EventSystem& events = root->EventSystem();
    // The saved event record can belong to an earlier event: with EventIdx 3 saved and event 4
    // open, event 4 is started; with 4 in both, the call is skipped.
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
  // A row that is not null also proves that tables and stages are not null, which is why both are
  // used below without a check of their own.
  const Varnholt::StageSetData* row = stages == nullptr ? nullptr : stages->GetData(stageIdx);
  if (root == nullptr || row == nullptr || root->UserData().CurMode == nullptr) {
    // Checked before anything goes: a half-made stage would be saved with the next request.
    engine::Log().error("stage jump to {}: no such stage", stageIdx);
    co_return;
  }
  // Has to come before the wait: unloading the mode closes its screens, and the wait ends only
  // when none is open.
  if (InGameMode* mode = CurInGame.Get()) {
    mode->UnLoad();
  }
  Varnholt::UISystem& ui = root->UISystem();
  auto noScreenOpen = engine::WaitUntil([&ui] { return ui.IsClear(); });
  co_await noScreenOpen;

  UserDataSystem& user = root->UserData();
  // Read again because the mode may have changed or gone while the routine was suspended; the
  // check at the top no longer covers it.
  IUserDataMode* mode = user.CurMode;
  if (mode == nullptr) {
    co_return;
  }
  StageData& stage = mode->GetStageData();
  stage.SetStageIdx(stageIdx, *stages);
  if (const auto* machines = tables->GetTable<Varnholt::StageMachine>()) {
    // An error here is only logged, and the jump goes on with the slots.
    if (auto error = Varnholt::StageMachineExtention::CalculateUpgradeTable(
            *machines, *tables, stageIdx, root->CurGameType == GameType::Event)) {
      engine::Log().error("Machine upgrade table of stage {}: {}", stageIdx, *error);
    }
    stage.SlotState.Clear();
    // The table holds the machines of other stages too, so only rows of stageIdx become slots,
    // each under its machine number.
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
  // The staff is rebuilt from nothing: a Cashier for every stage, and a Chef as well unless the
  // stage is a Diner.
  stage.StaffDatas.Clear();
  const int cashier = static_cast<int>(Config::StaffType::Cashier);
  stage.StaffDatas.Add(cashier, std::make_shared<StaffData>(cashier, 1, speed));
  if (row->type() != static_cast<int>(Config::StageType::Diner)) {
    const int chef = static_cast<int>(Config::StaffType::Chef);
    stage.StaffDatas.Add(chef, std::make_shared<StaffData>(chef, 1, speed));
  }
  const auto& customers = row->customers();
  // Places past the end of the list count as 0: customers {4, 2} gives 4, 2 and 0 for the three
  // calls below.
  const auto count = [&customers](std::size_t i) {
    return i < customers.size() ? customers[i] : 0;
  };
  stage.Init(stageIdx, count(0), count(1), count(2), 0);
  mode->UpdatedData().Clear();
  // Set up again only once the stage record is filled, so whatever these systems read from it
  // belongs to the new stage.
  root->BuffSystem().Create();
  root->AdSupplySystem().Init();
  root->MainFoodSystem().Init();
  root->HelperSystem().Init();
  root->GameNotification().Create();
  mode->Money().Set(engine::BigInteger(0));
  user.SyncHUDCurrency(-1);
  user.Save(true);
  // The type is the one already running, so the last argument, where ChangeInGameMode passes
  // isForce, has to be true.
  root->ChangeGameType(root->CurGameType, false, {}, true);
}
