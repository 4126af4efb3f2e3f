#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/root/game_root.h"
#include "engine/device/test_files.h"
#include "engine/log/log.h"
#include "engine/render/placeholder_style.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_renderer.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/world.h"
#include "engine/scene/world_draw_pass.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/customer_group.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/tip.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/flow/scripted_player.h"
#include "restaurant/view/camera/floor_camera.h"
#include "support/quiet_start_of_play.h"
#include "support/screen_picture.h"

namespace {

using floor_testing::ShippedAssets;

constexpr int kGroupStage = 3;
constexpr int kFramesPerSecond = 60;
constexpr engine::Color kClear = engine::Color::FromBytes(20, 20, 24, 255);

// The group-desk stage at a busy moment, as the window draws it: one vehicle parked by its desk
// with its guests dropped, the other on its way in, and a tip jar with money in it.
TEST(FloorGroupsScreenshot, VehiclesRidersAndTipJarsAreDrawnWhereTheyAre) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::SetLogLevel(spdlog::level::err);
  engine::testing::TempFolder data;
  HeadlessFloor session(ShippedAssets(), data.Path(), 1);
  // A world, as the window has: the floor builds its view into it.
  engine::World world(session.Runtime());
  ASSERT_TRUE(session.Boot());
  testing_support::CountStartOfPlayGreetingsAsGiven(GameRoot::Instance()->UserData());
  ASSERT_TRUE(session.StartStage(kGroupStage));
  InGameRestaurant& restaurant = *session.Restaurant();
  InGameRestaurantStage& stage = *restaurant.GetStage();
  ASSERT_EQ(stage.CustomerGroupList.size(), 2u);
  CustomerGroup& parked = *stage.CustomerGroupList[0];
  CustomerGroup& coming = *stage.CustomerGroupList[1];
  stage.OpenGroup();
  parked.Desk()->onClick();
  ScriptedPlayer player;
  for (int s = 0; s < 60 && parked.AniState() != "Idle"; ++s) {
    session.PlaySeconds(1, player);
  }
  ASSERT_EQ(parked.AniState(), "Idle") << "the first vehicle has dropped its guests";
  stage.OpenGroup();
  coming.Desk()->onClick();
  for (int f = 0; f < kFramesPerSecond; ++f) {
    session.Frame();
  }
  ASSERT_EQ(coming.state, CustomerGroup::State::Enter);
  // The picture shows the whole grid, the vehicles' road in from its edge included (the
  // window's own camera frames only the places the floor uses).
  engine::CameraComponent* wholeGrid = engine::World::MainCamera();
  ASSERT_NE(wholeGrid, nullptr);
  const engine::Vec2 grid = stage.Layout.GridWorldSize();
  const float aspect = static_cast<float>(engine::kDefaultScreenSize.width) /
                       static_cast<float>(engine::kDefaultScreenSize.height);
  // Past the player's zoom and bounds: the floor's own camera control stands aside.
  wholeGrid->Owner().GetComponent<FloorCamera>()->SetEnabled(false);
  wholeGrid->Owner().SetPosition({0.0f, 0.0f, wholeGrid->Owner().Position().z});
  wholeGrid->Camera().SetOrthographicSize(std::max(grid.y / 2.0f, grid.x / 2.0f / aspect) +
                                          stage.Layout.cellSize);
  Tip& jar = *stage.DeskList.front()->tips.front();
  jar.AddPrice(engine::BigInteger(120), true);
  session.Frame();

  engine::SdlRendererOptions options;
  options.offscreen = true;
  options.size = {engine::kDefaultScreenSize.width, engine::kDefaultScreenSize.height};
  engine::RenderStatus status = engine::RenderStatus::Ok();
  auto renderer = engine::SdlRenderer::Create(options, status);
  ASSERT_TRUE(renderer) << status.error();
  engine::CameraComponent* camera = engine::World::MainCamera();
  ASSERT_NE(camera, nullptr);
  engine::WorldDrawPass pass;
  engine::DrawList list;
  pass.Draw(session.Runtime(), camera->Camera(), list);
  const std::string path = screentest::ShotPath("floor_group_desks");
  ASSERT_TRUE(renderer->RequestScreenshot(path).ok());
  renderer->BeginFrame(kClear);
  renderer->Submit(list);
  ASSERT_TRUE(renderer->EndFrame().ok());
  const screentest::Picture picture(path);
  ASSERT_TRUE(picture.Loaded()) << path;
  engine::SetLogLevel(spdlog::level::info);

  const float cell = stage.Layout.cellSize;
  const int height = picture.Height();
  // A box of the picture (y down) around a world point.
  const auto box = [&](engine::Vec3 at, float halfWidth, float halfHeight) {
    const engine::Vec2 low = camera->Camera().WorldToScreen({at.x - halfWidth, at.y - halfHeight});
    const engine::Vec2 high = camera->Camera().WorldToScreen({at.x + halfWidth, at.y + halfHeight});
    return engine::Rect{low.x, static_cast<float>(height) - high.y, high.x - low.x, high.y - low.y};
  };
  const engine::Color vehicle = engine::PlaceholderColor("Group_Vehicle");
  // Each vehicle's body between its seats, clear of the riders and the label.
  const auto body = [&](const CustomerGroup& group) {
    return box(group.position + engine::Vec3{-0.3f * cell, 0.5f * cell, 0.0f}, 0.03f * cell,
               0.1f * cell);
  };
  EXPECT_TRUE(screentest::Shows(picture, body(parked), vehicle, 0.9, 0.0f));
  EXPECT_TRUE(screentest::Shows(picture, body(coming), vehicle, 0.9, 0.0f));
  // The coming vehicle still carries its guests; the parked one has dropped them.
  const engine::Color rider = engine::PlaceholderColor("Customer");
  const auto seat = [&](const CustomerGroup& group, int s) {
    return box(group.GetCustomerTrans(s) + engine::Vec3{-0.15f * cell, -0.25f * cell, 0.0f},
               0.06f * cell, 0.06f * cell);
  };
  if (!coming.Customers.empty()) {
    EXPECT_TRUE(screentest::Shows(picture, seat(coming, 0), rider, 0.9, 0.0f));
  }
  EXPECT_FALSE(screentest::Shows(picture, seat(parked, 0), rider, 0.5, 0.0f));
  // The critical jar over the first desk.
  const engine::Color critical = engine::PlaceholderColor("Tip_Critical");
  EXPECT_TRUE(screentest::Shows(picture,
                                box(jar.ValueTrans + engine::Vec3{0.18f * cell, -0.18f * cell, 0},
                                    0.04f * cell, 0.04f * cell),
                                critical, 0.9, 0.0f));

  // The player's tap on the jar collects it, once.
  const engine::BigInteger before = GameRoot::Instance()->UserData().CurMode->Money().Value();
  EXPECT_TRUE(world.Colliders().Tap(jar.ValueTrans.XY()));
  EXPECT_EQ(GameRoot::Instance()->UserData().CurMode->Money().Value(),
            before + engine::BigInteger(120));
  EXPECT_FALSE(jar.IsActive());
  session.Frame();
  world.Colliders().Tap(jar.ValueTrans.XY());
  EXPECT_EQ(GameRoot::Instance()->UserData().CurMode->Money().Value(),
            before + engine::BigInteger(120));
}

}  // namespace
