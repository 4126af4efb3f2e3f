/*
 * Plays a freshly booted game by script to show that a new save soon earns and spends money. SetUp
 * boots and runs frames until the floor is set up; PlaySeconds then alternates one step of the
 * scripted player with a second's worth of frames, and the test looks at the outcome.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../core/root/game_root_fixture.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/customer.h"
#include "restaurant/in_game_restaurant.h"
#include "restaurant/in_game_restaurant_stage.h"
#include "restaurant/in_game_system.h"
#include "restaurant/scripted_player.h"
#include "restaurant/staff/i_staff.h"

namespace {

using game_root_testing::RootBoot;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kFramesPerSecond = 60;

// A booted game on a fresh save, played by the scripted player once per game second.
class FloorPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetLogLevel(spdlog::level::warn);
    // Seeded before the boot, so that random draws made while booting follow from the seed too.
    engine::SeedRandom(1);
    ASSERT_TRUE(boot.Boot());
    for (int frame = 0; frame < 30 && Floor() == nullptr; ++frame) {
      boot.Frame(kStep);
    }
    ASSERT_NE(Floor(), nullptr) << "the restaurant's floor never came up";
  }
  void TearDown() override { engine::SetLogLevel(spdlog::level::info); }

  InGameRestaurant* Restaurant() {
    return boot.Root().InGameSystem().GetInGame<InGameRestaurant>();
  }
  InGameRestaurantStage* Floor() {
    InGameRestaurant* restaurant = Restaurant();
    InGameRestaurantStage* stage = restaurant == nullptr ? nullptr : restaurant->GetStage();
    // A stage that exists but is not set up counts as none, so SetUp's loop keeps running frames,
    // 30 at most.
    return stage != nullptr && stage->IsSetUp() ? stage : nullptr;
  }
  engine::BigInteger Money() { return boot.Root().UserData().CurMode->Money().Value(); }

  void PlaySeconds(int seconds) {
    for (int s = 0; s < seconds; ++s) {
      // Looked up anew each second and skipped when absent; the frames run either way.
      if (InGameRestaurant* restaurant = Restaurant()) {
        player.Step(*restaurant);
      }
      for (int f = 0; f < kFramesPerSecond; ++f) {
        boot.Frame(kStep);
      }
    }
  }

  RootBoot boot;
  ScriptedPlayer player;
};

TEST_F(FloorPlay, AFreshStageOneEarnsMoneyWithinMinutes) {
  // SetUp's fatal assertion on the floor keeps the test body from running without a restaurant, so
  // the pointer is not null here.
  InGameRestaurant& restaurant = *Restaurant();
  EXPECT_EQ(restaurant.StageIdx, 1);
  EXPECT_EQ(Money(), engine::BigInteger(0));
  PlaySeconds(180);
  EXPECT_GT(player.Purchases(), 0);
  EXPECT_FALSE(restaurant.activecustomer.empty());
  EXPECT_FALSE(restaurant.activeWaiter.empty());
  const StageData& stage = boot.Root().UserData().CurMode->GetStageData();
  const auto* first = stage.SlotState.Find(1);
  ASSERT_NE(first, nullptr);
  EXPECT_GT((*first)->LevelProperty.Value(), 1) << "money earned buys machine levels";
}

}  // namespace
