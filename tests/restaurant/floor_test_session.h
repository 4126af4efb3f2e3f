#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/device/test_files.h"
#include "engine/log/log.h"
#include "playerdata/records/shop_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/flow/headless_floor.h"
#include "support/past_the_tutorials.h"
#include "support/quiet_start_of_play.h"
#include "ui/framework/components/loading.h"

namespace floor_testing {

inline std::filesystem::path ShippedAssets() {
  return std::filesystem::path(WHISKER_SOURCE_DIR) / "assets";
}

// Frames until the short cover over a mode's stage start has gone (it takes every tap while it
// is up); the next-stage and new-region covers are left to the tests that look at them.
inline void WaitForStartCover(HeadlessFloor& session) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  const auto up = [root] {
    return (root->Loading && root->Loading->Owner().ActiveSelf()) ||
           (root->SeasonalLoading && root->SeasonalLoading->Owner().ActiveSelf());
  };
  for (int frame = 0; frame < 10 * HeadlessFloor::kFramesPerSecond && up(); ++frame) {
    session.Frame();
  }
}

// The booted game on a fresh save, quiet below warnings.
class FloorSession : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetLogLevel(spdlog::level::err);
    session = std::make_unique<HeadlessFloor>(ShippedAssets(), data.Path(), 1);
    tutorial_testing::PassOverTheGuide(session->Runtime().GetAssets());
    ASSERT_TRUE(session->Boot());
    testing_support::CountStartOfPlayGreetingsAsGiven(GameRoot::Instance()->UserData());
    tutorial_testing::PastTheTutorials(*GameRoot::Instance());
    WaitForStartCover(*session);
  }
  void TearDown() override {
    session.reset();
    engine::SetLogLevel(spdlog::level::info);
  }
  // The stage afresh, and the frames that bring its guests and cats.
  void Start(int stage) {
    ASSERT_TRUE(session->StartStage(stage));
    WaitForStartCover(*session);
    Frames(2);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      session->Frame();
    }
  }
  InGameRestaurant& Restaurant() { return *session->Restaurant(); }
  InGameRestaurantStage& Floor() { return *Restaurant().GetStage(); }

  // A folder of this test's own, removed after it (declared first: it outlives the session).
  engine::testing::TempFolder data;
  std::unique_ptr<HeadlessFloor> session;
};

}  // namespace floor_testing
