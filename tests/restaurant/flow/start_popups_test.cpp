// The game's own start-of-play openers on the booted game.

#include "restaurant/flow/start_popups.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"
#include "playerdata/game_type.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/flow/in_game_system.h"
#include "restaurant/view/effect_system.h"
#include "restaurant/view/effects/effect_types.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/framework/ui_system.h"

namespace {

// The window's game: a world and the UI at the design size.
class StartPopups : public floor_testing::FloorSession {
 protected:
  // The base set-up comes first because the world and the UI are both built on the session's
  // runtime.
  void SetUp() override {
    FloorSession::SetUp();
    world.emplace(session->Runtime());
    ui = std::make_unique<engine::UiSystem>(session->Runtime(), engine::Vec2{720.0f, 1280.0f});
  }
  // The UI is released before the session is torn down and the world after it, so the world still
  // exists while the base class cleans up.
  void TearDown() override {
    ui.reset();
    FloorSession::TearDown();
    world.reset();
  }
  GameRoot& Root() { return *GameRoot::Instance(); }

  std::optional<engine::World> world;
  std::unique_ptr<engine::UiSystem> ui;
};

TEST_F(StartPopups, ANextStageFlashesAtTheScreenCentreThenWelcomesWithTheToast) {
  Start(1);
  ASSERT_TRUE(Root().InGameSystem().NextGameStage(false));
  ASSERT_TRUE(session->WaitForFloor());
  StageOpenEffect* flash = nullptr;
  // Steps one frame at a time, for at most 600, and stops at the first frame that has the flash,
  // so the checks below see it just after it appears.
  for (int frame = 0; frame < 60 * 10 && flash == nullptr; ++frame) {
    Frames(1);
    flash = Root().EffectSystem().Get<StageOpenEffect>();
  }
  ASSERT_NE(flash, nullptr) << "the stage-open flash played once the cover had gone";
  EXPECT_EQ(flash->Owner().Parent(), Root().UISystem().UIRootT()) << "on the UI layer";
  // The centre of the 720 by 1280 design size given in SetUp: 720 / 2 = 360 and 1280 / 2 = 640.
  EXPECT_NEAR(flash->Owner().Position().x, 360.0f, 0.5f);
  EXPECT_NEAR(flash->Owner().Position().y, 640.0f, 0.5f);
  // The queue does not wait for the flash: the welcome toast follows.
  Frames(2);
  PopupToastmessage* toast = Root().UISystem().GetUI<PopupToastmessage>();
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->IsOpen());
}

TEST_F(StartPopups, EnteringAPlayModeAfreshHasNoFlash) {
  Start(1);
  Frames(60);
  // Empties the effects left by the first start, so a flash found at the end can only have come
  // after this point.
  Root().EffectSystem().Clear();
  Root().InGameSystem().ChangeInGameMode(GameType::Main, true, {});
  ASSERT_TRUE(session->WaitForFloor());
  Frames(60 * 5);
  EXPECT_EQ(Root().EffectSystem().Get<StageOpenEffect>(), nullptr);
}

}  // namespace
