// The player's view of a large floor in the window: cats drawn large enough to see on a phone,
// the view dragged by the finger and held within the stage's bounds, taps still reaching the
// floor after a drag, and the floor's widgets as large beside the cats as on the first stage.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/window_input.h"
#include "engine/core/scene_object.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/widgets/image.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor/staff/i_staff.h"
#include "restaurant/view/camera/floor_camera.h"
#include "restaurant/view/visuals/floor_actor_models.h"
#include "restaurant/view/widgets/in_game_open_slot.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "restaurant/view/widgets/widget_shot.h"
#include "support/screen_picture.h"
#include "ui/hud/hud_layout.h"

namespace app {
namespace {

constexpr int kLargestStage = 21;
constexpr float kSlack = 1e-3f;

class FloorCameraInTheWindow : public widget_testing::WidgetFloor,
                               public window_testing::WindowInput {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WidgetFloor::SetUp();
    AttachInput(*session);
  }
  void TearDown() override {
    DetachInput();
    WidgetFloor::TearDown();
  }
  const engine::CameraComponent& Camera() { return *engine::World::MainCamera(); }
  float PixelsPerUnit() { return kWindowHeight / (2.0f * Camera().Camera().OrthographicSize()); }
  engine::Vec2 CameraAt() { return Camera().Camera().Position().XY(); }
  // The world part between the HUD's bars.
  engine::Rect Band() {
    const float ppu = PixelsPerUnit();
    const engine::Vec2 c = CameraAt();
    const float halfWidth = kWindowWidth / 2.0f / ppu;
    const float halfHeight = kWindowHeight / 2.0f / ppu;
    return engine::Rect::FromMinMax(
        {c.x - halfWidth, c.y - halfHeight + HudLayout::kBottomBand / ppu},
        {c.x + halfWidth, c.y + halfHeight - HudLayout::kTopBand / ppu});
  }
  engine::Rect StageBounds() {
    const StageLayout& layout = Floor().Layout;
    return engine::Rect::FromMinMax({layout.cameraMinX, layout.cameraMinY},
                                    {layout.cameraMaxX, layout.cameraMaxY});
  }
  // The band stays on the stage along each axis it is smaller than the stage.
  void ExpectBandOnTheStage() {
    const engine::Rect band = Band();
    const engine::Rect stage = StageBounds();
    if (band.width <= stage.width) {
      EXPECT_GE(band.x, stage.x - kSlack);
      EXPECT_LE(band.XMax(), stage.XMax() + kSlack);
    }
    if (band.height <= stage.height) {
      EXPECT_GE(band.y, stage.y - kSlack);
      EXPECT_LE(band.YMax(), stage.YMax() + kSlack);
    }
  }
  // The tallest a cat's body is drawn, in window pixels.
  float TallestCatPixels() {
    const auto& models = *Floor().Owner().GetComponentsInChildren<FloorActorModels>(true).front();
    float tallest = 0.0f;
    for (const IStaff* cat : Restaurant().activeWaiter) {
      const FloorActorModels::Model* model = models.ModelOf(*cat);
      if (model == nullptr || !model->root->ActiveInHierarchy()) {
        continue;
      }
      const auto body = model->root->GetComponent<engine::SpriteRenderer>()->WorldBounds();
      if (body) {
        tallest = std::max(tallest, body->height * PixelsPerUnit());
      }
    }
    return tallest;
  }
  // The install panel over machine 1, opened by a tap on its line, and its width in cells.
  std::optional<float> InstallPanelCells() {
    InGameRestaurantSlotGroup& line = *Floor().GetSlotGroup(0);
    Click(OnFloor(line.Slots.front()->Position));
    Seconds(0.5f);
    InGameOpenSlot* panel = Widgets().OpenSlot();
    if (panel == nullptr || !panel->Owner().ActiveSelf()) {
      return std::nullopt;
    }
    ui->SetWorldView(engine::World::MainCamera());
    const auto rect =
        screentest::ScreenRectOf(*ui, *panel->OpenBtn->Owner().GetComponent<engine::Image>());
    if (!rect) {
      return std::nullopt;
    }
    return rect->width / PixelsPerUnit();
  }
};

TEST_F(FloorCameraInTheWindow, TheLargestFloorShowsItsCatsLargeAndIsDraggedWithinItsBounds) {
  Start(kLargestStage);
  Seconds(1.0f);
  EXPECT_GE(TallestCatPixels(), 56.0f) << "a cat on the largest floor, in pixels";
  ExpectBandOnTheStage();

  // A drag moves the view with the finger: the floor point under it stays under it.
  const engine::Vec2 before = CameraAt();
  const float ppu = PixelsPerUnit();
  Drag({500.0f, 640.0f}, {300.0f, 640.0f});
  EXPECT_NEAR(CameraAt().x - before.x, 200.0f / ppu, 0.05f) << "dragged left, the view went right";
  EXPECT_NEAR(CameraAt().y, before.y, kSlack);
  ExpectBandOnTheStage();

  // Far past every edge: the view stops at the stage's bounds.
  const engine::Vec2 pulls[] = {{600.0f, 0.0f}, {-600.0f, 0.0f}, {0.0f, 600.0f}, {0.0f, -600.0f}};
  for (const engine::Vec2 pull : pulls) {
    SCOPED_TRACE(testing::Message() << pull.x << "," << pull.y);
    for (int i = 0; i < 4; ++i) {
      Drag({360.0f - pull.x / 2.0f, 640.0f - pull.y / 2.0f},
           {360.0f + pull.x / 2.0f, 640.0f + pull.y / 2.0f});
    }
    ExpectBandOnTheStage();
    const engine::Rect band = Band();
    const engine::Rect stage = StageBounds();
    // At the edge it was pulled away from (the finger moves right: the view's left edge).
    if (pull.x > 0.0f) {
      EXPECT_NEAR(band.x, stage.x, 0.01f);
    } else if (pull.x < 0.0f) {
      EXPECT_NEAR(band.XMax(), stage.XMax(), 0.01f);
    } else if (pull.y > 0.0f) {
      // Window y runs down: a finger moving down shows the floor above.
      EXPECT_NEAR(band.YMax(), stage.YMax(), 0.01f);
    } else {
      EXPECT_NEAR(band.y, stage.y, 0.01f);
    }
    EXPECT_GE(TallestCatPixels(), 56.0f);
  }

  // After the drags a tap still reaches the floor: machine 1's line opens its install panel.
  InGameRestaurantSlotGroup& line = *Floor().GetSlotGroup(0);
  const engine::Vec3 machine = line.Slots.front()->Position;
  const engine::Vec2 at = OnFloor(machine);
  if (at.x < 20.0f || at.x > 700.0f || at.y < 320.0f || at.y > 940.0f) {
    // Bring it into view first, as a player would.
    const engine::Vec2 middle{360.0f, 640.0f};
    Drag(at.x < 20.0f || at.x > 700.0f ? engine::Vec2{at.x < 20.0f ? 100.0f : 620.0f, 640.0f}
                                       : middle,
         middle + engine::Vec2{at.x < 20.0f ? 400.0f : (at.x > 700.0f ? -400.0f : 0.0f),
                               at.y < 320.0f ? 400.0f : (at.y > 940.0f ? -400.0f : 0.0f)});
  }
  Click(OnFloor(machine));
  Seconds(0.5f);
  ASSERT_NE(Widgets().OpenSlot(), nullptr);
  EXPECT_TRUE(Widgets().OpenSlot()->Owner().ActiveSelf()) << "the tap after a drag did nothing";
}

// The floor's widgets grow and shrink with the world: the install panel is as many cells wide on
// the largest floor, shown larger, as on the first one.
TEST_F(FloorCameraInTheWindow, TheFloorsWidgetsKeepTheirSizeBesideTheFloor) {
  Start(1);
  Seconds(1.0f);
  const std::optional<float> first = InstallPanelCells();
  ASSERT_TRUE(first.has_value());
  const float firstPpu = PixelsPerUnit();
  Start(kLargestStage);
  Seconds(1.0f);
  const float largestPpu = PixelsPerUnit();
  const std::optional<float> largest = InstallPanelCells();
  ASSERT_TRUE(largest.has_value());
  EXPECT_NEAR(*largest, *first, 0.02f * *first)
      << "cells wide at " << firstPpu << " and " << largestPpu << " pixels a cell";
}

// The first stage and a wide one as the window starts them after a little play: the first framed
// whole, the wide one on its kitchen and desks, cats large on both.
TEST_F(FloorCameraInTheWindow, TheFirstAndAWideStageStartAsAPlayerSeesThem) {
  for (const int stage : {1, 7}) {
    SCOPED_TRACE(stage);
    Start(stage);
    OpenFirstMachine();
    Seconds(20.0f);
    const screentest::Picture shot = widget_testing::ShootFloor(
        session->Runtime(), *ui, "camera_stage_" + std::to_string(stage));
    ASSERT_TRUE(shot.Loaded());
    EXPECT_GE(TallestCatPixels(), 56.0f);
    // The kitchen's first machine and the first desk are both in the window.
    for (const engine::Vec3 place :
         {Floor().GetSlotGroup(0)->Slots.front()->Position, Floor().DeskList.front()->Position}) {
      const engine::Vec2 at = OnFloor(place);
      EXPECT_TRUE(at.x > 0.0f && at.x < kWindowWidth && at.y > 0.0f && at.y < kWindowHeight)
          << at.x << "," << at.y;
    }
  }
}

}  // namespace
}  // namespace app
