#include "restaurant/view/camera/floor_camera.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "restaurant/floor/stage_layout.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/view/floor_view.h"
#include "ui/hud/hud_layout.h"

namespace {

using floor_testing::ShippedAssets;

std::vector<StageLayout> ShippedLayouts() {
  std::vector<StageLayout> layouts;
  for (const auto& entry : std::filesystem::directory_iterator(ShippedAssets() / "stages")) {
    if (entry.path().extension() != ".json") {
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    StageLayoutResult parsed = ParseStageLayout(text.str(), entry.path().filename().string());
    EXPECT_TRUE(parsed.layout.has_value()) << parsed.error;
    if (parsed.layout) {
      layouts.push_back(std::move(*parsed.layout));
    }
  }
  return layouts;
}

constexpr float kSlack = 1e-3f;

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.XMax() <= outer.XMax() + kSlack && inner.YMax() <= outer.YMax() + kSlack;
}

// The world part the band between the HUD's bars shows from a framing, on the reference screen.
engine::Rect BandOf(const FloorCamera::Framing& framing, bool eventPlay = false) {
  const float ppu = FloorCamera::PixelsPerUnit(framing);
  const float halfWidth = HudLayout::kReferenceWidth / 2.0f / ppu;
  const float low = framing.centre.y - framing.halfHeight + HudLayout::kBottomBand / ppu;
  const float high = framing.centre.y + framing.halfHeight - HudLayout::TopBand(eventPlay) / ppu;
  return engine::Rect::FromMinMax({framing.centre.x - halfWidth, low},
                                  {framing.centre.x + halfWidth, high});
}

engine::Rect StageBounds(const StageLayout& layout) {
  return engine::Rect::FromMinMax({layout.cameraMinX, layout.cameraMinY},
                                  {layout.cameraMaxX, layout.cameraMaxY});
}

// On every shipped floor the start shows a cat at least 56 pixels tall on a 720 × 1280 screen; a
// floor whose places fit at that size is framed whole between the HUD's bars, and a larger one
// starts on its kitchen and desks, the band inside the stage's bounds.
TEST(FloorCameraFraming, EveryFloorStartsWithCatsLargeEnoughAndItsKitchenInTheBand) {
  const std::vector<StageLayout> layouts = ShippedLayouts();
  ASSERT_GE(layouts.size(), 21u);
  int dragged = 0;
  for (const StageLayout& layout : layouts) {
    SCOPED_TRACE(layout.fileName);
    for (const bool eventPlay : {false, true}) {
      const FloorCamera::Framing framing = FloorCamera::FrameForPlay(layout, eventPlay);
      const float catPixels =
          FloorCamera::PixelsPerUnit(framing) * FloorCamera::kCatHeightCells * layout.cellSize;
      EXPECT_GE(catPixels, 56.0f);
      const engine::Rect band = BandOf(framing, eventPlay);
      const engine::Rect used = FloorView::UsedArea(layout);
      if (Inside(used, band)) {
        continue;
      }
      ++dragged;
      // Too large to show whole: along each axis the band stays on the stage, or the stage sits
      // in its middle where the band is the larger; and it holds the kitchen's middle.
      const engine::Rect stage = StageBounds(layout);
      if (band.width <= stage.width) {
        EXPECT_GE(band.x, stage.x - kSlack);
        EXPECT_LE(band.XMax(), stage.XMax() + kSlack);
      } else {
        EXPECT_NEAR(band.Center().x, stage.Center().x, kSlack);
      }
      if (band.height <= stage.height) {
        EXPECT_GE(band.y, stage.y - kSlack);
        EXPECT_LE(band.YMax(), stage.YMax() + kSlack);
      } else {
        EXPECT_NEAR(band.Center().y, stage.Center().y, kSlack);
      }
      // The kitchen and desks' middle, or their left part when they are wider than the band.
      const engine::Rect kitchen = FloorCamera::KitchenAndDesks(layout);
      const engine::Vec2 shown{
          kitchen.width > band.width ? kitchen.x + band.width / 2.0f : kitchen.Center().x,
          kitchen.Center().y};
      EXPECT_TRUE(band.ContainsWithEdges(shown)) << shown.x << "," << shown.y;
    }
  }
  // Some floors are larger than a phone shows at that size.
  EXPECT_GT(dragged, 0);
}

// The camera's allowed positions keep the band inside the bounds; an axis along which the band
// is larger than the bounds does not move.
TEST(FloorCameraFraming, PositionBoundsKeepTheBandOnTheStage) {
  const engine::Rect stage = engine::Rect::FromMinMax({-14.0f, -11.0f}, {14.0f, 11.0f});
  // 46 pixels a cell: the band is 650 / 46 cells tall, the screen 720 / 46 wide.
  const float halfHeight = 1280.0f / 46.0f / 2.0f;
  const engine::Rect allowed = FloorCamera::PositionBounds(stage, halfHeight, {0.0f, 0.0f});
  for (const engine::Vec2 corner :
       {allowed.Min(), allowed.Max(), engine::Vec2{allowed.x, allowed.YMax()},
        engine::Vec2{allowed.XMax(), allowed.y}}) {
    const engine::Rect band = BandOf({corner, halfHeight});
    EXPECT_TRUE(Inside(band, stage)) << corner.x << "," << corner.y;
    // At a corner the band touches the bounds on both axes.
    EXPECT_TRUE(std::abs(band.x - stage.x) < kSlack ||
                std::abs(band.XMax() - stage.XMax()) < kSlack);
    EXPECT_TRUE(std::abs(band.y - stage.y) < kSlack ||
                std::abs(band.YMax() - stage.YMax()) < kSlack);
  }
  // A narrow stage: the width shows whole, so x stays where the camera rests.
  const engine::Rect narrow = engine::Rect::FromMinMax({-5.0f, -11.0f}, {5.0f, 11.0f});
  const engine::Rect pinned = FloorCamera::PositionBounds(narrow, halfHeight, {0.7f, 0.0f});
  EXPECT_FLOAT_EQ(pinned.x, 0.7f);
  EXPECT_FLOAT_EQ(pinned.XMax(), 0.7f);
  EXPECT_LT(pinned.y, pinned.YMax());
}

}  // namespace
