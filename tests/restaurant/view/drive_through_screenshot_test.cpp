#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/project_utility_progress.h"
#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "engine/log/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/sdl_renderer.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/world.h"
#include "engine/scene/world_draw_pass.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/car_customer.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_front.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor/tip.h"
#include "restaurant/flow/in_game_system.h"
#include "support/palette_colour.h"
#include "support/quiet_start_of_play.h"
#include "support/screen_picture.h"

namespace {

using screentest::Picture;

constexpr int kDriveThruStage = 4;
constexpr float kStep = 1.0f / 60.0f;
constexpr engine::Color kClear = engine::Color::FromBytes(20, 20, 24, 255);

// A colour of the drawings' palette.
engine::Color Palette(const std::string& key) {
  return screentest::PaletteColour(game_root_testing::ShippedAssets() / "art", key);
}

// The game booted with a world, as a window run has it, on a drive-through stage.
class DriveThroughScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::SetLogLevel(spdlog::level::err);
    ASSERT_TRUE(boot.Boot());
    GameRoot& root = boot.Root();
    testing_support::CountStartOfPlayGreetingsAsGiven(root.UserData());
    static_cast<void>(root.StartRoutine(root.InGameSystem().CheatGoToGameStage(kDriveThruStage)));
    for (int frame = 0; frame < 600 && Floor() == nullptr; ++frame) {
      boot.Frame(kStep);
    }
    ASSERT_NE(Floor(), nullptr) << "the drive-through stage never came up";
  }
  void TearDown() override { engine::SetLogLevel(spdlog::level::info); }

  InGameRestaurant* Restaurant() {
    return boot.Root().InGameSystem().GetInGame<InGameRestaurant>();
  }
  InGameRestaurantStage* Floor() {
    InGameRestaurant* restaurant = Restaurant();
    InGameRestaurantStage* stage = restaurant == nullptr ? nullptr : restaurant->GetStage();
    return stage != nullptr && stage->IsSetUp() && stage->StageIdx == kDriveThruStage ? stage
                                                                                      : nullptr;
  }

  game_root_testing::RootBoot boot;
  engine::World world{boot.runtime};
};

TEST_F(DriveThroughScreenshot, ABusyDriveThroughShowsItsCarsQueuedOnTheLane) {
  InGameRestaurantStage& floor = *Floor();
  // Every machine working and every car the upgrades can bring, so the lane fills.
  for (const auto& line : floor.SlotList) {
    line->AddSlot();
    line->OpenAllBox();
  }
  ProjectUtility::SetAbilityReward(303, 0, 2);
  std::vector<const CarCustomer*> onLane;
  const auto lanePositions = [&] {
    onLane.clear();
    for (const ICustomer* guest : Restaurant()->activecustomer) {
      const auto* car = dynamic_cast<const CarCustomer*>(guest);
      // Standing still in the queue, not off the floor waiting to come in.
      if (car != nullptr && car->position.x < 50.0f &&
          (car->IsState(ICustomer::State::WaitOrder) ||
           car->IsState(ICustomer::State::ProcessOrder) ||
           car->IsState(ICustomer::State::WaitFood) || car->deltaTime >= car->TargetTime)) {
        onLane.push_back(car);
      }
    }
    return onLane.size();
  };
  for (int frame = 0; frame < 120 * 60 && lanePositions() < 3; ++frame) {
    boot.Frame(kStep);
  }
  ASSERT_GE(onLane.size(), 3u) << "the cars never queued";
  // The queue may run past the start's view: the view goes to it, as a player's drag would.
  if (engine::CameraComponent* start = engine::World::MainCamera();
      start != nullptr && start->PanZoom() != nullptr) {
    engine::Vec2 middle{};
    for (const CarCustomer* car : onLane) {
      middle = middle + car->position.XY() * (1.0f / static_cast<float>(onLane.size()));
    }
    start->PanZoom()->FocusImmediately(middle, start->Camera().OrthographicSize());
  }

  engine::SdlRendererOptions options;
  options.offscreen = true;
  options.artFolder = (game_root_testing::ShippedAssets() / "art").string();
  engine::RenderStatus status = engine::RenderStatus::Ok();
  auto renderer = engine::SdlRenderer::Create(options, status);
  ASSERT_TRUE(renderer != nullptr) << status.error();
  const engine::CameraComponent* camera = engine::World::MainCamera();
  ASSERT_NE(camera, nullptr) << "the floor brings its camera";
  engine::WorldDrawPass pass;
  engine::DrawList list;
  pass.Draw(boot.runtime, camera->Camera(), list);
  const std::string path = screentest::ShotPath("drive_through_stage");
  ASSERT_TRUE(renderer->RequestScreenshot(path).ok());
  renderer->BeginFrame(kClear);
  renderer->Submit(list);
  const engine::RenderStatus drawn = renderer->EndFrame();
  ASSERT_TRUE(drawn.ok()) << drawn.error();
  const Picture picture(path);
  ASSERT_TRUE(picture.Loaded()) << path;

  const engine::OrthoCamera& view = camera->Camera();
  const float pixelsPerUnit =
      static_cast<float>(picture.Height()) / (2.0f * view.OrthographicSize());
  const auto box = [&](engine::Vec3 centre, float w, float h) {
    const engine::Vec2 screen = view.WorldToScreen(centre.XY());
    const float y = static_cast<float>(picture.Height()) - screen.y;
    return engine::Rect{screen.x - w * pixelsPerUnit / 2.0f, y - h * pixelsPerUnit / 2.0f,
                        w * pixelsPerUnit, h * pixelsPerUnit};
  };
  // Each queued car is drawn where it stands, over the lane (the lane runs up and down, so a
  // car turned along it stands taller than wide): little of the asphalt shows through.
  const engine::Color asphalt = Palette("steelDark");
  for (const CarCustomer* car : onLane) {
    SCOPED_TRACE(car->name);
    const engine::Rect body = box(car->position, 0.5f, 1.0f);
    EXPECT_TRUE(body.x >= 0.0f && body.y >= 0.0f && body.XMax() <= picture.Width() &&
                body.YMax() <= picture.Height());
    EXPECT_LT(picture.ShareNear(asphalt, body, 8), 0.2) << car->CharacterAddress;
  }
  // The bare lane shows its asphalt: the cell at the car exit's corner, when no car is there.
  const InGameRestaurantFront& front = *floor.GetFront();
  bool carThere = false;
  for (const ICustomer* guest : Restaurant()->activecustomer) {
    carThere = carThere || engine::Vec3::Distance(guest->position, floor.CarExitTrans) < 1.5f;
  }
  if (!carThere) {
    EXPECT_GT(picture.ShareNear(asphalt, box(floor.CarExitTrans, 0.8f, 0.8f), 8), 0.5);
  }
  // The windows stand in the wall beside the two stops, their glass showing.
  for (const engine::Vec3 window : {front.Position, front.ValueEffectTrans}) {
    EXPECT_GT(picture.ShareNear(Palette("gemLight"), box(window, 0.8f, 0.8f), 8), 0.2);
  }
}

// The window's tip jar takes the player's tap as the desks' jars do, and pays its sum once.
TEST_F(DriveThroughScreenshot, TheWindowsTipJarIsCollectedByATapOnce) {
  InGameRestaurantFront& front = *Floor()->GetFront();
  ASSERT_NE(front.Tip, nullptr);
  Tip& jar = *front.Tip;
  EXPECT_FALSE(world.Colliders().Tap(jar.ValueTrans.XY())) << "an empty jar is hidden";
  front.AddTip(engine::BigInteger(75), true);
  EXPECT_TRUE(jar.IsActive());
  EXPECT_TRUE(jar.isCritical);
  boot.Frame(kStep);  // the view shows the jar after the step

  UserDataSystem& user = boot.Root().UserData();
  const engine::BigInteger before = user.CurMode->Money().Value();
  EXPECT_TRUE(world.Colliders().Tap(jar.ValueTrans.XY()));
  EXPECT_EQ(user.CurMode->Money().Value(), before + engine::BigInteger(75));
  EXPECT_FALSE(jar.IsActive());
  EXPECT_FALSE(jar.isCritical) << "collecting clears the critical look";
  boot.Frame(kStep);
  const engine::BigInteger after = user.CurMode->Money().Value();
  world.Colliders().Tap(jar.ValueTrans.XY());
  EXPECT_EQ(user.CurMode->Money().Value(), after) << "a second tap pays nothing";
}

}  // namespace
