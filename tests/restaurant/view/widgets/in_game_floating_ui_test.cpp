/*
 * Drives the base floating widget through two small subclasses, one with no animator and one whose
 * body fades, so that both the immediate and the animated ways of showing and hiding are run. Each
 * test loads a widget through the fixture, binds it to an anchor's handle where following matters,
 * then steps frames or seconds and reads the owner's active flag and isHide. The plain widget
 * answers within the call itself, while the animated one needs time to pass before a hide switches
 * it off.
 */
#include "restaurant/view/widgets/in_game_floating_ui.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/animator_component.h"
#include "engine/ui/canvas_group.h"
#include "restaurant/view/widgets/widget_support.h"
#include "ui/framework/ui_test_fixture.h"

// Widget classes live in the global namespace, as the game's do.
struct InGameTestMark : InGameFloatingUI {
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/TestMark"};
};
struct InGameTestFade : InGameFloatingUI {
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/TestFade"};
};

namespace {

class FloatingWidgetTest : public uiframe_test::UiFixture {
 protected:
  FloatingWidgetTest() {
    Varnholt::RegisterFloatingWidget<InGameTestMark>(runtime.GetAssets(), {});
    Varnholt::RegisterFloatingWidget<InGameTestFade>(
        runtime.GetAssets(), [](Varnholt::ScreenBuilder& b, InGameTestFade& widget) {
          engine::SceneObject& body = b.Node(b.Root(), "Body");
          body.AddComponent<engine::CanvasGroup>();
          WidgetSupport::AttachAnimator(widget, body, WidgetSupport::WidgetAnimator(0.2f, 0.0f));
        });
    anchor = &runtime.CreateObject("Actor");
    anchor->SetPosition({3.0f, 4.0f, 0.0f});
  }
  template <class T>
  T* Load() {
    // The callback writes to this local, so it has to run within the two frames below. If it
    // doesn't, the caller gets null and stops at its own ASSERT_NE.
    T* got = nullptr;
    ui.LoadFloatingUI<T>([&got](T* widget) { got = widget; });
    Frames(2);
    return got;
  }
  // How many times "Hide" was entered on the widget's animator.
  static int CountHides(engine::AnimatorComponent& animator, int& counter) {
    // The listener keeps a reference to counter, so callers read their own variable later; the
    // returned value is just the count at subscription time.
    engine::AnimatorListener listener;
    listener.onEnter = [&counter](const engine::AnimStateInfo& state) {
      counter += state.IsName("Hide") ? 1 : 0;
    };
    animator.Subscribe(std::move(listener));
    return counter;
  }

  engine::SceneObject* anchor = nullptr;
};

TEST_F(FloatingWidgetTest, InitStandsOnTheAnchorAndOnlyTrackingFollowsIt) {
  for (const bool tracking : {false, true}) {
    SCOPED_TRACE(tracking ? "tracking" : "not tracking");
    InGameTestMark* widget = Load<InGameTestMark>();
    ASSERT_NE(widget, nullptr);
    widget->TrackingPos = tracking;
    widget->Init(anchor->GetHandle());
    EXPECT_EQ(widget->Owner().Position(), anchor->Position());
    anchor->SetPosition({-2.0f, 1.0f, 0.0f});
    Frames(1);
    // In the pass without tracking the widget stays at (3, 4) while the anchor has gone to (-2,
    // 1), and the explicit UpdatePos below is what brings it over.
    EXPECT_EQ(widget->Owner().Position() == anchor->Position(), tracking);
    widget->UpdatePos();
    EXPECT_EQ(widget->Owner().Position(), anchor->Position());
  }
}

TEST_F(FloatingWidgetTest, WithoutAnAnimatorShowAndHideActAtOnce) {
  InGameTestMark* widget = Load<InGameTestMark>();
  ASSERT_NE(widget, nullptr);
  widget->Hide();
  EXPECT_FALSE(widget->Owner().ActiveSelf());
  EXPECT_TRUE(widget->isHide);
  widget->Show();
  EXPECT_TRUE(widget->Owner().ActiveSelf());
  EXPECT_FALSE(widget->isHide);
}

TEST_F(FloatingWidgetTest, TwoHidesPlayTheHideOnceAndItsEndSwitchesTheWidgetOff) {
  InGameTestFade* widget = Load<InGameTestFade>();
  ASSERT_NE(widget, nullptr);
  int hides = 0;
  CountHides(*widget->Ani.Get(), hides);
  widget->Hide();
  // No frame has passed since the first call, so this one must neither restart the fade nor enter
  // the state a second time.
  widget->Hide();
  Frames(1);
  EXPECT_EQ(hides, 1);
  EXPECT_TRUE(widget->Owner().ActiveSelf());  // still fading
  Seconds(0.5f);
  EXPECT_FALSE(widget->Owner().ActiveSelf());
  EXPECT_EQ(hides, 1);
}

TEST_F(FloatingWidgetTest, HideOnAnInactiveWidgetKeepsItOffUntilTheNextShow) {
  InGameTestFade* widget = Load<InGameTestFade>();
  ASSERT_NE(widget, nullptr);
  // Switched off directly, not through Hide, so isHide can only have been set by the call that
  // follows.
  widget->Owner().SetActive(false);
  widget->Hide();
  EXPECT_FALSE(widget->Owner().ActiveSelf());
  EXPECT_TRUE(widget->isHide);
  widget->Show();
  EXPECT_TRUE(widget->Owner().ActiveSelf());
  EXPECT_EQ(widget->Ani->CurrentStateName(), "Show");
}

TEST_F(FloatingWidgetTest, AShowDuringTheHideKeepsTheWidgetVisible) {
  InGameTestFade* widget = Load<InGameTestFade>();
  ASSERT_NE(widget, nullptr);
  widget->Hide();
  Frames(3);
  widget->Show();
  // Longer than the half second in which a hide runs out in the test above, so an end left over
  // from the interrupted hide would have switched the widget off by now.
  Seconds(1.0f);
  EXPECT_TRUE(widget->Owner().ActiveSelf());
  EXPECT_FALSE(widget->isHide);
}

TEST_F(FloatingWidgetTest, AWidgetWhoseActorIsDestroyedStopsAndIsHandedBackOnce) {
  for (const bool animated : {false, true}) {
    SCOPED_TRACE(animated ? "animated" : "plain");
    InGameFloatingUI* widget =
        animated ? static_cast<InGameFloatingUI*>(Load<InGameTestFade>()) : Load<InGameTestMark>();
    ASSERT_NE(widget, nullptr);
    engine::SceneObject& actor = runtime.CreateObject("Leaving");
    widget->TrackingPos = true;
    widget->Init(actor.GetHandle());
    int handedBack = 0;
    widget->OnFollowLost = [&handedBack](InGameFloatingUI&) { ++handedBack; };
    engine::Destroy(actor);
    // More than one frame, so a widget that reported the loss on each update would count above
    // one.
    Frames(3);
    EXPECT_EQ(handedBack, 1);
    EXPECT_FALSE(widget->Owner().ActiveSelf());
    EXPECT_EQ(widget->FollowTrans.Get(), nullptr);
    // Shown again for the next actor, it works as before.
    widget->Init(anchor->GetHandle());
    widget->Show();
    Frames(2);
    EXPECT_TRUE(widget->Owner().ActiveSelf());
    EXPECT_EQ(handedBack, 1);
  }
}

}  // namespace
