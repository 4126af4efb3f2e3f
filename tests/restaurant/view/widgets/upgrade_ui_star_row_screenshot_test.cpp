#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/slider.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "restaurant/view/widgets/in_game_upgrade_ui.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "restaurant/view/widgets/widget_shot.h"
#include "support/screen_picture.h"

namespace {

constexpr engine::Color kCream = engine::Color::FromBytes(255, 244, 220);

using StarRowShot = widget_testing::ShotFloor;

// A late stage has every step level, so the panel shows its full row of five step stars next
// to the bar: each star must stay clear of the bar and of the star at the bar's start.
TEST_F(StarRowShot, AFullRowOfStepStarsStaysClearOfTheLevelBar) {
  constexpr int kLateStage = 11;
  Start(kLateStage);
  OpenFirstMachine();
  ASSERT_GE(Varnholt::StageMachineExtention::StepLevels().size(), 5u);
  InGameUpgradeUI& panel = ShownPanel(1);
  // Two steps reached: filled and empty stars side by side.
  Slot(1).IncreaseLevel(Varnholt::StageMachineExtention::StepLevels()[1]);
  Seconds(0.5f);
  const screentest::Picture picture = Shoot("widget_upgrade_star_row");
  ASSERT_TRUE(picture.Loaded());

  const auto rectOf = [this](const engine::Graphic& graphic) {
    const std::optional<engine::Rect> r = screentest::ScreenRectOf(*ui, graphic);
    EXPECT_TRUE(r.has_value());
    return r.value_or(engine::Rect{});
  };
  const engine::Rect body = rectOf(*panel.UIRectTrans->Owner().GetComponent<engine::Image>());
  const engine::Rect bar = rectOf(*panel.LevelProgress->Owner().GetComponent<engine::Image>());
  const engine::Rect barStart = rectOf(*panel.Stars[0]);
  const engine::Rect barEnd = rectOf(*panel.Stars[1]);
  EXPECT_TRUE(screentest::Within(barEnd, body));
  ASSERT_EQ(panel.StepStars.size(), 5u);
  for (std::size_t i = 0; i < panel.StepStars.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(panel.StepStars[i]->Owner().ActiveInHierarchy());
    const engine::Rect star = rectOf(*panel.StepStars[i]);
    EXPECT_TRUE(screentest::Within(star, body));
    EXPECT_TRUE(engine::Rect::Intersect(star, bar).IsEmpty());
    EXPECT_TRUE(engine::Rect::Intersect(star, barStart).IsEmpty());
    // Drawn, not lost under the panel's face.
    EXPECT_GT(picture.CountInk(star, kCream), 20);
  }
}

}  // namespace
