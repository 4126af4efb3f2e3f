/*
 * Operates toggles, a slider, a dropdown and a button as a user would, by sending pointer events
 * through the router, and compares their state with the changes their events report. The widgets
 * of a test share one canvas, made on first use by Canvas_. Listeners append to local vectors or
 * counters, so the checks cover the order and number of reports as well as the final values. The
 * last test covers UiEvent alone, without any UI.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input_router.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/dropdown.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/text.h"
#include "engine/ui/widgets/toggle.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::UiFixture;

class WidgetsTest : public UiFixture {
 protected:
  // Press and release come with no frame between them, so the widget has to react to the events
  // themselves and not to a tick.
  void Tap(Vec2 p) {
    router.PointerDown(0, Window(p));
    router.PointerUp(0, Window(p));
  }

  // The canvas is created by the first call and kept, so later calls in the same test return the
  // same object.
  SceneObject& Canvas_() { return canvas_ != nullptr ? *canvas_ : *(canvas_ = &MakeCanvas("C")); }

  InputRouter router{ui};
  SceneObject* canvas_ = nullptr;
};

TEST_F(WidgetsTest, ToggleGroupKeepsExactlyOneOn) {
  auto& group = Canvas_().AddComponent<ToggleGroup>();
  std::vector<Toggle*> tabs;
  std::vector<std::string> changes;
  for (int i = 0; i < 3; ++i) {
    Image& image = MakeImage(Canvas_(), "tab", {i * 100.0f, 0, 100, 100});
    auto& toggle = image.Owner().AddComponent<Toggle>();
    toggle.SetGraphic(&MakeImage(image.Owner(), "check", {0, 0, 10, 10}));
    toggle.SetGroup(&group);
    toggle.OnValueChanged().AddListener(
        [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
    tabs.push_back(&toggle);
  }
  Tap({150, 50});
  Tap({250, 50});
  Tap({250, 50});  // the one that is on cannot be switched off in a group
  // When another tab takes over, the old one reports off before the new one reports on. The third
  // tap changes nothing and so reports nothing.
  EXPECT_THAT(changes, ElementsAre("1+", "1-", "2+"));
  EXPECT_FALSE(tabs[1]->IsOn());
  EXPECT_TRUE(tabs[2]->IsOn());
  EXPECT_THAT(group.ActiveToggles(), ElementsAre(tabs[2]));
  // The check mark follows the state.
  EXPECT_FALSE(tabs[1]->Owner().FindChild("check")->GetComponent<Image>()->Enabled());
  EXPECT_TRUE(tabs[2]->Owner().FindChild("check")->GetComponent<Image>()->Enabled());

  group.SetAllowSwitchOff(true);
  Tap({250, 50});
  EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(WidgetsTest, SliderClampsAndDrivesItsFill) {
  Image& track = MakeImage(Canvas_(), "track", {100, 100, 200, 20});
  auto& slider = track.Owner().AddComponent<Slider>();
  SceneObject& fillArea = MakeBox(track.Owner(), "area", {0, 0, 200, 20});
  Image& fill = MakeImage(fillArea, "fill", {0, 0, 0, 0});
  // The fill has no size of its own, so the width checked below can only come from the slider: 2.5
  // of 10 over 200 is 50.
  fill.Rect().SetSizeDelta({0, 0});
  slider.SetFillRect(&fill.Rect());
  slider.SetRange(0, 10);
  std::vector<float> reported;
  slider.OnValueChanged().AddListener([&](float v) { reported.push_back(v); });

  const struct {
    float set;
    float value;
  } cases[] = {{5, 5}, {12, 10}, {-3, 0}, {2.5f, 2.5f}};
  for (const auto& c : cases) {
    slider.SetValue(c.set);
    EXPECT_FLOAT_EQ(slider.Value(), c.value) << c.set;
  }
  // The reports carry the clamped values, not the ones that were asked for.
  EXPECT_THAT(reported, ElementsAre(5, 10, 0, 2.5f));
  EXPECT_FLOAT_EQ(fill.Rect().CanvasRect().width, 50);

  slider.SetWholeNumbers(true);
  EXPECT_FLOAT_EQ(slider.Value(), 3);  // 2.5 rounds to the nearest whole number away from 0

  // Pressing on the track sets the value from the pointer; a drag follows it.
  router.PointerDown(0, Window({150, 110}));
  EXPECT_FLOAT_EQ(slider.Value(), 3);  // a quarter of 10, rounded
  router.PointerMove(0, Window({250, 110}));
  // The pointer is at (250 - 100) / 200 = 0.75 of the track, which is 7.5 and rounds to 8.
  EXPECT_FLOAT_EQ(slider.Value(), 8);
  router.PointerUp(0, Window({250, 110}));
  slider.SetInteractable(false);
  // On an active slider this press near the left end would give a low value, so an unchanged 8
  // shows that the press was ignored.
  router.PointerDown(0, Window({110, 110}));
  EXPECT_FLOAT_EQ(slider.Value(), 8);
}

TEST_F(WidgetsTest, DropdownChoosesFromItsListAndClosesOnATapElsewhere) {
  Image& box = MakeImage(Canvas_(), "language", {100, 1000, 200, 50});
  auto& dropdown = box.Owner().AddComponent<Dropdown>();
  Text& caption = MakeBox(box.Owner(), "caption", {0, 0, 200, 50}).AddComponent<Text>();
  dropdown.SetCaption(&caption);
  std::vector<int> chosen;
  dropdown.OnValueChanged().AddListener([&](int v) { chosen.push_back(v); });
  dropdown.SetOptions({"English", "한국어", "日本語"});
  // Setting the options selects the first one and fills the caption without telling the listener,
  // as the later check on chosen shows.
  EXPECT_EQ(dropdown.Value(), 0);
  EXPECT_EQ(caption.String(), "English");

  Tap({200, 1025});
  ASSERT_TRUE(dropdown.IsExpanded());
  // The box's lower edge is at y 1000, so the third row spans 850 to 900.
  Tap({200, 875});  // the third row: the list hangs below the box, 50 per row
  EXPECT_FALSE(dropdown.IsExpanded());
  EXPECT_THAT(chosen, ElementsAre(2));
  EXPECT_EQ(caption.String(), "日本語");
  runtime.Tick(kFrame);

  Tap({200, 1025});
  ASSERT_TRUE(dropdown.IsExpanded());
  Tap({600, 200});  // elsewhere
  EXPECT_FALSE(dropdown.IsExpanded());
  EXPECT_THAT(chosen, ElementsAre(2));

  dropdown.SetValue(7);  // clamped
  EXPECT_EQ(dropdown.Value(), 2);
  dropdown.ClearOptions();
  // With no options left there is no valid index, and -1 stands for that.
  EXPECT_EQ(dropdown.Value(), -1);
  EXPECT_EQ(caption.String(), "");
}

TEST_F(WidgetsTest, CanvasGroupThatIsNotInteractableLocksItsButtons) {
  Image& image = MakeImage(Canvas_(), "button", {0, 0, 100, 100});
  auto& button = image.Owner().AddComponent<Button>();
  int clicks = 0;
  button.OnClick().AddListener([&] { ++clicks; });
  // The group sits on the canvas, above the button, and is added after it. Its setting still
  // governs the button, and lifting it brings the clicks back without touching the button itself.
  auto& group = Canvas_().AddComponent<CanvasGroup>();
  group.SetInteractable(false);
  Tap({50, 50});
  EXPECT_EQ(clicks, 0);
  group.SetInteractable(true);
  Tap({50, 50});
  EXPECT_EQ(clicks, 1);
}

TEST(UiEventTest, ListenersAddedOrRemovedDuringACallWaitOrStop) {
  UiEvent<int> event;
  std::vector<std::string> calls;
  // The first listener captures this by reference, since the id is known only once the second
  // listener has been added.
  UiEvent<int>::ListenerId second = 0;
  event.AddListener([&](int v) {
    calls.push_back("first " + std::to_string(v));
    event.RemoveListener(second);
    event.AddListener([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  second = event.AddListener([&](int v) { calls.push_back("second " + std::to_string(v)); });
  event.AddListener([](int) { throw std::runtime_error("broken listener"); });
  // The first call removes the second listener before its turn, so it never runs, and the one
  // added meanwhile has to wait for the next call. The exception stays inside Invoke and doesn't
  // keep the late listener, which comes after the throwing one, from running in the second call.
  event.Invoke(1);
  event.Invoke(2);
  EXPECT_THAT(calls, ElementsAre("first 1", "first 2", "late 2"));
}

}  // namespace
}  // namespace engine
