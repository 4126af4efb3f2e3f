#pragma once

#include <cstdint>

namespace engine {

// The clock state of the current frame. Deltas are per frame; totals are doubles so long runs
// keep their precision.
struct FrameTime {
  float deltaTime = 0.0f;          // scaled by timeScale
  float unscaledDeltaTime = 0.0f;  // the real (or fixed-step) frame time
  float timeScale = 1.0f;
  double time = 0.0;  // scaled seconds since the runtime started
  double unscaledTime = 0.0;
  std::int64_t frameCount = 0;  // frames ticked so far, the current one included
};

}  // namespace engine
