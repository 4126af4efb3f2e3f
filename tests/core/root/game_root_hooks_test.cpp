/*
 * Boots the whole game through RootBoot and checks that the hooks called by UI and camera code
 * reach the running GameRoot. The tests change the booted root's user data or play mode, call a
 * hook directly and read the effect back from user data, the UI tree or the camera. Work that
 * takes time, such as a reward flight, gets it from frames the test runs by hand.
 */
#include <gtest/gtest.h>

#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "engine/scene/camera_component.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_mode.h"
#include "restaurant/flow/in_game_system.h"
#include "ui/framework/components/good_effect.h"
#include "ui/framework/components/loading.h"
#include "ui/framework/components/ui_color.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/framework/ui_system.h"

namespace {

using game_root_testing::RootBoot;

TEST(GameRootHooks, UiComponentsSeeTheRunningGame) {
  {
    // The inner block ends the boot, and the root with it, before the last two checks look at the
    // hooks again.
    RootBoot boot;
    ASSERT_TRUE(boot.Boot());
    GameRoot& root = boot.Root();
    EXPECT_EQ(UiColors::CurGameType(), UiColors::kGameTypeMain);
    root.UserData().CurMode->GetStageData().StageIdx = 4;
    EXPECT_EQ(Loading::Hooks().currentStageIndex(), 4);

    // The HUD copy only catches up with the balance when a flight lands.
    root.UserData().CurMode->Money().Set(engine::BigInteger(250));
    // Guards the check after the sync: if the two amounts already matched, the sync could do
    // nothing and the test would still pass.
    ASSERT_NE(root.UserData().HUDMoney.Value(), root.UserData().CurMode->Money().Value());
    UiReward::SyncHUDCurrency(1);
    EXPECT_EQ(root.UserData().HUDMoney.Value(), root.UserData().CurMode->Money().Value());
  }
  // With the root gone the hooks fall back to no play mode.
  EXPECT_EQ(UiColors::CurGameType(), UiColors::kGameTypeNone);
  EXPECT_FALSE(Loading::Hooks().currentStageIndex);
}

TEST(GameRootHooks, ToastRewardFliesToTheHudWithoutPayingAgain) {
  RootBoot boot;
  ASSERT_TRUE(boot.Boot());
  UserDataSystem& user = boot.Root().UserData();
  const int gems = user.Cash.Value();
  bool landed = false;
  ASSERT_TRUE(PopupToastmessage::Hooks().playGoodsEffect);
  PopupToastmessage::Hooks().playGoodsEffect(static_cast<int>(Config::RewardType::Currency),
                                             static_cast<int>(Config::CurrencyID::Cash), 5,
                                             [&landed] { landed = true; });
  boot.Frame();
  EXPECT_FALSE(boot.Root().UISystem().UIRootT()->GetComponentsInChildren<GoodEffect>().empty());
  // Stops at the landing or after 300 more frames, so a flight that never lands fails the check
  // below instead of hanging the run.
  for (int frame = 0; frame < 300 && !landed; ++frame) {
    boot.Frame();
  }
  EXPECT_TRUE(landed);
  EXPECT_EQ(user.Cash.Value(), gems);
}

TEST(GameRootHooks, FullScreenPagesSwitchTheWorldCameraOff) {
  RootBoot boot;
  ASSERT_TRUE(boot.Boot());
  GameRoot& root = boot.Root();
  engine::SceneObject& floor = boot.runtime.CreateObject("floor");
  auto& mode = floor.AddComponent<InGameMode>();
  auto& camera = floor.CreateChild("camera").AddComponent<engine::CameraComponent>();
  mode.MainCamera = engine::Handle<engine::CameraComponent>(&camera);
  root.InGameSystem().RegisteInGame(&mode);

  ASSERT_TRUE(root.UISystem().setWorldCameraActive);
  root.UISystem().setWorldCameraActive(false);
  EXPECT_FALSE(camera.Enabled());
  root.UISystem().setWorldCameraActive(true);
  EXPECT_TRUE(camera.Enabled());

  // No play mode: nothing to switch, and nothing breaks.
  engine::Destroy(floor);
  boot.Frame();
  // The floor carried both the mode and the camera, so this call has no camera to reach; the test
  // passes if it simply returns.
  root.UISystem().setWorldCameraActive(false);
}

}  // namespace
