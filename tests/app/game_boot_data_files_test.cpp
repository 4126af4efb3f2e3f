/*
 * Boots the game headless over a data folder that already holds files the game cannot use, and
 * checks that loading still completes. Each test fills the temporary folder first and then calls
 * the fixture's boot helper, which builds a fresh runtime and game on it, ticks frames and quits.
 * Wrongly shaped files must afterwards be found set aside with their contents intact, while pipes
 * must not block the start.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/game_boot.h"
#include "app/headless_runner.h"
#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/core/runtime.h"
#include "engine/device/data_folder.h"
#include "engine/device/test_files.h"
#include "engine/time/clock.h"
#include "engine/time/date_time.h"

namespace app {
namespace {

const std::filesystem::path kShipped = std::filesystem::path(WHISKER_SOURCE_DIR) / "assets";

// The service stand-ins' files in the data folder, as a player's machine may come to hold them.
class GameBootDataFiles : public ::testing::Test {
 protected:
  GameBootDataFiles() : clock(engine::DateTime::FromUnixSeconds(1'772'445'600).Ticks()) {
    TimeSystem::SetClock(&clock);
    TimeSystem::SetTimeServerUrl("");
  }
  // TimeSystem holds a pointer to the clock member in static state, so it is cleared here, before
  // the member is destroyed.
  ~GameBootDataFiles() override { TimeSystem::SetClock(nullptr); }

  // Boots the game headless until its load completes, or a bounded number of frames passes.
  bool BootToTheRunningGame() {
    engine::Runtime runtime;
    GameBoot game(runtime, engine::DataFolder(data.Path()), kShipped, /*manualAds=*/true);
    game.Start();
    // Three things end the loop: a completed load, a failure, or 600 frames. Running out of frames
    // counts as not running.
    for (int frame = 0; frame < 600 && !GameRoot::LoadComplete() && !game.Failed(); ++frame) {
      game.FrameStart();
      runtime.Tick(kHeadlessFrameStep);
    }
    // Read before quitting, so the result describes the boot and not what OnQuit does.
    const bool running = GameRoot::LoadComplete() && !game.Failed();
    game.OnQuit();
    return running;
  }

  engine::FakeClock clock;
  engine::testing::TempFolder data;
};

TEST_F(GameBootDataFiles, FilesOfTheWrongShapeAreSetAsideAndTheGameStarts) {
  // Each of these once ended every start with an uncaught JSON type error naming no file.
  const std::pair<const char*, const char*> files[] = {
      {"store_ledger.json",
       R"({"transactions": [{"transaction_id": 1, "order_id": "o", "product_id": "p",)"
       R"( "type": "consumable", "state": "pending"}]})"},
      {"accounts.json",
       R"({"accounts": [{"provider": "Google", "account": 7, "provider_user_id": "p",)"
       R"( "user_id": "u"}]})"},
      {"notifications.json", R"({"channels": [{"id": "a", "name": "b", "description": "c",)"
                             R"( "importance": 1e308}], "scheduled": 5})"},
      {"remote_config.json", R"({"offline_reward_max_time": "7200"})"},
      {"prefs.json", "[]"},
  };
  for (const auto& [name, contents] : files)
    engine::testing::WriteText(data.Path() / name, contents);

  EXPECT_TRUE(BootToTheRunningGame());
  for (const auto& [name, contents] : files) {
    // Exactly one copy per file, holding the original text unchanged, so nothing the player had is
    // lost.
    const auto aside = engine::testing::AsideCopies(data.Path(), name);
    ASSERT_EQ(aside.size(), 1u) << name;
    EXPECT_EQ(engine::testing::ReadText(aside[0]), contents) << name;
  }
}

TEST_F(GameBootDataFiles, FifosInPlaceOfTheDataFilesDoNotHangTheStart) {
  const char* names[] = {"settings.json",      "prefs.json",      "store_ledger.json",
                         "store_prices.json",  "accounts.json",   "notifications.json",
                         "remote_config.json", "analytics.jsonl", "cloud.sqlite",
                         "purchases.sqlite"};
  std::vector<std::filesystem::path> fifos;
  for (const char* name : names) {
    fifos.push_back(data.Path() / name);
    // Opening a pipe for reading normally waits until some writer opens it, so a plain read of one
    // of these names would stall the boot.
    ASSERT_EQ(::mkfifo(fifos.back().c_str(), 0644), 0) << name;
  }
  bool running = false;
  EXPECT_TRUE(
      engine::testing::RunsWithoutBlocking(fifos, [&] { running = BootToTheRunningGame(); }));
  // Checked apart from the blocking result, since a boot can return promptly and still have failed
  // to load.
  EXPECT_TRUE(running);
}

}  // namespace
}  // namespace app
