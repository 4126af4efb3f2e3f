#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/config.h"
#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/math/big_integer.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_mode.h"
#include "restaurant/flow/in_game_system.h"
#include "restaurant/view/visuals/stage_atlas.h"
#include "support/past_the_tutorials.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_total.h"

namespace hud_testing {

using game_root_testing::RootBoot;

// The booted game with a play mode whose start opens the HUD, as the running game does.
class HudTotalTest : public ::testing::Test {
 protected:
  // The first event stage of the shipped calendar's open event.
  static constexpr int kEventStage = 10001;

  void SetUp() override {
    tutorial_testing::PassOverTheGuide(boot.runtime.GetAssets());
    ASSERT_TRUE(boot.Boot());
    tutorial_testing::PastTheTutorials(boot.Root());
  }

  UserDataSystem& User() { return boot.Root().UserData(); }
  StageData& Stage() { return User().CurMode->GetStageData(); }

  // Starts play on the stage: the mode's UI step opens the HUD.
  HUDTotal* StartPlay(int stage) {
    Stage().StageIdx = stage;
    // The stage's own atlas, as a start of the stage loads it.
    StageAtlas::Register(boot.Root().GetRuntime().GetAssets(), stage);
    Config::Instance()->LoadStageAtlas(StageAtlas::Address(stage), nullptr);
    Mode().LoadUI();
    for (int frame = 0; frame < 5; ++frame) {
      boot.Frame();
    }
    return boot.Root().UISystem().GetUI<HUDTotal>();
  }

  // Into event play the way the player goes: the stage flow switches the mode and the event
  // floor opens its HUD.
  HUDTotal* EnterEvent(bool tutorialSeen = true) {
    if (tutorialSeen) {
      User().Tutorial.push_back("7");
    }
    // The event stage as the stage flow will build it: the theme's first stage, three machines.
    auto stage = std::make_unique<StageData>();
    stage->Init(kEventStage, 3, 0, 0, 0);
    for (int machine = 1; machine <= 3; ++machine) {
      stage->SlotState.Add(machine, std::make_shared<SlotData>(machine, 1, machine * 3, 3.0f, 1));
    }
    User().eventData->SetStageData(std::move(stage));
    boot.Root().InGameSystem().ChangeInGameMode(GameType::Event, false, {});
    for (int frame = 0; frame < 10; ++frame) {
      boot.Frame();
    }
    return boot.Root().UISystem().GetUI<HUDTotal>();
  }

  void LeavePlay() {
    Mode().UnLoadUI();
    for (int frame = 0; frame < 3; ++frame) {
      boot.Frame();
    }
  }

  static bool Shown(const engine::Component* part) {
    return part != nullptr && part->Owner().ActiveInHierarchy();
  }

  void SetMoney(int money) {
    User().CurMode->Money().Set(engine::BigInteger(money));
    User().SyncHUDCurrency(-1);
  }

  // The mode's object lives in the loaded scene; a scene change may take it.
  InGameMode& Mode() {
    if (!mode) {
      mode = &boot.runtime.CreateObject("Mode").AddComponent<InGameMode>();
    }
    return *mode.Get();
  }

  RootBoot boot;
  engine::Handle<InGameMode> mode;
};

}  // namespace hud_testing
