// Start-up cost of the art: every drawing of the game rasterised for a 720x1280 window and
// packed into atlas pages, as the window does when it opens.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/sdl_renderer.h"
#include "engine/render/svg_art.h"
#include "engine/render/svg_sprites.h"

namespace {

const std::filesystem::path kArtFolder = std::filesystem::path(WHISKER_SOURCE_DIR) / "assets/art";

// Reading and rasterising alone, without textures.
void BM_RasteriseEveryDrawing(benchmark::State& state) {
  const engine::SvgArt art = engine::SvgArt::Open(kArtFolder);
  const int side = engine::ArtPixelsForScreenHeight(1280);
  for (auto _ : state) {
    for (const std::string& name : art.Names()) {
      benchmark::DoNotOptimize(art.Rasterise(name, side));
    }
  }
  state.counters["drawings"] = static_cast<double>(art.Count());
}
BENCHMARK(BM_RasteriseEveryDrawing)->Unit(benchmark::kMillisecond);

// The whole start-up step: a renderer opened with the art folder.
void BM_OpenRendererWithArt(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::SdlRendererOptions options;
  options.size = {720, 1280};
  options.artFolder = kArtFolder.string();
  std::size_t drawings = 0;
  for (auto _ : state) {
    engine::RenderStatus status = engine::RenderStatus::Ok();
    auto renderer = engine::SdlRenderer::Create(options, status);
    if (!renderer) {
      state.SkipWithError(status.error().c_str());
      return;
    }
    drawings = renderer->DrawingCount();
  }
  state.counters["drawings"] = static_cast<double>(drawings);
}
BENCHMARK(BM_OpenRendererWithArt)->Unit(benchmark::kMillisecond);

}  // namespace
