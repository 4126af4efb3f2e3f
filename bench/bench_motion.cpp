// Speed of the per-frame motion work: stepping many tweens, and walkers asking a smooth path
// for their point.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/geometry/smooth_path.h"
#include "engine/math/vector.h"
#include "engine/tween/tween_manager.h"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

// Tweens that loop forever, so every tick steps all of them.
void BM_TweenTick(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  engine::TweenManager tweens;
  std::vector<float> values(count, 0.0f);
  for (std::size_t i = 0; i < count; ++i) {
    float* v = &values[i];
    tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.001f * i)
        .SetEase(engine::Ease::OutQuart)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  for (auto _ : state) {
    tweens.Tick(kFrame, kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_TweenTick)->Arg(1000);

// Position moves in sequences (hop, wait, move), as reward flights and squashes run them.
void BM_TweenTickSequences(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  engine::TweenManager tweens;
  std::vector<Vec3> positions(count);
  for (std::size_t i = 0; i < count; ++i) {
    Vec3* p = &positions[i];
    auto move = [&tweens, p](Vec3 to, float seconds) -> engine::Tween& {
      return tweens.To([p] { return *p; }, [p](Vec3 x) { *p = x; }, to, seconds)
          .SetEase(engine::Ease::InQuart);
    };
    engine::Sequence& s = tweens.CreateSequence();
    s.Append(move({1, 2, 0}, 0.5f)).AppendInterval(0.25f).Append(move({3, 0, 0}, 0.75f));
    s.SetLoops(-1);
  }
  for (auto _ : state) {
    tweens.Tick(kFrame, kFrame);
    benchmark::DoNotOptimize(positions.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_TweenTickSequences)->Arg(1000);

// A grid route of 24 cells with turns, like a walk across a floor.
std::vector<Vec2> Route() {
  std::vector<Vec2> route;
  Vec2 at{0.5f, 0.5f};
  const Vec2 steps[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {1, 0}, {1, -1}};
  for (int i = 0; i < 24; ++i) {
    route.push_back(at);
    at += steps[i % 6];
  }
  return route;
}

void BM_SmoothPathPointAtFraction(benchmark::State& state) {
  const engine::SmoothPath path(Route());
  float f = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(path.PointAtFraction(f));
    f += 0.0137f;
    if (f > 1.0f) {
      f -= 1.0f;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SmoothPathPointAtFraction);

void BM_SmoothPathBuild(benchmark::State& state) {
  const std::vector<Vec2> route = Route();
  for (auto _ : state) {
    engine::SmoothPath path(route);
    benchmark::DoNotOptimize(path.Length());
  }
}
BENCHMARK(BM_SmoothPathBuild);

}  // namespace
