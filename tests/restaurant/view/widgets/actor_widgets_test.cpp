/*
 * Loads single floating widgets on a running floor, drives them through their own setters and
 * checks what their images, texts and sliders hold. The fixture's Load fetches a widget through
 * the UI system and runs two frames before handing it over. Tests that depend on time then advance
 * the floor by frames or seconds between a setter and its check.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/core/scene_object.h"
#include "engine/scene/animator_component.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/text.h"
#include "restaurant/view/widgets/in_game_item_value.h"
#include "restaurant/view/widgets/in_game_order_ui.h"
#include "restaurant/view/widgets/in_game_progress.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "systems/event_system.h"
#include "ui/framework/ui_system.h"

namespace {

class ActorWidgets : public widget_testing::WidgetFloor {
 protected:
  template <class T>
  T& Load() {
    T* got = nullptr;
    // The callback writes through a reference to got, so the frames below run while that local is
    // still alive.
    GameRoot::Instance()->UISystem().LoadFloatingUI<T>([&got](T* widget) { got = widget; });
    Frames(2);
    EXPECT_NE(got, nullptr);
    return *got;
  }
};

// The bubble loads inactive, so the first zero must leave it untouched, while the zero after a
// count of 1 must hide it. The check after that last zero waits a second, leaving time for a hide
// that runs over several frames.
TEST_F(ActorWidgets, TheOrderBubbleShowsWhileACountIsLeft) {
  Start(1);
  InGameOrderUI& bubble = Load<InGameOrderUI>();
  ASSERT_FALSE(bubble.Owner().ActiveSelf());
  bubble.SetCount(0);
  EXPECT_FALSE(bubble.Owner().ActiveSelf());
  EXPECT_FALSE(bubble.isHide);  // no hide ran on the hidden bubble
  bubble.SetCount(2);
  EXPECT_TRUE(bubble.Owner().ActiveSelf());
  EXPECT_EQ(bubble.OrderCount->String(), "2");
  bubble.SetCount(1);
  EXPECT_TRUE(bubble.Owner().ActiveSelf());
  EXPECT_EQ(bubble.OrderCount->String(), "1");
  bubble.SetCount(0);
  Seconds(1);
  EXPECT_FALSE(bubble.Owner().ActiveSelf());
}

TEST_F(ActorWidgets, TheOrderBubbleMirrorsForItsPlaceAroundTheOwner) {
  Start(1);
  InGameOrderUI& bubble = Load<InGameOrderUI>();
  // The two columns go together: a 180 turn about x pairs with a y scale of -1, and a 180 turn
  // about y with an x scale of -1. Index -1 gives the same unturned bubble as 3.
  const struct {
    int index;
    engine::Vec2 rotation;
    engine::Vec2 scale;
  } cases[] = {
      {0, {180.0f, 0.0f}, {1.0f, -1.0f}}, {1, {180.0f, 180.0f}, {-1.0f, -1.0f}},
      {2, {0.0f, 180.0f}, {-1.0f, 1.0f}}, {3, {0.0f, 0.0f}, {1.0f, 1.0f}},
      {-1, {0.0f, 0.0f}, {1.0f, 1.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    bubble.SetDir(c.index);
    EXPECT_EQ(bubble.BGRotation, c.rotation);
    const engine::Vec3 scale = bubble.BGTrans->LocalScale();
    EXPECT_EQ(engine::Vec2(scale.x, scale.y), c.scale);
  }
}

// No frame runs between SetOrderItem and the checks, so the index and all three sprites must be
// set within the call.
TEST_F(ActorWidgets, TheOrderBubbleShowsTheDishOfItsMachine) {
  Start(1);
  InGameOrderUI& bubble = Load<InGameOrderUI>();
  bubble.SetOrderItem(2);
  EXPECT_EQ(bubble.ItemSlotIdx.Value(), 2);
  EXPECT_EQ(bubble.OrderItem->Sprite(), "Menu_Icon_2");
  EXPECT_EQ(bubble.Bg->Sprite(), "Food_Frame_Order");
  EXPECT_EQ(bubble.CountBg->Sprite(), "Food_Frame_S0_R23");
}

TEST_F(ActorWidgets, AValuePopUpRisesOnceAndASecondOneRestartsIt) {
  Start(1);
  InGameItemValue& value = Load<InGameItemValue>();
  value.PopUp("+12", true);
  // Kept now because the second pop-up recolours the same text.
  const engine::Color critical = value.MoneyText->Color();
  EXPECT_TRUE(value.Owner().ActiveSelf());
  // "Hide" is the state that plays while the value is on show, so its name does not mean the
  // widget is gone.
  EXPECT_EQ(value.Ani->CurrentStateName(), "Hide");
  Seconds(0.3f);
  value.PopUp("+7", false);
  EXPECT_EQ(value.MoneyText->String(), "+7");
  EXPECT_NE(value.MoneyText->Color(), critical);  // a normal sale is white again
  EXPECT_EQ(value.Ani->CurrentStateName(), "Hide");
  // Now 1.1 s after the first pop-up but 0.8 s after the second. The next wait brings the second
  // to 1.3 s, by when it must be gone.
  Seconds(0.8f);
  EXPECT_TRUE(value.Owner().ActiveSelf());  // restarted, so still rising
  Seconds(0.5f);
  EXPECT_FALSE(value.Owner().ActiveSelf());
}

TEST_F(ActorWidgets, ThePartTimeBarRunsOutAndNeverReadsGarbage) {
  Start(1);
  InGameRapidProgress& bar = Load<InGameRapidProgress>();
  bar.Owner().SetActive(true);
  Varnholt::EventSystem& events = GameRoot::Instance()->EventSystem();
  const engine::DateTime now = TimeSystem::GetCurTime();
  // The bar shows the time left over the active time: 300 / 600 = 0.5. An end already past gives 0
  // instead of a negative value, and an active time of 0 gives 0 instead of a division by zero.
  const struct {
    const char* name;
    int activeTime;
    std::int64_t endInSeconds;
    float shown;
  } cases[] = {
      {"half the time left", 600, 300, 0.5f},
      {"time is up", 600, -10, 0.0f},
      {"no active time in the data", 0, 300, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.event_rapidcat_ad_activetime = c.activeTime;
    bar.SetEndTime(now.AddTicks(c.endInSeconds * engine::DateTime::kTicksPerSecond));
    Frames(1);
    // The tolerance of 0.01 is 6 s of a 600 s bar, room for the time that passes after now was
    // read.
    EXPECT_NEAR(bar.progress->Value(), c.shown, 0.01f);
  }
  // Without an end time the bar keeps what it showed.
  events.event_rapidcat_ad_activetime = 600;
  // Brings the bar back to about 0.5, since the last case left it at 0 and a kept value could not
  // be told from a cleared one.
  bar.SetEndTime(now.AddTicks(300 * engine::DateTime::kTicksPerSecond));
  Frames(1);
  const float last = bar.progress->Value();
  bar.SetEndTime(engine::DateTime());
  // A bar still counting would lose about 2 / 600 = 0.003 here, enough for the exact comparison to
  // notice.
  Seconds(2);
  EXPECT_FLOAT_EQ(bar.progress->Value(), last);
}

}  // namespace
