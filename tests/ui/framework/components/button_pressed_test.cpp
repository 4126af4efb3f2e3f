#include "ui/framework/components/button_pressed.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/input_router.h"
#include "engine/scene/animator_component.h"
#include "engine/ui/widgets/image.h"
#include "ui/framework/ui_framework_fixture.h"

namespace {

using uitest::kFrame;

std::shared_ptr<const engine::AnimatorController> ButtonStates() {
  auto controller = std::make_shared<engine::AnimatorController>();
  engine::AnimLayer layer;
  for (const char* name : {"Idle", "Normal", "Disabled", "Pressed"}) {
    layer.states.push_back(engine::AnimState{name, nullptr, 1.0f, {}});
  }
  controller->layers.push_back(layer);
  return controller;
}

class ButtonPressedTest : public uitest::UiFrameworkTest {
 protected:
  ButtonPressedTest() {
    engine::SceneObject& object = MakeUi("LevelUp");
    engine::RectTransform& rect = engine::EnsureRectTransform(object);
    rect.SetAnchoredPosition({0.0f, 0.0f});
    rect.SetSizeDelta({200.0f, 100.0f});
    object.AddComponent<engine::Image>();
    animator = &object.AddComponent<engine::AnimatorComponent>(ButtonStates());
    button = &object.AddComponent<ButtonPressed>();
    button->OnPressed = [this] { fires.push_back(runtime.GetTime().frameCount); };
    Frames(1);
  }

  void Press() {
    engine::PointerEventData event;
    button->OnPointerDown(event);
  }

  // Frames after the press, then the release; fires counted apart for the hold and release.
  void Hold(int frames, int& duringHold, int& onRelease) {
    Press();
    Frames(frames);
    duringHold = static_cast<int>(fires.size());
    button->OnRelease();
    onRelease = static_cast<int>(fires.size()) - duringHold;
  }

  engine::AnimatorComponent* animator = nullptr;
  ButtonPressed* button = nullptr;
  std::vector<std::int64_t> fires;
};

TEST_F(ButtonPressedTest, TapFiresOnReleaseAndHoldRepeatsEveryHalfSecond) {
  struct Case {
    const char* what;
    int frames;  // at 60 frames per second
    int duringHold;
    int onRelease;
  };
  const Case cases[] = {
      {"tap of 0.3 s", 18, 0, 1},  {"just under the interval", 30, 0, 1},
      {"hold of 0.6 s", 36, 1, 0}, {"hold of 1.2 s", 72, 2, 0},
      {"hold of 2 s", 120, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fires.clear();
    int duringHold = 0;
    int onRelease = 0;
    Hold(c.frames, duringHold, onRelease);
    EXPECT_EQ(duringHold, c.duringHold);
    EXPECT_EQ(onRelease, c.onRelease);
    EXPECT_FALSE(button->IsPressed());
  }
}

TEST_F(ButtonPressedTest, RepeatsComeJustAfterEachHalfSecondOfHold) {
  // Frames of 0.03 s keep every sum of frame times off the 0.5 s boundary.
  constexpr float kStep = 0.03f;
  Press();
  const std::int64_t pressedAt = runtime.GetTime().frameCount;
  runtime.RunFixed(40, kStep);
  ASSERT_EQ(fires.size(), 2u);
  // The first fire in the frame that finds more than 0.5 s held (17 frames, 0.51 s, before
  // it); the next once another 0.5 s has built up, counting the frame of the first fire.
  EXPECT_EQ(fires[0] - pressedAt, 18);
  EXPECT_EQ(fires[1] - fires[0], 17);
  EXPECT_EQ(sounds, (std::vector<std::string>{"btn", "btn"}));
  EXPECT_EQ(animator->CurrentStateName(), "Pressed");
}

TEST_F(ButtonPressedTest, HoldRunsOnGameTime) {
  // At half speed 1.2 s of real holding is 0.6 s of game time: one repeat.
  runtime.SetTimeScale(0.5f);
  Frames(1);
  int duringHold = 0;
  int onRelease = 0;
  Hold(72, duringHold, onRelease);
  EXPECT_EQ(duringHold, 1);
  EXPECT_EQ(onRelease, 0);
}

TEST_F(ButtonPressedTest, ButtonHiddenMidHoldDoesNotRepeatWhenShownAgain) {
  Press();
  Frames(24);
  button->Owner().SetActive(false);
  Frames(5);
  button->Owner().SetActive(true);
  Frames(90);
  EXPECT_TRUE(fires.empty());
  EXPECT_FALSE(button->IsPressed());
  // A new tap behaves as a fresh one.
  int duringHold = 0;
  int onRelease = 0;
  Hold(6, duringHold, onRelease);
  EXPECT_EQ(duringHold, 0);
  EXPECT_EQ(onRelease, 1);
}

TEST_F(ButtonPressedTest, NonInteractableButtonIgnoresPressAndRelease) {
  button->SetInteractable(false);
  EXPECT_EQ(animator->CurrentStateName(), "Disabled");
  Press();
  Frames(60);
  button->OnRelease();
  EXPECT_TRUE(fires.empty());
  EXPECT_TRUE(sounds.empty());
}

TEST_F(ButtonPressedTest, TurningOffMidHoldStopsTheRepeats) {
  Press();
  Frames(40);
  ASSERT_EQ(fires.size(), 1u);
  button->SetInteractable(false);
  Frames(60);
  EXPECT_EQ(fires.size(), 1u);
  EXPECT_FALSE(button->IsPressed());
}

TEST_F(ButtonPressedTest, SettingTheSameInteractableValuePlaysNoState) {
  Frames(1);
  ASSERT_EQ(animator->CurrentStateName(), "Idle");
  button->SetInteractable(true);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  button->SetInteractable(false);
  button->SetInteractable(false);
  EXPECT_EQ(animator->CurrentStateName(), "Disabled");
  button->SetInteractable(true);
  EXPECT_EQ(animator->CurrentStateName(), "Normal");
}

TEST_F(ButtonPressedTest, RoutedPressHoldsAndDragDoesNotEndIt) {
  engine::InputRouter router(ui);
  const engine::Vec2 centre = ui.FromTopLeft({360.0f, 640.0f});
  router.PointerDown(0, ui.FromTopLeft(centre));
  Frames(20);
  // Sliding a finger across the button keeps the press: the button takes the drag.
  router.PointerMove(0, ui.FromTopLeft({centre.x + 40.0f, centre.y}));
  Frames(20);
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(fires.size(), 1u);
  router.PointerUp(0, ui.FromTopLeft({centre.x + 40.0f, centre.y}));
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(fires.size(), 1u);
}

}  // namespace
