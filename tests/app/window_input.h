#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "app/input_bridge.h"
#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/device/test_files.h"
#include "engine/input/input.h"
#include "engine/input/input_router.h"
#include "engine/log/log.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/flow/headless_floor.h"
#include "restaurant/flow/in_game_system.h"
#include "support/past_the_tutorials.h"
#include "support/screen_picture.h"

namespace window_testing {

// The window's input wiring over a booted game: clicks go to the UI first, and what hits no UI
// goes through the camera to the floor. A fixture mixes it in and attaches it once its session
// is up.
class WindowInput {
 protected:
  static constexpr float kWindowWidth = 720.0f;
  static constexpr float kWindowHeight = 1280.0f;

  void AttachInput(HeadlessFloor& session) {
    clicked_ = &session;
    // A window opens with no key or touch pending (an earlier test may have left one).
    engine::Input::Reset();
    ui = std::make_unique<engine::UiSystem>(session.Runtime(),
                                            engine::Vec2{kWindowWidth, kWindowHeight});
    input = std::make_unique<engine::InputRouter>(*ui);
    input->SetWorldListener(&relay);
  }
  void DetachInput() {
    input.reset();
    ui.reset();
    clicked_ = nullptr;
  }

  void Click(engine::Vec2 at) {
    ui->SetWorldView(engine::World::MainCamera());
    input->BeginFrame();
    app::ForwardToInput(*input, engine::PointerDownEvent{at.x, at.y, engine::PointerButton::Left});
    app::ForwardToInput(*input, engine::PointerUpEvent{at.x, at.y, engine::PointerButton::Left});
    Step(2);
  }
  // A press, a move in steps (one a frame) and a release, as a finger drags.
  void Drag(engine::Vec2 from, engine::Vec2 to) {
    ui->SetWorldView(engine::World::MainCamera());
    input->BeginFrame();
    app::ForwardToInput(*input,
                        engine::PointerDownEvent{from.x, from.y, engine::PointerButton::Left});
    Step(1);
    constexpr int kSteps = 10;
    for (int step = 1; step <= kSteps; ++step) {
      const float t = static_cast<float>(step) / kSteps;
      input->BeginFrame();
      app::ForwardToInput(*input, engine::PointerMoveEvent{from.x + (to.x - from.x) * t,
                                                           from.y + (to.y - from.y) * t, true});
      Step(1);
    }
    input->BeginFrame();
    app::ForwardToInput(*input, engine::PointerUpEvent{to.x, to.y, engine::PointerButton::Left});
    Step(2);
  }
  void BackKey() {
    input->BeginFrame();
    app::ForwardToInput(*input, engine::BackKeyEvent{});
    Step(2);
  }

  // The window point in the middle of a drawn graphic; fails the test when it is not drawn.
  engine::Vec2 On(const engine::Graphic& graphic) {
    ui->SetWorldView(engine::World::MainCamera());
    const std::optional<engine::Rect> rect = screentest::ScreenRectOf(*ui, graphic);
    EXPECT_TRUE(rect.has_value()) << "not drawn";
    return rect ? rect->Center() : engine::Vec2{-100.0f, -100.0f};
  }
  // The middle of a part's image as drawn.
  engine::Vec2 On(const engine::SceneObject& part) {
    const auto* image = part.GetComponent<engine::Image>();
    EXPECT_NE(image, nullptr) << part.Name();
    return image != nullptr ? On(*image) : engine::Vec2{-100.0f, -100.0f};
  }
  engine::Vec2 On(const engine::Button* button) {
    EXPECT_NE(button, nullptr);
    return button != nullptr ? On(button->Owner()) : engine::Vec2{-100.0f, -100.0f};
  }
  // The window point over a floor position.
  engine::Vec2 OnFloor(engine::Vec3 position) {
    const engine::Vec2 screen = engine::World::MainCamera()->WorldToScreen(position);
    return {screen.x, kWindowHeight - screen.y};
  }

  std::unique_ptr<engine::UiSystem> ui;
  std::unique_ptr<engine::InputRouter> input;
  app::WorldTapRelay relay;

 private:
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      clicked_->Frame();
    }
  }
  HeadlessFloor* clicked_ = nullptr;
};

// The game booted from a data folder of the test's own (empty at first, as after an install)
// with the window's world and input; closed and launched again, it comes back from its save.
class WindowRoad : public ::testing::Test, public WindowInput {
 protected:
  void SetUp() override { engine::SetLogLevel(spdlog::level::err); }
  void TearDown() override { Close(); }

  // A fresh install, past the first stage's guide unless withGuide.
  void Launch(bool withGuide = false) {
    session = std::make_unique<HeadlessFloor>(floor_testing::ShippedAssets(), folder, 1);
    if (!withGuide) {
      tutorial_testing::PassOverTheGuide(session->Runtime().GetAssets());
    }
    world.emplace(session->Runtime());
    AttachInput(*session);
    ASSERT_TRUE(session->Boot());
    tutorial_testing::PastTheTutorials(Root());
  }
  void Close() {
    DetachInput();
    session.reset();
    world.reset();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      session->Frame();
    }
  }
  GameRoot& Root() { return *GameRoot::Instance(); }
  IUserDataMode& Mode() { return *Root().UserData().CurMode; }
  StageData& Stage() { return Mode().GetStageData(); }
  engine::BigInteger Money() { return Mode().Money().Value(); }
  // Frames until the play mode's floor is up on that stage, with nothing in flight.
  bool WaitForStage(int stage) {
    for (int i = 0; i < 1200; ++i) {
      if (Stage().StageIdx == stage && !Root().InGameSystem().IsStageStartInFlight() &&
          session->Restaurant() != nullptr) {
        const bool up = session->WaitForFloor();
        floor_testing::WaitForStartCover(*session);
        return up;
      }
      Frames(1);
    }
    return false;
  }

  // A data folder of this test's own, removed after it (declared first: it outlives the session).
  engine::testing::TempFolder data;
  std::filesystem::path folder = data.Path();
  std::unique_ptr<HeadlessFloor> session;
  std::optional<engine::World> world;
};

}  // namespace window_testing
