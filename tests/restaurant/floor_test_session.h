#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/log/log.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/flow/headless_floor.h"

namespace floor_testing {

inline std::filesystem::path ShippedAssets() {
  return std::filesystem::path(WHISKER_SOURCE_DIR) / "assets";
}

// A fresh data folder per test, below the test run's temp folder.
inline std::filesystem::path FreshDataFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) /
      (std::string("floor_") + info->test_suite_name() + "_" + info->name());
  std::filesystem::remove_all(folder);
  return folder;
}

// The booted game on a fresh save, quiet below warnings.
class FloorSession : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetLogLevel(spdlog::level::err);
    session = std::make_unique<HeadlessFloor>(ShippedAssets(), FreshDataFolder(), 1);
    ASSERT_TRUE(session->Boot());
  }
  void TearDown() override {
    session.reset();
    engine::SetLogLevel(spdlog::level::info);
  }
  // The stage afresh, and the frames that bring its guests and cats.
  void Start(int stage) {
    ASSERT_TRUE(session->StartStage(stage));
    Frames(2);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      session->Frame();
    }
  }
  InGameRestaurant& Restaurant() { return *session->Restaurant(); }
  InGameRestaurantStage& Floor() { return *Restaurant().GetStage(); }

  std::unique_ptr<HeadlessFloor> session;
};

}  // namespace floor_testing
