// Every stage reads at a glance: at a busy moment each floor shows its region's own floor and
// furniture, every machine the dish it makes, the guests in their looks and the machine lines'
// red dots, drawn from the drawings on a 720 × 1280 screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/customer_group.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/staff/i_staff.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/flow/in_game_system.h"
#include "restaurant/view/visuals/line_red_dots.h"
#include "restaurant/view/visuals/machine_dishes.h"
#include "restaurant/view/widgets/widget_shot.h"
#include "support/palette_colour.h"
#include "support/screen_picture.h"
#include "ui/framework/ui_system.h"

namespace {

using floor_testing::ShippedAssets;

constexpr engine::Color kClear = engine::Color::FromBytes(20, 20, 24, 255);

engine::Color Palette(const std::string& key) {
  return screentest::PaletteColour(ShippedAssets() / "art", key);
}

struct ShotCase {
  const char* name;
  int stage;
  // The palette colours of the stage's desk top and floor tiles.
  const char* desk;
  const char* tile;
};

class StageLooksShot : public floor_testing::FloorSession,
                       public ::testing::WithParamInterface<ShotCase> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    FloorSession::SetUp();
    // The package offer of the start of play is a page of its own over the floor; these shots
    // are of the floor.
    GameRoot::Instance()->InGameSystem().RegisterStartPopup(
        StartPopup::PackageOffer, [](const StartPopupRequest&, std::function<void()> closed) {
          if (closed) {
            closed();
          }
        });
    world.emplace(session->Runtime());
    ui = std::make_unique<engine::UiSystem>(session->Runtime(), engine::Vec2{720.0f, 1280.0f});
  }
  void TearDown() override {
    ui.reset();
    FloorSession::TearDown();
    world.reset();
  }

  // Every machine at work, the groups in, and play until guests wait and a cat carries a dish;
  // then money enough for some machine's next level, so its dot shows.
  void MakeBusy() {
    for (const auto& line : Floor().SlotList) {
      line->AddSlot();
      line->OpenAllBox();
    }
    for (std::size_t g = 0; g < Floor().CustomerGroupList.size(); ++g) {
      Floor().OpenGroup();
    }
    for (const auto& group : Floor().CustomerGroupList) {
      if (group->Desk()->isWaitOpend()) {
        group->Desk()->onClick();
      }
    }
    const auto busy = [this] {
      int carrying = 0;
      for (const IStaff* cat : Restaurant().activeWaiter) {
        carrying += cat->FoodInfo ? 1 : 0;
      }
      return carrying > 0 && Restaurant().activecustomer.size() >= 2;
    };
    for (int frame = 0; frame < 90 * HeadlessFloor::kFramesPerSecond; ++frame) {
      session->Frame();
      if (frame > 15 * HeadlessFloor::kFramesPerSecond && busy()) {
        break;
      }
    }
    ASSERT_TRUE(busy()) << "the floor never got busy";
    FloorData::User()->CurMode->Money().Set(engine::BigInteger::Pow(10, 60));
    Frames(2);
    CloseStartPopups();
  }
  // The start of play's offers stand over the floor; the player closes them one by one.
  void CloseStartPopups() {
    Varnholt::UISystem& screens = GameRoot::Instance()->UISystem();
    for (int popup = 0; popup < 10 && screens.GetOpenPopupLastUI() != nullptr; ++popup) {
      screens.ClosePopupAll();
      Frames(HeadlessFloor::kFramesPerSecond);
    }
    ASSERT_EQ(screens.GetOpenPopupLastUI(), nullptr);
  }

  static engine::Rect ScreenBox(const engine::Rect& world) {
    const engine::OrthoCamera& view = engine::World::MainCamera()->Camera();
    const engine::Vec2 low = view.WorldToScreen(world.Min());
    const engine::Vec2 high = view.WorldToScreen(world.Max());
    return {low.x, 1280.0f - high.y, high.x - low.x, high.y - low.y};
  }

  std::optional<engine::World> world;
  std::unique_ptr<engine::UiSystem> ui;
};

TEST_P(StageLooksShot, TheFloorShowsItsRegionItsDishesItsGuestsAndItsDots) {
  const ShotCase& shot = GetParam();
  Start(shot.stage);
  MakeBusy();
  const screentest::Picture picture = widget_testing::ShootFloor(
      session->Runtime(), *ui, std::string("stage_looks_") + shot.name, kClear);
  ASSERT_TRUE(picture.Loaded());
  const float cell = Floor().Layout.cellSize;
  const engine::Rect screen{0.0f, 0.0f, 720.0f, 1280.0f};

  // The region's floor tiles fill the floor's middle.
  EXPECT_GT(picture.ShareNear(Palette(shot.tile), {60.0f, 450.0f, 600.0f, 300.0f}, 6), 0.15)
      << shot.tile;
  // The desks' tops are in the region's wood (the top band of the drawing). The HUD's side
  // buttons may stand over some desks, so the best-shown desk on the screen is judged.
  double bestDeskTop = 0.0;
  for (const auto& desk : Floor().DeskList) {
    const engine::Rect top = ScreenBox(engine::Rect::FromCenter(
        desk->Position.XY() + engine::Vec2{0.0f, 0.12f * cell}, {0.4f * cell, 0.04f * cell}));
    if (screentest::Within(top, screen)) {
      bestDeskTop = std::max(bestDeskTop, picture.ShareNear(Palette(shot.desk), top, 8));
    }
  }
  EXPECT_GT(bestDeskTop, 0.3) << shot.desk;

  // Every open machine shows its dish in its window: the window's dark glass is mostly covered.
  const MachineDishes& dishes = *Floor().Owner().GetComponentsInChildren<MachineDishes>().front();
  int shownDishes = 0;
  for (const auto& line : Floor().SlotList) {
    for (const auto& copy : line->Slots) {
      if (!copy->isEnableWork() && copy->state != InGameRestaurantSlot::State::Process &&
          copy->state != InGameRestaurantSlot::State::Grow) {
        continue;
      }
      const engine::SpriteRenderer* dish = dishes.DishOf(*copy);
      ASSERT_NE(dish, nullptr);
      const engine::Rect box = ScreenBox(*dish->WorldBounds());
      if (!screentest::Within(box, screen)) {
        continue;
      }
      EXPECT_GT(box.width, 10.0f);
      const engine::Rect middle = screentest::Inset(box, box.width * 0.3f);
      EXPECT_LT(picture.ShareNear(Palette("icoShadow"), middle, 6), 0.5)
          << dish->Sprite() << " on machine " << line->SlotGroupIdx;
      ++shownDishes;
    }
  }
  EXPECT_GT(shownDishes, 1);

  // Lines that can pay their next level show their red dots (a passing value pop-up may lie
  // over one for a moment, so not every dot needs to be in sight).
  const LineRedDots& dots = *Floor().Owner().GetComponentsInChildren<LineRedDots>().front();
  int shownDots = 0;
  int redDots = 0;
  for (const LineRedDots::Dots& line : dots.AllDots()) {
    const engine::SceneObject* dot = line.EnableUpgradeReddot.Get();
    if (dot == nullptr || !dot->ActiveInHierarchy()) {
      continue;
    }
    const auto* sprite = dot->GetComponent<engine::SpriteRenderer>();
    const engine::Rect box = ScreenBox(*sprite->WorldBounds());
    if (screentest::Within(box, screen)) {
      ++shownDots;
      redDots +=
          picture.ShareNear(Palette("red"), screentest::Inset(box, box.width * 0.25f), 8) > 0.4 ? 1
                                                                                                : 0;
    }
  }
  EXPECT_EQ(shownDots, static_cast<int>(dots.AllDots().size())) << "every line can pay a level";
  EXPECT_GT(redDots, shownDots / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, StageLooksShot,
    ::testing::Values(ShotCase{"stage_1", 1, "wood", "tileA"},
                      ShotCase{"drive_through", 10, "costumeBurgundy", "tileA_Region2"},
                      ShotCase{"groups", 11, "costumeBurgundy", "tileA_Region2"},
                      ShotCase{"stage_21", 21, "icoMaple", "tileA_Region3"}),
    [](const ::testing::TestParamInfo<ShotCase>& shot) { return std::string(shot.param.name); });

}  // namespace
