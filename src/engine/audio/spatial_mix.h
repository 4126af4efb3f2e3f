#pragma once

#include <cstdint>

#include "engine/audio/audio.h"

namespace engine {

struct SpatialMix {
  float gain = 1.0f;  // 0..1
  float pan = 0.0f;   // -1 left .. 1 right
};

SpatialMix ComputeSpatialMix(Vec2 source, Vec2 listener, const SpatialSettings& settings);

// Channel levels (0..255) for a pan. The centre keeps both sides at full level, so a sound
// straight ahead is as loud as a sound without panning.
struct StereoLevels {
  std::uint8_t left = 255;
  std::uint8_t right = 255;

  bool operator==(const StereoLevels&) const = default;
};
StereoLevels LevelsForPan(float pan);

}  // namespace engine
