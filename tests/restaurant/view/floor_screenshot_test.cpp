#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/core/scene_object.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"
#include "playerdata/records/shop_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/customer_group.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/staff/i_staff.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/view/visuals/floor_actor_models.h"
#include "restaurant/view/widgets/widget_shot.h"
#include "support/palette_colour.h"
#include "support/screen_picture.h"

namespace {

using floor_testing::ShippedAssets;

constexpr engine::Color kClear = engine::Color::FromBytes(20, 20, 24, 255);

// A colour of the drawings' palette.
engine::Color Palette(const std::string& key) {
  return screentest::PaletteColour(ShippedAssets() / "art", key);
}

struct ShotCase {
  const char* name;
  int stage;
};

// A floor of each kind at a busy moment, drawn from the drawings with its widgets, as the window
// shows it on a 720 × 1280 phone screen.
class FloorShot : public floor_testing::FloorSession,
                  public ::testing::WithParamInterface<ShotCase> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    FloorSession::SetUp();
    world.emplace(session->Runtime());
    ui = std::make_unique<engine::UiSystem>(session->Runtime(), engine::Vec2{720.0f, 1280.0f});
  }
  void TearDown() override {
    ui.reset();
    FloorSession::TearDown();
    world.reset();
  }

  // Every machine at work and every group desk opened, then play until a cat carries a dish
  // while several guests wait.
  void MakeBusy() {
    for (const auto& line : Floor().SlotList) {
      line->AddSlot();
      line->OpenAllBox();
    }
    for (const auto& group : Floor().CustomerGroupList) {
      static_cast<void>(group);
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
      return carrying > 0 && Restaurant().activecustomer.size() >= 3;
    };
    for (int frame = 0; frame < 90 * HeadlessFloor::kFramesPerSecond; ++frame) {
      session->Frame();
      if (frame > 20 * HeadlessFloor::kFramesPerSecond && busy()) {
        break;
      }
    }
    ASSERT_TRUE(busy()) << "the floor never got busy";
  }

  screentest::Picture Shoot(const std::string& name) {
    return widget_testing::ShootFloor(session->Runtime(), *ui, name, kClear);
  }

  // A world rectangle as a box of the picture (y down).
  static engine::Rect ScreenBox(const engine::Rect& world) {
    const engine::OrthoCamera& view = engine::World::MainCamera()->Camera();
    const engine::Vec2 low = view.WorldToScreen(world.Min());
    const engine::Vec2 high = view.WorldToScreen(world.Max());
    return {low.x, 1280.0f - high.y, high.x - low.x, high.y - low.y};
  }

  // The share of a box that shows bare floor tiles.
  static double BareFloor(const screentest::Picture& picture, const engine::Rect& box) {
    return picture.ShareNear(Palette("tileA"), box, 6) +
           picture.ShareNear(Palette("tileB"), box, 6);
  }

  std::optional<engine::World> world;
  std::unique_ptr<engine::UiSystem> ui;
};

TEST_P(FloorShot, CatsGuestsAndCarriedDishesAreDrawnWhereTheyStand) {
  Start(GetParam().stage);
  MakeBusy();
  const screentest::Picture picture = Shoot(std::string("floor_busy_") + GetParam().name);
  ASSERT_TRUE(picture.Loaded());
  const engine::Rect screen{0.0f, 0.0f, 720.0f, 1280.0f};
  // Not a blank screen: the floor's tiles fill the middle of it.
  EXPECT_GT(BareFloor(picture, {60.0f, 400.0f, 600.0f, 400.0f}), 0.3);

  const auto& models = *Floor().Owner().GetComponentsInChildren<FloorActorModels>(true).front();
  int dishes = 0;
  int inView = 0;
  for (const IStaff* cat : Restaurant().activeWaiter) {
    SCOPED_TRACE(cat->name);
    const FloorActorModels::Model* model = models.ModelOf(*cat);
    ASSERT_NE(model, nullptr);
    if (!model->root->ActiveInHierarchy()) {
      continue;
    }
    const auto body = model->root->GetComponent<engine::SpriteRenderer>()->WorldBounds();
    ASSERT_TRUE(body.has_value());
    const engine::Rect box = ScreenBox(*body);
    // A larger floor shows part of itself at a time; the rest is a drag away.
    if (!screentest::Within(box, screen)) {
      continue;
    }
    ++inView;
    // Big enough to read at a glance on a phone, and drawn: little bare floor at its middle.
    EXPECT_GE(box.height, 56.0f);
    EXPECT_LT(BareFloor(picture, screentest::Inset(box, box.width * 0.3f)), 0.5);
    if (cat->FoodInfo) {
      const auto held = model->food->WorldBounds();
      ASSERT_TRUE(held.has_value());
      const engine::Rect dish = ScreenBox(*held);
      EXPECT_GT(dish.width, 12.0f);
      EXPECT_LT(BareFloor(picture, screentest::Inset(dish, dish.width * 0.25f)), 0.5)
          << "the dish " << model->food->Sprite() << " is drawn in the cat's paw";
      ++dishes;
    }
  }
  EXPECT_GE(inView, 1) << "the start's view shows a cat at work";
  EXPECT_GT(dishes, 0);
  int guests = 0;
  for (const ICustomer* guest : Restaurant().activecustomer) {
    const bool seated =
        guest->IsState(ICustomer::State::WaitOrder) || guest->IsState(ICustomer::State::WaitFood);
    if (!seated || guest->CustomerType == ICustomer::Type::Car) {
      continue;
    }
    // The guest's middle, half a cell above where it stands.
    const engine::Rect at = ScreenBox(
        engine::Rect::FromCenter(guest->position.XY() + engine::Vec2{0.0f, 0.3f}, {0.12f, 0.12f}));
    if (!screentest::Within(at, screen)) {
      continue;
    }
    EXPECT_LT(BareFloor(picture, at), 0.5) << guest->name;
    ++guests;
  }
  EXPECT_GT(guests + static_cast<int>(Floor().GetFront() != nullptr), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FloorShot,
                         ::testing::Values(ShotCase{"stage_1", 1}, ShotCase{"groups", 3},
                                           ShotCase{"drive_through", 4}),
                         [](const ::testing::TestParamInfo<ShotCase>& shot) {
                           return std::string(shot.param.name);
                         });

}  // namespace
