/*
 * Measures drawing a world of sprites, from the scene objects through to a finished frame. Both
 * benchmarks build the same floor, and in each iteration the draw pass fills a cleared draw list
 * from the runtime and camera, which a renderer then takes between BeginFrame and EndFrame. One
 * uses the headless renderer and also reports how many sprites were drawn and culled; the other
 * uses an offscreen SDL renderer and skips with an error if that cannot be created.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/sdl_renderer.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/scene/world_draw_pass.h"
#include "engine/world/ortho_camera.h"

namespace {

// Keep this a multiple of ten: the desks share it by integer division, so 205 would still build
// 200.
constexpr int kSprites = 200;

// A floor of 200 sprites spread over twice the camera's view each way, so about a quarter is
// in view; a few layers and orders, the rest sorted by height. Objects are children of ten
// desk roots.
struct Floor {
  Floor() : world(runtime) {
    camera.SetViewportPixels(720, 1280);
    camera.SetOrthographicSize(8.0f);  // 4.5 x 8 half extents
    for (int d = 0; d < 10; ++d) {
      engine::SceneObject& desk = runtime.CreateObject("Desk_" + std::to_string(d));
      for (int i = 0; i < kSprites / 10; ++i) {
        const int n = d * (kSprites / 10) + i;
        engine::SceneObject& object = runtime.CreateObject("Item", &desk);
        // Fixed arithmetic scatters the sprites the same way on every run: x falls in -9.0 to 8.9
        // and y in -16.0 to 15.9. For n = 1 that gives (-5.3, -10.7), which is out of view.
        object.SetPosition({static_cast<float>((n * 37) % 180) / 10.0f - 9.0f,
                            static_cast<float>((n * 53) % 320) / 10.0f - 16.0f, 0.0f});
        auto& sprite = object.AddComponent<engine::SpriteRenderer>(
            "Atlas_Stage_1", "Item_" + std::to_string(n % 24), engine::Vec2{0.8f, 0.8f});
        sprite.SetSortingLayer(n % 7 == 0 ? 1 : 0);
        sprite.SetSortingOrder(n % 3);
      }
    }
  }

  engine::Runtime runtime;
  engine::World world;
  engine::OrthoCamera camera;
};

void BM_WorldPassHeadless(benchmark::State& state) {
  Floor floor;
  engine::WorldDrawPass pass;
  engine::DrawList list;
  engine::HeadlessRenderer renderer;
  engine::WorldDrawStats stats;
  for (auto _ : state) {
    // The list is reused, so without this the draws of earlier iterations would pile up in it.
    list.Clear();
    stats = pass.Draw(floor.runtime, floor.camera, list);
    renderer.BeginFrame(engine::Color::Black());
    renderer.Submit(list);
    benchmark::DoNotOptimize(renderer.EndFrame());
  }
  state.counters["drawn"] = static_cast<double>(stats.drawn);
  state.counters["culled"] = static_cast<double>(stats.culled);
}
BENCHMARK(BM_WorldPassHeadless);

void BM_WorldPassSdlSoftware(benchmark::State& state) {
  engine::SetLogLevel(spdlog::level::warn);
  // Has to come before the renderer is created, because SDL reads the variable when its video
  // starts; the final 1 replaces a value already set.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::SdlRendererOptions options;
  options.offscreen = true;
  engine::RenderStatus status = engine::RenderStatus::Ok();
  std::unique_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::Create(options, status);
  if (!renderer) {
    state.SkipWithError(status.error().c_str());
    return;
  }
  Floor floor;
  engine::WorldDrawPass pass;
  engine::DrawList list;
  for (auto _ : state) {
    list.Clear();
    pass.Draw(floor.runtime, floor.camera, list);
    renderer->BeginFrame(engine::Color::Black());
    renderer->Submit(list);
    benchmark::DoNotOptimize(renderer->EndFrame());
  }
}
BENCHMARK(BM_WorldPassSdlSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
