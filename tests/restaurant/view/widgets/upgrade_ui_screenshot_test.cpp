#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/sdl_renderer.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/world.h"
#include "engine/scene/world_draw_pass.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "restaurant/view/widgets/in_game_upgrade_ui.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "restaurant/view/widgets/widget_shot.h"
#include "support/screen_picture.h"
#include "ui/framework/components/button_pressed.h"

namespace {

constexpr engine::Color kClear = widget_testing::kShotClear;
constexpr engine::Color kCream = engine::Color::FromBytes(255, 244, 220);
constexpr engine::Color kWood = engine::Color::FromBytes(183, 123, 75);

// Stage 1 as the window draws it: the floor through its camera, the widgets and the HUD over it.
using UpgradeShot = widget_testing::ShotFloor;

TEST_F(UpgradeShot, TheMachinePanelOpenOverStageOneShowsItsTextsOnAPanel) {
  Start(1);
  OpenFirstMachine();
  Seconds(20);  // guests in, cats at work
  InGameUpgradeUI& panel = ShownPanel(1);
  SetMoney(panel.UpgradePrice * engine::BigInteger(3));
  Seconds(0.5f);  // the pop-in has ended
  const screentest::Picture picture = Shoot("widget_upgrade_stage_1");
  ASSERT_TRUE(picture.Loaded());

  const auto rectOf = [this](const engine::Graphic& graphic) {
    const std::optional<engine::Rect> r = screentest::ScreenRectOf(*ui, graphic);
    EXPECT_TRUE(r.has_value());
    return r.value_or(engine::Rect{});
  };
  const engine::Rect body = rectOf(*panel.UIRectTrans->Owner().GetComponent<engine::Image>());
  const engine::Rect screen{0.0f, 0.0f, 720.0f, 1280.0f};
  EXPECT_TRUE(screentest::Within(body, screen));
  // Big enough to read and tap, small enough to leave the floor in view.
  EXPECT_GT(body.width, 250.0f);
  EXPECT_LT(body.width, 480.0f);
  // It hangs under its machine, pointing up at it.
  const engine::Vec2 machine = ui->WorldToScreen(Widgets().LineAnchor(1)->Position());
  EXPECT_GT(body.y, 1280.0f - machine.y);

  const engine::Rect face =
      rectOf(*panel.UIRectTrans->Owner().FindChild("Face")->GetComponent<engine::Image>());
  EXPECT_GT(picture.ShareNear(kCream, face), 0.4);
  EXPECT_GT(picture.CountInk(rectOf(*panel.NameText), kWood), 40);
  EXPECT_GT(picture.CountInk(rectOf(*panel.ObjectValueText), kCream), 40);
  EXPECT_GT(picture.CountInk(rectOf(*panel.ProductionTimeText), kCream), 40);
  const engine::Rect price = rectOf(*panel.UpgradeText);
  EXPECT_TRUE(screentest::Within(price, body));
  EXPECT_GT(picture.CountInk(price, kClear), 40);
  EXPECT_FALSE(panel.UpgradeText->String().empty());
  EXPECT_TRUE(panel.UpgradeBtn->Interactable());
}

}  // namespace
