/*
 * Drives the headless loop on a real engine runtime and judges it by the runtime's own frame count
 * and clock, ended by time limit, stop hook or quit flag.
 */
#include "app/headless_runner.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"

namespace app {
namespace {

TEST(HeadlessRunner, RunsTheAskedGameTimeInFixedFramesAndReportsEachMinute) {
  engine::Runtime runtime;
  AppOptions options;
  options.minutes = 2.0;
  options.speed = 1e6;  // as fast as the machine goes
  int progressLines = 0;
  RunHooks hooks;
  hooks.progress = [&] {
    ++progressLines;
    return std::string("ok");
  };
  std::atomic<bool> quit{false};

  EXPECT_EQ(RunHeadless(runtime, options, hooks, quit), 0);
  EXPECT_EQ(progressLines, 2);
  // Two minutes at sixty fixed frames a second.
  EXPECT_NEAR(static_cast<double>(runtime.GetTime().frameCount), 7200.0, 1.0);
  // The slack of 0.05 s is three frames of 1/60 s.
  EXPECT_NEAR(runtime.GetTime().time, 120.0, 0.05);
}

TEST(HeadlessRunner, StopsAtOnceWhenAskedToQuit) {
  engine::Runtime runtime;
  AppOptions options;  // no time limit
  std::atomic<bool> quit{false};
  RunHooks hooks;
  hooks.shouldStop = [&] { return runtime.GetTime().frameCount >= 10; };

  EXPECT_EQ(RunHeadless(runtime, options, hooks, quit), 0);
  EXPECT_EQ(runtime.GetTime().frameCount, 10);

  // The runtime still holds the first run's 10 frames, so an unchanged count shows that a raised
  // flag ends the run before one more frame.
  quit.store(true);
  EXPECT_EQ(RunHeadless(runtime, options, RunHooks{}, quit), 0);
  EXPECT_EQ(runtime.GetTime().frameCount, 10);
}

}  // namespace
}  // namespace app
