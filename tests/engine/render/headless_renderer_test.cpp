/*
 * Runs the headless renderer through the usual frame cycle of begin, submit and end, and checks
 * what it offers without drawing: command and frame counts, a screen size and text measuring.
 * Screenshot requests must fail at once with a reason and leave the next frame unaffected.
 */
#include "engine/render/headless_renderer.h"

#include <gtest/gtest.h>

#include "engine/render/draw_list.h"

namespace engine {
namespace {

TEST(HeadlessRenderer, TakesListsFrameAfterFrame) {
  HeadlessRenderer renderer;
  DrawList list;
  list.AddRect({0, 0}, {0, 0, 10, 10}, Color::White());
  SpriteCommand sprite;
  sprite.sprite = "icon";
  list.AddSprite({1, 0}, sprite);
  list.PushClip({0, 0}, {0, 0, 5, 5});  // unbalanced on purpose: headless does not care

  for (int frame = 0; frame < 3; ++frame) {
    renderer.BeginFrame(Color::Black());
    renderer.Submit(list);
    renderer.Submit(list);
    // The list holds three commands and is submitted twice, so the count is 6. It must restart
    // with each frame, or the second pass would read 12.
    EXPECT_EQ(renderer.CommandsThisFrame(), 6u);
    EXPECT_TRUE(renderer.EndFrame().ok());
  }
  EXPECT_EQ(renderer.FramesPresented(), 3u);
}

TEST(HeadlessRenderer, ScreenshotsAreRefusedWithAReason) {
  HeadlessRenderer renderer;
  const RenderStatus status = renderer.RequestScreenshot("shot.png");
  EXPECT_FALSE(status.ok());
  // The message has to name the requested file.
  EXPECT_NE(status.error().find("shot.png"), std::string::npos);
  // The refused request leaves no pending work behind.
  renderer.BeginFrame(Color::Black());
  EXPECT_TRUE(renderer.EndFrame().ok());
}

TEST(HeadlessRenderer, HasAPortraitScreenAndMeasuresTexts) {
  HeadlessRenderer renderer;
  EXPECT_EQ(renderer.GetScreenSize(), (ScreenSize{720, 1280}));
  renderer.SetScreenSize({1280, 720});
  EXPECT_EQ(renderer.GetScreenSize(), (ScreenSize{1280, 720}));
  const TextSize size = renderer.Measurer().MeasureText("Hello", 20);
  EXPECT_GT(size.width, 0.0f);
  EXPECT_GT(size.height, 0.0f);
}

}  // namespace
}  // namespace engine
