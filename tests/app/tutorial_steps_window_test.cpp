// The step kinds that point at a target, played in the window: the guided tap's box, the tap
// it passes on, the typed speech.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/tutorial_floor.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor/tip.h"
#include "restaurant/view/components/in_world_components.h"
#include "tutorial/steps/tutorial_click_steps.h"
#include "tutorial/steps/tutorial_focus_steps.h"
#include "ui/framework/components/localize_string.h"

namespace {

using tutorial_testing::TutorialFloor;

// Each test puts its own script under the address and then starts the key, so the two have to
// stand for the same tutorial.
constexpr const char* kKey = TutorialSystem::Tuto_EventMap;
constexpr const char* kAddress = "Tutorial_EventMap";

// Fixture for playing a single scripted step on a floor that is already running: a test writes a
// one-step scenario, starts it, waits for it and then inspects the live step through Step.
class TutorialSteps : public TutorialFloor {
 protected:
  // The base comes first because Start and Seconds run on the session it sets up.
  void SetUp() override {
    TutorialFloor::SetUp();
    Start(3);
    Seconds(1.0f);
  }
  // Gives null both when no tutorial runs and when the current step is of another kind, so a
  // caller has to assert the result before reading it. The map keeps the step; the pointer is only
  // borrowed.
  template <class T>
  T* Step() {
    TutorialMap* map = Tutorials().RunningMap();
    return map == nullptr ? nullptr : dynamic_cast<T*>(map->curEntity.Get());
  }
  // A window point from a screen point (y up).
  static engine::Vec2 Window(engine::Vec2 screen) { return {screen.x, kWindowHeight - screen.y}; }
};

TEST_F(TutorialSteps, AGuidedTapsBoxIsItsTargetGrownByThePaddingAndPassesOneClick) {
  // A 100 x 40 button at (500, 300) on an overlay canvas of scale 1, its pivot in the middle.
  engine::SceneObject& canvas = session->Runtime().CreateObject("TargetCanvas");
  canvas.AddComponent<engine::Canvas>();
  engine::SceneObject& target = session->Runtime().CreateObject("Target", &canvas);
  engine::RectTransform& rect = engine::EnsureRectTransform(target);
  // With both anchors on the parent's lower left corner, the anchored position below counts
  // straight from that corner.
  rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  rect.SetSizeDelta({100.0f, 40.0f});
  rect.SetAnchoredPosition({500.0f, 300.0f});
  target.AddComponent<engine::Image>();
  int clicks = 0;
  target.AddComponent<engine::Button>().OnClick().AddListener([&clicks] { ++clicks; });
  // The register ties the button to an ident, and the script's "id" spells the same one; without
  // that match the step would have no target to box.
  target.AddComponent<TutorialRegister>().AddData(TutorialIdent::PageGacha_Click);

  UseScenario(kAddress, R"({"tutoNum": 8, "steps": [
      {"kind": "TutorialEntityClickWait", "mask": true, "maskTrans": "Mask",
       "clickobj": "Pointer", "id": "PageGacha_Click", "active": ["Pointer"]}]})");
  Tutorials().StartTutorial(kKey, true);
  ASSERT_TRUE(WaitRunning());
  const auto* tap = Step<TutorialEntityClickWait>();
  ASSERT_NE(tap, nullptr);
  // The button spans 450 to 550 across and 280 to 320 up. The padding adds 25 at each side and 10
  // above and below, which gives a corner of (425, 270) and a size of 150 x 60, with y still
  // pointing up.
  EXPECT_EQ(tap->ClickAble, (engine::Rect{425.0f, 270.0f, 150.0f, 60.0f}));

  // Outside the box: the dim takes it, the button hears nothing.
  Tap(Window({300.0f, 300.0f}));
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(Tutorials().IsActive(""));
  // Inside the box, beside the button itself: the step passes one click on and ends.
  Tap(Window({430.0f, 275.0f}));
  // The point (430, 275) is inside the box but left of 450 and below 280, so the button was not
  // hit directly and the click can only have come through the step.
  EXPECT_EQ(clicks, 1);
  Frames(2);
  EXPECT_FALSE(Tutorials().IsActive(""));
  // Counted again after the step has ended, to catch a second click delivered in the later frames.
  EXPECT_EQ(clicks, 1);
}

TEST_F(TutorialSteps, AGuidedTapOnATipJarOnTheFloorCollectsItsTip) {
  Tip* jar = nullptr;
  for (const auto& desk : Floor().DeskList) {
    // Keeps the first jar found; once jar is set, the remaining desks leave it as it is.
    jar = jar == nullptr && !desk->tips.empty() ? desk->tips.front().get() : jar;
  }
  ASSERT_NE(jar, nullptr) << "the stage has no desk with a tip jar";
  // The jar needs a tip in it before the tap, or there would be nothing to collect and the money
  // could not rise.
  jar->AddPrice(engine::BigInteger(75), false);
  Frames(2);
  // The jar's drawing on the floor, which hears its taps.
  engine::SceneObject* drawn = nullptr;
  // The drawing is matched to the jar by place, within 0.01 on both axes. Should several match,
  // the last one is kept.
  for (ClickCallback* heard : Floor().Owner().GetComponentsInChildren<ClickCallback>(true)) {
    const engine::Vec2 at = heard->Owner().Position().XY();
    if (std::abs(at.x - jar->ValueTrans.x) < 0.01f && std::abs(at.y - jar->ValueTrans.y) < 0.01f) {
      drawn = &heard->Owner();
    }
  }
  ASSERT_NE(drawn, nullptr);
  // The ident serves only as a tag shared with the script's "id"; it names a popup's button, yet
  // here it marks the jar.
  drawn->AddComponent<TutorialRegister>().AddData(TutorialIdent::PopupMissionClear_CloseBtn);
  const engine::BigInteger before = Money();

  UseScenario(kAddress, R"({"tutoNum": 8, "steps": [
      {"kind": "TutorialEntityClickWait", "mask": true, "maskTrans": "Mask",
       "clickobj": "Pointer", "id": "PopupMissionClear_CloseBtn", "active": ["Pointer"]}]})");
  Tutorials().StartTutorial(kKey, true);
  ASSERT_TRUE(WaitRunning());
  const auto* tap = Step<TutorialEntityClickWait>();
  ASSERT_NE(tap, nullptr);
  ASSERT_GT(tap->ClickAble.width, 0.0f) << "the jar got no tap box";
  Tap(Window(tap->ClickAble.Center()));
  Frames(2);
  EXPECT_FALSE(Tutorials().IsActive(""));
  EXPECT_FALSE(jar->IsActive()) << "the guided tap emptied the jar";
  // Asks only for a rise, not for exactly 75, so other income in the same frames does not break
  // the test.
  EXPECT_GT(Money(), before);
}

TEST_F(TutorialSteps, SpeechTypesOutAndTheFirstTapShowsItAllTheNextGoesOn) {
  UseScenario(kAddress, R"({"tutoNum": 8, "steps": [
      {"kind": "TutorialEntityConversation", "context": "SpeechText",
       "npcTextKey": "str_tutorial_1_1", "active": ["Dim", "Speech"]}]})");
  Tutorials().StartTutorial(kKey, true);
  ASSERT_TRUE(WaitRunning());
  auto* speech = Step<TutorialEntityConversation>();
  ASSERT_NE(speech, nullptr);
  // The full text comes from the game's table, so rewording the line does not break the test.
  const std::string whole = UiTables::Text("str_tutorial_1_1");
  // Half a second has to be shorter than the typing of the whole line, as the next check wants it
  // unfinished.
  Seconds(0.5f);
  const std::string typed = speech->context->String();
  EXPECT_LT(typed.size(), whole.size());
  // A search from the back limited to position 0 can match only at the start, so 0 means that what
  // is typed so far is a prefix of the whole. An empty text would pass too.
  EXPECT_EQ(whole.rfind(typed, 0), 0u) << typed;
  Tap({360.0f, 200.0f});
  EXPECT_EQ(speech->context->String(), whole);
  EXPECT_TRUE(Tutorials().IsActive(""));
  Tap({360.0f, 200.0f});
  Frames(2);
  EXPECT_FALSE(Tutorials().IsActive(""));
}

}  // namespace
