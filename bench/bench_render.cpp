/*
 * Times two halves of drawing a busy screen: filling a draw list with rectangles and sprites, and
 * submitting a filled list to an SDL renderer that runs offscreen. FillScreen makes the same
 * commands on each call, so the runs compare like with like. The submit benchmarks share one body
 * that differs only in whether texts are added, and they fill the list once, outside the timed
 * loop.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/sdl_renderer.h"

namespace {

constexpr int kWidgetRects = 500;
constexpr int kSprites = 200;
constexpr int kTexts = 100;

// A busy screen: widget backgrounds in a few canvases, sprites on top, optional labels.
void FillScreen(engine::DrawList& list, bool withTexts) {
  list.Clear();
  for (int i = 0; i < kWidgetRects; ++i) {
    // The multipliers scatter the rectangles without random numbers: i = 20 gives x = 740 % 620 =
    // 120 and y = 1060. The shade runs from 60 to 209, so it fits a byte.
    const float x = static_cast<float>((i * 37) % 620);
    const float y = static_cast<float>((i * 53) % 1220);
    const auto shade = static_cast<std::uint8_t>(60 + i % 150);
    const std::uint8_t alpha = i % 4 == 0 ? 160 : 255;
    list.AddRect({i % 3, i % 7}, {x, y, 100, 40}, engine::Color::FromBytes(shade, 90, 120, alpha));
  }
  for (int i = 0; i < kSprites; ++i) {
    engine::SpriteCommand sprite;
    sprite.atlas = "Atlas_UI";
    sprite.sprite = "icon_" + std::to_string(i % 20);
    sprite.dest = {static_cast<float>((i * 71) % 660), static_cast<float>((i * 29) % 1220), 56, 56};
    sprite.rotationDegrees = i % 10 == 0 ? 15.0f : 0.0f;
    sprite.fillAmount = i % 8 == 0 ? 0.6f : 1.0f;
    list.AddSprite({1, i % 5}, std::move(sprite));
  }
  if (!withTexts) {
    return;
  }
  for (int i = 0; i < kTexts; ++i) {
    engine::TextCommand text;
    // The 100 texts hold 30 distinct strings: 5 level labels (0, 2, 4, 6, 8) and 25 upgrade
    // labels.
    text.text = i % 4 == 0 ? "Lv. <color=#FFD700>" + std::to_string(i % 10) + "</color>"
                           : "Upgrade " + std::to_string(i % 25);
    text.fontSize = 22;
    text.rect = {static_cast<float>((i * 41) % 600), static_cast<float>((i * 67) % 1220), 120, 30};
    text.horizontal = engine::HorizontalAlign::Center;
    text.vertical = engine::VerticalAlign::Middle;
    list.AddText({2, 0}, std::move(text));
  }
}

void BM_FillDrawList(benchmark::State& state) {
  engine::DrawList list;
  for (auto _ : state) {
    FillScreen(list, false);
    benchmark::DoNotOptimize(list.Size());
  }
}
BENCHMARK(BM_FillDrawList);

void SdlOffscreenSubmit(benchmark::State& state, bool withTexts) {
  // Must come before the renderer is created, because SDL picks its video driver when video
  // starts. The 1 replaces a value already set.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::SetLogLevel(spdlog::level::warn);
  engine::SdlRendererOptions options;
  engine::RenderStatus status = engine::RenderStatus::Ok();
  auto renderer = engine::SdlRenderer::Create(options, status);
  // A null renderer is the failure signal, and status then holds the reason.
  if (renderer == nullptr) {
    state.SkipWithError(status.error().c_str());
    return;
  }
  engine::DrawList list;
  FillScreen(list, withTexts);
  // One frame first, so every label and text is already a cached texture.
  renderer->BeginFrame(engine::Color::Black());
  renderer->Submit(list);
  renderer->EndFrame();
  for (auto _ : state) {
    renderer->BeginFrame(engine::Color::Black());
    renderer->Submit(list);
    benchmark::DoNotOptimize(renderer->EndFrame());
  }
  state.counters["cached_texts"] = static_cast<double>(renderer->CachedTextCount());
}

void BM_SdlOffscreenSubmit(benchmark::State& state) {
  SdlOffscreenSubmit(state, false);
}
BENCHMARK(BM_SdlOffscreenSubmit)->Unit(benchmark::kMillisecond);

void BM_SdlOffscreenSubmitWithTexts(benchmark::State& state) {
  SdlOffscreenSubmit(state, true);
}
BENCHMARK(BM_SdlOffscreenSubmitWithTexts)->Unit(benchmark::kMillisecond);

}  // namespace
