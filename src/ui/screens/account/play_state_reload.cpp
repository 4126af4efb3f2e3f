/*
 * Swaps the running game state for the one in the save without restarting the program.
 * ReloadPlayState covers the screen, unloads the current mode and its scene, and after a short
 * wait hands over to RebuildFromSave, which loads the user data, recomputes the derived upgrade
 * tables, sets up the systems again and enters the last played mode. That order matters, since the
 * tables and the ability system read the user data or master tables. The steps run in later
 * callbacks, each of which looks the game root up again.
 */
#include "ui/screens/account/play_state_reload.h"

#include "core/root/game_root.h"
#include "core/root/scene_system.h"
#include "engine/core/handle.h"
#include "engine/log/log.h"
#include "masterdata/costume_tables.h"
#include "masterdata/derived/costume_upgrade_extention.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/flow/in_game_system.h"
#include "systems/ability_system.h"
#include "systems/ad_supply_system.h"
#include "systems/boost_system.h"
#include "systems/buff_system.h"
#include "systems/event_system.h"
#include "systems/game_notification_system.h"
#include "systems/helper_system.h"
#include "systems/main_food_system.h"
#include "systems/shop_system.h"
#include "ui/framework/components/loading.h"
#include "ui/screens/collection/costume_system.h"

namespace {

// The scene is down; the old state's last frames have run out before the load.
constexpr float kSettleSeconds = 1.0f;

void RebuildFromSave(GameRoot& root) {
  UserDataSystem& user = root.UserData();
  user.Load();
  // A failed load is only logged; the rebuild goes on with whatever the user system then holds, so
  // the loading cover still comes down.
  if (const auto& error = user.LoadError()) {
    engine::Log().error("The downloaded save did not load: {}", *error);
  }
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  // The machine table depends on the current mode's stage, so without a mode or master tables both
  // calculations are skipped.
  if (tables != nullptr && user.CurMode != nullptr) {
    if (const auto* machines = tables->GetTable<Varnholt::StageMachine>()) {
      if (auto error = Varnholt::StageMachineExtention::CalculateUpgradeTable(
              *machines, *tables, user.CurMode->GetStageData().StageIdx,
              user.LastMode == GameType::Event)) {
        engine::Log().error("Machine upgrade table: {}", *error);
      }
    }
    if (const auto* costumes = tables->GetTable<Varnholt::CostumeUpgrade>()) {
      if (auto error = Varnholt::CostumeUpgradeExtention::CalculateUpgradeTable(*costumes)) {
        engine::Log().error("Costume upgrade table: {}", *error);
      }
    }
  }
  root.BuffSystem().Create();
  root.EventSystem().Init();
  root.ShopSystem().Init();
  root.GameNotification().Create();
  root.CostumeSystem().Init();
  if (tables != nullptr) {
    root.AbilitySystem().Init(user, *tables);
  }
  root.BoostSystem().Init();
  root.AdSupplySystem().Init();
  root.MainFoodSystem().Init();
  root.HelperSystem().Init();
  // Missions and event staff time are set up only when the game returns to an event, after the
  // event system's own Init.
  if (user.LastMode == GameType::Event) {
    root.EventSystem().InitMission();
    root.EventSystem().UpdateEventStaffTime();
  }
  if (::Loading* cover = root.Loading.Get()) {
    cover->Hide(true, {});
  }
  root.ChangeGameType(user.LastMode, false, {}, false);
}

}  // namespace

void ReloadPlayState() {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  if (::Loading* cover = root->Loading.Get()) {
    cover->Show(true);
  }
  if (InGameMode* mode = root->InGameSystem().CurInGame.Get()) {
    // Its customers, staff and every cached screen go with it, this popup included.
    mode->UnLoad();
  }
  // Drops the reference to the unloaded mode before the scene goes.
  root->InGameSystem().CurInGame = {};
  root->InitGameType();
  // The callbacks run later and must not keep a bare pointer; the handle yields null if the root
  // has gone by then.
  const engine::Handle<GameRoot> handle(root);
  root->SceneSystem().UnLoadScene([handle] {
    GameRoot* live = handle.Get();
    if (live == nullptr) {
      return;
    }
    live->WaitTimeAndCallback(kSettleSeconds, [handle] {
      if (GameRoot* later = handle.Get()) {
        RebuildFromSave(*later);
      }
    });
  });
}
