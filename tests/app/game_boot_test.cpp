#include "app/game_boot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "app/headless_runner.h"
#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/core/runtime.h"
#include "engine/device/data_folder.h"
#include "engine/device/test_files.h"
#include "engine/time/clock.h"
#include "engine/time/date_time.h"
#include "playerdata/user_data_system.h"

namespace app {
namespace {

const std::filesystem::path kShipped = std::filesystem::path(WHISKER_SOURCE_DIR) / "assets";

TEST(ResolveAssetRoot, FlagThenSettingThenAFolderNearTheProgram) {
  engine::testing::TempFolder tree;
  const auto content = tree.Path() / "assets";
  std::filesystem::create_directories(content / "tables");
  std::filesystem::create_directories(tree.Path() / "build" / "dev" / "src");
  const auto deepProgram = tree.Path() / "build" / "dev" / "src" / "whisker-bistro";
  const auto besideProgram = tree.Path() / "whisker-bistro";
  engine::testing::TempFolder empty;
  const auto lostProgram = empty.Path() / "whisker-bistro";

  struct Case {
    std::string flag;
    const char* environment;
    std::filesystem::path program;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {"/opt/content", "/env/content", deepProgram, "/opt/content"},
      {"", "/env/content", deepProgram, "/env/content"},
      {"", "", deepProgram, content},
      {"", nullptr, besideProgram, content},
      {"", nullptr, lostProgram, {}},
  };
  for (const Case& c : cases) {
    const auto found = ResolveAssetRoot(c.flag, c.environment, c.program);
    EXPECT_EQ(std::filesystem::weakly_canonical(found),
              std::filesystem::weakly_canonical(c.expected))
        << c.program;
  }
}

class GameBootRun : public ::testing::Test {
 protected:
  GameBootRun() : clock(engine::DateTime::FromUnixSeconds(1'772'445'600).Ticks()) {
    TimeSystem::SetClock(&clock);
    TimeSystem::SetTimeServerUrl("");
    options.headless = true;
    options.minutes = 1.0;
    options.speed = 1e6;
  }
  ~GameBootRun() override { TimeSystem::SetClock(nullptr); }

  engine::FakeClock clock;
  engine::testing::TempFolder data;
  AppOptions options;
  std::atomic<bool> quit{false};
};

TEST_F(GameBootRun, HeadlessBootReachesTheRunningGame) {
  engine::Runtime runtime;
  GameBoot game(runtime, engine::DataFolder(data.Path()), kShipped, /*manualAds=*/true);
  game.Start();
  std::string lastProgress;
  RunHooks hooks;
  hooks.progress = [&] { return lastProgress = game.Progress(); };
  hooks.frameStart = [&] { game.FrameStart(); };
  hooks.shouldStop = [&] { return game.Failed(); };
  hooks.exitCode = [&] { return game.ExitCode(); };

  EXPECT_EQ(RunHeadless(runtime, options, hooks, quit), 0);
  EXPECT_TRUE(GameRoot::LoadComplete());
  EXPECT_EQ(lastProgress, "mode Main, stage 1, money 0, gems 0");

  // Leaving stamps the absence and writes the save at once.
  std::filesystem::remove(data.Path() / "Master.dat");
  game.OnQuit();
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "Master.dat"));
  EXPECT_EQ(GameRoot::Instance()->UserData().CurMode->LastLoginTime().Ticks(),
            TimeSystem::GetCurTime().Ticks());
}

TEST_F(GameBootRun, MinimiseSavesAndRestoreComesBack) {
  engine::Runtime runtime;
  GameBoot game(runtime, engine::DataFolder(data.Path()), kShipped, /*manualAds=*/true);
  game.Start();
  for (int frame = 0; frame < 300 && !GameRoot::LoadComplete(); ++frame) {
    game.FrameStart();
    runtime.Tick(kHeadlessFrameStep);
  }
  ASSERT_TRUE(GameRoot::LoadComplete());

  game.OnPlatformEvent(engine::WindowMinimizedEvent{});
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "Master.dat"));
  const auto stamped = GameRoot::Instance()->UserData().CurMode->LastLoginTime();
  EXPECT_NE(stamped.Ticks(), 0);
  // A second minimise is no new absence.
  clock.AdvanceSeconds(60);
  game.OnPlatformEvent(engine::WindowMinimizedEvent{});
  EXPECT_EQ(GameRoot::Instance()->UserData().CurMode->LastLoginTime().Ticks(), stamped.Ticks());
  game.OnPlatformEvent(engine::WindowRestoredEvent{});
  game.OnQuit();
  EXPECT_GT(GameRoot::Instance()->UserData().CurMode->LastLoginTime().Ticks(), stamped.Ticks());
}

TEST_F(GameBootRun, BrokenContentEndsTheRunWithAnError) {
  engine::testing::TempFolder noContent;
  engine::Runtime runtime;
  GameBoot game(runtime, engine::DataFolder(data.Path()), noContent.Path(), /*manualAds=*/true);
  game.Start();
  RunHooks hooks;
  hooks.frameStart = [&] { game.FrameStart(); };
  hooks.shouldStop = [&] { return game.Failed(); };
  hooks.exitCode = [&] { return game.ExitCode(); };
  options.minutes = 0.0;  // no limit: only the failure ends it

  EXPECT_EQ(RunHeadless(runtime, options, hooks, quit), 1);
  EXPECT_FALSE(GameRoot::LoadComplete());
  EXPECT_NE(game.Progress().find("stopped: the data asset"), std::string::npos) << game.Progress();
}

}  // namespace
}  // namespace app
