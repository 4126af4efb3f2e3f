#include "app/window_runner.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/runtime.h"
#include "engine/render/draw_list.h"
#include "support/screen_picture.h"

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
  // The picture is the last frame: the game's square on the clear colour, nothing else.
  const screentest::Picture picture(shot.string());
  ASSERT_TRUE(picture.Loaded());
  const engine::Color square = engine::Color::FromBytes(200, 40, 40);
  EXPECT_TRUE(screentest::Shows(picture, {10.0f, 10.0f, 100.0f, 100.0f}, square, 0.999, 0.5f));
  const engine::Color::Bytes clear = picture.At(picture.Width() - 1, picture.Height() - 1);
  EXPECT_FALSE(screentest::Near(clear, square, 30));
  const engine::Color background = engine::Color::FromBytes(clear);
  EXPECT_EQ(picture.CountOtherThan(background, 0, 120, picture.Width(), picture.Height()), 0);
  EXPECT_EQ(picture.CountOtherThan(background, 120, 0, picture.Width(), 120), 0);
}

// The world's list is drawn whole before the UI's, so a sprite of the world with a high sorting
// order (a cat on the floor) still lies under a UI button of a low one.
TEST(WindowRunner, TheWorldIsDrawnUnderTheUiWhateverTheirOrders) {
  const std::filesystem::path shot =
      std::filesystem::current_path() / "window_runner_world_under_ui.png";
  std::filesystem::remove(shot);
  engine::Runtime runtime;
  AppOptions options;
  options.screenshot = shot.string();
  options.screenshotFrames = 1;
  const engine::Color world = engine::Color::FromBytes(200, 40, 40);
  const engine::Color button = engine::Color::FromBytes(40, 60, 200);
  RunHooks hooks;
  hooks.drawWorld = [&](engine::DrawList& list) {
    list.AddRect(engine::DrawDepth{0, 1000}, engine::Rect{10.0f, 10.0f, 100.0f, 100.0f}, world);
  };
  hooks.draw = [&](engine::DrawList& list) {
    list.AddRect(engine::DrawDepth{0, 0}, engine::Rect{60.0f, 10.0f, 100.0f, 100.0f}, button);
  };
  std::atomic<bool> quit{false};

  EXPECT_EQ(RunWindowed(runtime, options, hooks, quit, /*offscreen=*/true), 0);
  const screentest::Picture picture(shot.string());
  ASSERT_TRUE(picture.Loaded());
  EXPECT_TRUE(screentest::Shows(picture, {10.0f, 10.0f, 50.0f, 100.0f}, world, 0.99, 1.0f));
  EXPECT_TRUE(screentest::Shows(picture, {60.0f, 10.0f, 100.0f, 100.0f}, button, 0.99, 1.0f));
}

}  // namespace
}  // namespace app
