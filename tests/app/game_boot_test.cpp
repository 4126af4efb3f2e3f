/*
 * Runs the whole game without a window, from finding its content folder to the save on quitting.
 * Most tests build a GameBoot on a temporary data folder, start it, and let either RunHeadless or
 * a hand-written frame loop drive it until it loads, fails or reaches a limit. They then read the
 * outcome from the exit code, the progress text, the global GameRoot and the files left in the
 * folder. The fixture installs a fake clock in TimeSystem, which is static state shared by the
 * tests, so it must be taken out again after each one.
 */
#include "app/game_boot.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "app/headless_runner.h"
#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/core/runtime.h"
#include "engine/device/data_folder.h"
#include "engine/device/test_files.h"
#include "engine/net/local_http_server.h"
#include "engine/time/clock.h"
#include "engine/time/date_time.h"
#include "engine/time/test_time.h"
#include "playerdata/save/without_file_override.h"
#include "playerdata/user_data_system.h"

namespace app {
namespace {

const std::filesystem::path kShipped = std::filesystem::path(WHISKER_SOURCE_DIR) / "assets";

TEST(ResolveAssetRoot, FlagThenSettingThenAFolderNearTheProgram) {
  engine::testing::TempFolder tree;
  const auto content = tree.Path() / "assets";
  std::filesystem::create_directories(content / "tables");
  std::filesystem::create_directories(tree.Path() / "build" / "dev" / "src");
  // The program lies three folders below the one holding assets, so the search has to climb from
  // build/dev/src up to the root of the tree.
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
  // Each row drops the source that won before it: the flag beats the environment, the environment
  // beats the search, and an empty or a null variable both fall through to the search. With no
  // assets near the program the result is an empty path.
  const Case cases[] = {
      {"/opt/content", "/env/content", deepProgram, "/opt/content"},
      {"", "/env/content", deepProgram, "/env/content"},
      {"", "", deepProgram, content},
      {"", nullptr, besideProgram, content},
      {"", nullptr, lostProgram, {}},
  };
  for (const Case& c : cases) {
    const auto found = ResolveAssetRoot(c.flag, c.environment, c.program);
    // Both sides are normalised because the search may spell a folder differently. The weak form
    // also accepts paths that do not exist, such as /opt/content.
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
  // The static TimeSystem must not keep pointing at the clock member once the fixture is gone.
  ~GameBootRun() override { TimeSystem::SetClock(nullptr); }

  engine::FakeClock clock;
  engine::testing::TempFolder data;
  AppOptions options;
  // Stays false in these tests, so a run ends by its time limit or through the shouldStop hook.
  std::atomic<bool> quit{false};
};

TEST_F(GameBootRun, HeadlessBootReachesTheRunningGame) {
  engine::Runtime runtime;
  GameBoot game(runtime, engine::DataFolder(data.Path()), kShipped, /*manualAds=*/true);
  game.Start();
  std::string lastProgress;
  RunHooks hooks;
  // Stores the text as well as returning it, so the check below sees what was last reported during
  // the run.
  hooks.progress = [&] { return lastProgress = game.Progress(); };
  hooks.frameStart = [&] { game.FrameStart(); };
  hooks.shouldStop = [&] { return game.Failed(); };
  hooks.exitCode = [&] { return game.ExitCode(); };

  EXPECT_EQ(RunHeadless(runtime, options, hooks, quit), 0);
  EXPECT_TRUE(GameRoot::LoadComplete());
  EXPECT_EQ(lastProgress, "mode Main, stage 1, money 0, gems 0");

  // Leaving stamps the absence and writes the save at once.
  std::filesystem::remove(data.Path() / "Master.dat");
  // The run may already have written a save. With it deleted, a file found after OnQuit can only
  // come from quitting.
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
  // The clock has moved on 60 seconds, so a second stamp would show up as a different value.
  EXPECT_EQ(GameRoot::Instance()->UserData().CurMode->LastLoginTime().Ticks(), stamped.Ticks());
  game.OnPlatformEvent(engine::WindowRestoredEvent{});
  game.OnQuit();
  // Quitting after the restore stamps anew, at the advanced time, so the absence counts from the
  // quit and not from the first minimise.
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

// The hooks hold the game by reference, so it must outlive them.
RunHooks HooksFor(GameBoot& game) {
  RunHooks hooks;
  hooks.frameStart = [&game] { game.FrameStart(); };
  hooks.shouldStop = [&game] { return game.Failed(); };
  hooks.exitCode = [&game] { return game.ExitCode(); };
  return hooks;
}

// A floor that cannot be laid out leaves a headless run nothing to do: it ends with an error
// instead of ticking its minutes away.
TEST_F(GameBootRun, AnUnplayableFloorEndsAHeadlessRunWithAnError) {
  // The shipped content, with stage 1's floor replaced by one that does not parse.
  engine::testing::TempFolder content;
  for (const auto& entry : std::filesystem::directory_iterator(kShipped)) {
    if (entry.path().filename() != "stages") {
      // The link target is made absolute because a relative one would be resolved from the link's
      // own folder.
      std::filesystem::create_symlink(std::filesystem::absolute(entry.path()),
                                      content.Path() / entry.path().filename());
    }
  }
  // A real folder of links, not a link to the shipped folder, so that one stage can be swapped
  // without touching the others.
  std::filesystem::create_directories(content.Path() / "stages");
  for (const auto& entry : std::filesystem::directory_iterator(kShipped / "stages")) {
    std::filesystem::create_symlink(std::filesystem::absolute(entry.path()),
                                    content.Path() / "stages" / entry.path().filename());
  }
  // The link has to go first: opening it for writing would follow it and overwrite the shipped
  // stage file.
  std::filesystem::remove(content.Path() / "stages" / "Stage_01.json");
  std::ofstream(content.Path() / "stages" / "Stage_01.json") << R"({"stage": 1})";

  engine::Runtime runtime;
  GameBoot game(runtime, engine::DataFolder(data.Path()), content.Path(), /*manualAds=*/true);
  // Set before Start, so that a floor failure in this run is treated as a reason to stop.
  game.StopWhenTheFloorFails();
  game.Start();
  options.minutes = 0.0;  // no limit: only the failure ends it
  EXPECT_EQ(RunHeadless(runtime, options, HooksFor(game), quit), 1);
  ASSERT_TRUE(game.FloorError());
  EXPECT_NE(game.FloorError()->find("Stage_01.json"), std::string::npos) << *game.FloorError();
  EXPECT_NE(game.Progress().find("stopped: Stage_01.json"), std::string::npos) << game.Progress();
}

TEST_F(GameBootRun, ASaveThatCannotBeReadStopsTheStartAndIsLeftAlone) {
  // A pipe once hung the start for good; a file without permission was replaced by a fresh
  // player. Both now stop the start with the file's name, and nothing in the folder changes.
  for (const bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "pipe" : "no permission");
    // A folder for each pass, so the second does not meet the pipe left by the first.
    engine::testing::TempFolder folder;
    const auto save = folder.Path() / "Master.dat";
    if (pipe) {
      ASSERT_EQ(::mkfifo(save.c_str(), 0600), 0);
    } else {
      engine::testing::WriteText(save, "a save");
      ::chmod(save.c_str(), 0);
    }
    // Mode 0 only keeps out a process that cannot override file permissions, so this object has to
    // be alive while the game boots.
    player_data_test::WithoutFileOverride noOverride;
    engine::Runtime runtime;
    GameBoot game(runtime, engine::DataFolder(folder.Path()), kShipped, /*manualAds=*/true);
    game.Start();
    options.minutes = 0.0;  // no limit: only the stop ends the run
    EXPECT_EQ(RunHeadless(runtime, options, HooksFor(game), quit), 1);
    EXPECT_FALSE(GameRoot::LoadComplete());
    EXPECT_NE(game.Progress().find("stopped: "), std::string::npos) << game.Progress();
    EXPECT_NE(game.Progress().find(save.string()), std::string::npos) << game.Progress();
    EXPECT_TRUE(game.OnQuit()) << "nothing was loaded, so nothing was left unsaved";
    EXPECT_EQ(game.ExitCode(), 1);
    // Looks at the file type without opening the file, which would block on the pipe and be
    // refused on the other.
    EXPECT_EQ(std::filesystem::symlink_status(save).type(),
              pipe ? std::filesystem::file_type::fifo : std::filesystem::file_type::regular);
    // The trailing dot lets Master.dat itself pass but catches any copy or temporary file named
    // after it, such as Master.dat.x or .Master.dat.tmp-x.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      EXPECT_EQ(entry.path().filename().string().find("Master.dat."), std::string::npos)
          << entry.path();
    }
  }
}

TEST_F(GameBootRun, TemporaryFilesOfInterruptedWritesAreRemovedAtStart) {
  const auto stale = data.Path() / ".Master.dat.tmp-Ab12Cd";
  const auto staleLedger = data.Path() / ".store_ledger.json.tmp-xY98zW";
  // Has the same kind of ending but no leading dot, so it must survive the clean-up.
  const auto notOurs = data.Path() / "notes.tmp-abcdef";
  for (const auto& file : {stale, staleLedger, notOurs}) {
    engine::testing::WriteText(file, "cut short");
  }
  engine::Runtime runtime;
  GameBoot game(runtime, engine::DataFolder(data.Path()), kShipped, /*manualAds=*/true);
  // Checked without calling Start: the clean-up is done by the time the GameBoot constructor
  // returns.
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_FALSE(std::filesystem::exists(staleLedger));
  EXPECT_TRUE(std::filesystem::exists(notOurs));
}

TEST_F(GameBootRun, AFailedLastSaveEndsTheRunWithAnErrorCode) {
  engine::Runtime runtime;
  GameBoot game(runtime, engine::DataFolder(data.Path()), kShipped, /*manualAds=*/true);
  game.Start();
  EXPECT_EQ(RunHeadless(runtime, options, HooksFor(game), quit), 0);
  ASSERT_TRUE(GameRoot::LoadComplete());
  // The data folder is gone from under the game (a removed card; a full or read-only disk fails
  // the write the same way): the save on quitting cannot be written.
  engine::testing::TempFolder elsewhere;
  std::filesystem::rename(data.Path(), elsewhere.Path() / "moved");
  // A plain file at the folder's path also prevents the folder from simply being created again.
  engine::testing::WriteText(data.Path(), "not a folder");
  EXPECT_FALSE(game.OnQuit());
  EXPECT_EQ(game.ExitCode(), 1);
  // The plain file goes first, since a folder cannot be renamed onto one. Putting the folder back
  // leaves the fixture's TempFolder its own path to clean up.
  std::filesystem::remove(data.Path());
  std::filesystem::rename(elsewhere.Path() / "moved", data.Path());
}

// The network-time server comes from the data folder's settings file, and the environment
// variable still overrides it: the game clock follows the server's "date" header, and the
// device clock when the server is silent or not there.
TEST_F(GameBootRun, GameClockFollowsTheTimeServerOfTheSettings) {
  using engine::testing::Civil;
  using engine::testing::LocalHttpServer;
  // POSIX zone strings count westward, so JST-9 means nine hours ahead of UTC.
  engine::testing::ScopedTimeZone zone("JST-9");
  LocalHttpServer answering([](const std::string&) {
    return LocalHttpServer::Response("200 OK", "Date: Tue, 03 Mar 2026 10:00:00 GMT\r\n", "");
  });
  engine::testing::LocalSocket silent(true);   // takes the connection, never answers
  engine::testing::LocalSocket absent(false);  // refuses it
  // The server's 10:00 GMT on 3 March is 19:00 in this zone. The fixture's clock stands at 10:00
  // UTC on 2 March, also 19:00 here, so the two sources differ by exactly one day and the result
  // shows which was used.
  const engine::DateTime network = Civil(2026, 3, 3, 19);
  const engine::DateTime device = Civil(2026, 3, 2, 19);

  struct Case {
    const char* name;
    std::string fileUrl;
    std::optional<std::string> environmentUrl;
    engine::DateTime expected;
    // Path the answering server must be asked for; empty when it must receive no request at all.
    std::string askedPath;
  };
  const Case cases[] = {
      {"server_answers", answering.Url("/file"), std::nullopt, network, "/file"},
      {"server_silent", silent.Url("/"), std::nullopt, device, ""},
      {"no_server_there", absent.Url("/"), std::nullopt, device, ""},
      {"environment_overrides_the_file", absent.Url("/"), answering.Url("/env"), network, "/env"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::TempFolder folder;
    std::ofstream(folder.Path() / "settings.json")
        << R"({"time_server_url": ")" << c.fileUrl << R"("})";
    if (c.environmentUrl) {
      setenv("WHISKER_TIME_SERVER_URL", c.environmentUrl->c_str(), 1);
    }
    // The answering server is shared by the cases and its list of paths grows, so each case
    // compares against the count before its own boot.
    const auto asked = answering.Paths().size();
    {
      // The inner block destroys the game and runtime before the variable is unset and the
      // requests are counted.
      engine::Runtime runtime;
      GameBoot game(runtime, engine::DataFolder(folder.Path()), kShipped, /*manualAds=*/true);
      game.Start();
      // The answer comes from a worker thread; the request gives up within its own bounds.
      for (int frame = 0; frame < 20'000 && !GameRoot::LoadComplete() && !game.Failed(); ++frame) {
        game.FrameStart();
        runtime.Tick(kHeadlessFrameStep);
        // Frames cost almost no real time, but the network answer does. Sleeping 1 ms in each
        // gives the 20,000 frames at least 20 seconds in which to receive it.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      EXPECT_TRUE(GameRoot::LoadComplete());
      EXPECT_EQ(TimeSystem::TimeUTC(), c.expected);
    }
    // The environment belongs to the whole process, so the variable would otherwise override the
    // settings file in later cases.
    unsetenv("WHISKER_TIME_SERVER_URL");
    const auto paths = answering.Paths();
    if (c.askedPath.empty()) {
      EXPECT_EQ(paths.size(), asked);
    } else {
      // One request exactly. Asserting the count first also guarantees that back() has an element
      // to return.
      ASSERT_EQ(paths.size(), asked + 1);
      EXPECT_EQ(paths.back(), c.askedPath);
    }
  }
  // The URL is static state too, so it goes back to the value the fixture began with.
  TimeSystem::SetTimeServerUrl("");
}

}  // namespace
}  // namespace app
