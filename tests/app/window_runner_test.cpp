#include "app/window_runner.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/runtime.h"
#include "engine/render/draw_list.h"

namespace app {
namespace {

TEST(WindowRunner, OffscreenScreenshotShowsWhatTheGameDrew) {
  const std::filesystem::path shot =
      std::filesystem::current_path() / "window_runner_screenshot.png";
  std::filesystem::remove(shot);
  engine::Runtime runtime;
  AppOptions options;
  options.screenshot = shot.string();
  options.screenshotFrames = 5;
  int frames = 0;
  RunHooks hooks;
  hooks.draw = [&](engine::DrawList& list) {
    ++frames;
    list.AddRect(engine::DrawDepth{}, engine::Rect{10.0f, 10.0f, 100.0f, 100.0f},
                 engine::Color::FromBytes(200, 40, 40));
  };
  std::atomic<bool> quit{false};

  EXPECT_EQ(RunWindowed(runtime, options, hooks, quit, /*offscreen=*/true), 0);
  EXPECT_EQ(frames, 5);
  EXPECT_EQ(runtime.GetTime().frameCount, 5);
  ASSERT_TRUE(std::filesystem::exists(shot));
  EXPECT_GT(std::filesystem::file_size(shot), 100u);
}

}  // namespace
}  // namespace app
