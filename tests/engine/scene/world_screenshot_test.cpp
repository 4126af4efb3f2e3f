#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/placeholder_style.h"
#include "engine/render/sdl_renderer.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/world_draw_pass.h"
#include "support/screen_picture.h"
#include "world_fixture.h"

namespace engine {
namespace {

constexpr Color kClear = Color::FromBytes(20, 20, 24, 255);

using screentest::Picture;
using screentest::ShotPath;

// The world pass is checked three steps either way.
::testing::AssertionResult Near(Color::Bytes actual, Color expected) {
  return screentest::Near(actual, expected, 3);
}

class WorldScreenshot : public testing::WorldFixture {};

// A small floor seen by the main camera, drawn by the SDL software renderer: a counter, a cat
// behind it and a guest in front of it, overlapping; an oven off the camera's view.
TEST_F(WorldScreenshot, DrawsTheFloorAsTheCameraSeesIt) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SdlRendererOptions options;
  options.size = {200, 400};
  RenderStatus status = RenderStatus::Ok();
  std::unique_ptr<SdlRenderer> renderer = SdlRenderer::Create(options, status);
  ASSERT_TRUE(renderer != nullptr) << status.error();

  auto& mainCamera = Object("Main Camera", {0.5f, 0, -10}).AddComponent<CameraComponent>();
  mainCamera.SetViewportPixels(200, 400);
  mainCamera.Camera().SetOrthographicSize(2.0f);  // 100 pixels a unit; x -0.5..1.5 in view

  Sprite("Counter_01", {0.5f, 0}, {1.6f, 0.6f});
  // Both stand on their feet: the cat just behind the counter's middle, the guest before it,
  // side by side so each overlaps the counter alone.
  Sprite("Cat_Chef", {0.2f, 0.2f}, {0.6f, 0.8f}).SetPivot({0.5f, 0.0f});
  Sprite("Guest_03", {0.9f, -0.5f}, {0.6f, 0.8f}).SetPivot({0.5f, 0.0f});
  Sprite("Oven_02", {3, 0}, {1, 1});
  auto& sparkle = Object("Sparkle", {-0.2f, 1.5f}).AddComponent<ParticleEmitter>();
  sparkle.Settings().burstCount = 1;
  sparkle.Settings().startSpeedMin = sparkle.Settings().startSpeedMax = 0.0f;
  sparkle.Settings().endColor = sparkle.Settings().startColor = Color::FromBytes(250, 220, 40);
  sparkle.Settings().endScale = 1.0f;
  sparkle.Play();
  runtime.Tick(0.0f);

  ASSERT_EQ(World::MainCamera(), &mainCamera);
  WorldDrawPass pass;
  DrawList list;
  const WorldDrawStats stats = pass.Draw(runtime, World::MainCamera()->Camera(), list);
  EXPECT_EQ(stats.drawn, 4u);
  EXPECT_EQ(stats.culled, 1u);

  const std::string path = ShotPath("world_scene");
  ASSERT_TRUE(renderer->RequestScreenshot(path).ok());
  renderer->BeginFrame(kClear);
  renderer->Submit(list);
  const RenderStatus presented = renderer->EndFrame();
  ASSERT_TRUE(presented.ok()) << presented.error();
  const Picture picture(path);
  ASSERT_TRUE(picture.Loaded()) << path;

  // Pixel x = 100 * (x + 0.5), y = 200 - 100 * y. The counter covers pixels x 20..180,
  // y 170..230; the cat x 40..100, y 100..180; the guest x 110..170, y 170..250. The points
  // keep clear of the labels in the middle and the markers in the top-left corners.
  const Color counterColor = PlaceholderColor("Counter_01");
  const Color catColor = PlaceholderColor("Cat_Chef");
  const Color guestColor = PlaceholderColor("Guest_03");
  EXPECT_TRUE(Near(picture.At(30, 215), counterColor));
  EXPECT_TRUE(Near(picture.At(90, 112), catColor));
  EXPECT_TRUE(Near(picture.At(150, 240), guestColor));
  // The counter hides the cat's feet; the guest stands in front of the counter.
  EXPECT_TRUE(Near(picture.At(90, 176), counterColor));
  EXPECT_TRUE(Near(picture.At(165, 228), guestColor));
  // The sparkle: a plain square of its colour at world (-0.2, 1.5), pixel (30, 50).
  EXPECT_TRUE(Near(picture.At(30, 50), Color::FromBytes(250, 220, 40)));
  EXPECT_TRUE(Near(picture.At(190, 390), kClear));
}

}  // namespace
}  // namespace engine
