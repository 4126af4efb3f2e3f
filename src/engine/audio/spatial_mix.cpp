/*
 * Turns a source's offset from the listener into a linear distance gain and a pan that follows the
 * horizontal offset alone, and turns a pan into two channel levels.
 */
#include "engine/audio/spatial_mix.h"

#include <algorithm>
#include <cmath>

namespace engine {

SpatialMix ComputeSpatialMix(Vec2 source, Vec2 listener, const SpatialSettings& settings) {
  const float dx = source.x - listener.x;
  const float dy = source.y - listener.y;
  const float distance = std::sqrt(dx * dx + dy * dy);
  SpatialMix mix;
  const float nearEdge = std::max(0.0f, settings.fullVolumeDistance);
  const float farEdge = settings.silentDistance;
  // Testing the near edge first leaves the last branch a positive divisor, even when the two edges
  // coincide.
  if (distance <= nearEdge) {
    mix.gain = 1.0f;
  } else if (distance >= farEdge) {
    mix.gain = 0.0f;
  } else {
    mix.gain = 1.0f - (distance - nearEdge) / (farEdge - nearEdge);
  }
  mix.pan = settings.panWidth > 0.0f ? std::clamp(dx / settings.panWidth, -1.0f, 1.0f) : 0.0f;
  return mix;
}

StereoLevels LevelsForPan(float pan) {
  pan = std::clamp(pan, -1.0f, 1.0f);
  const auto level = [](float share) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(share, 0.0f, 1.0f) * 255.0f));
  };
  // A pan of 0.5 gives 128 and 255, as the right share of 1.5 is clamped to 1.
  return {level(1.0f - pan), level(1.0f + pan)};
}

}  // namespace engine
