/*
 * Turns a screen size into one scale factor by blending the two axis ratios as logarithms.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  match_ = std::clamp(match, 0.0f, 1.0f);
}

float CanvasScaler::ScaleFor(Vec2 screenSize) const {
  if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || reference_.x <= 0.0f ||
      reference_.y <= 0.0f) {
    return 1.0f;
  }
  // With reference 720x1280, screen 1440x1280 and match 0.5, the logs are 1 and 0, giving 2^0.5,
  // about 1.41.
  const float widthLog = std::log2(screenSize.x / reference_.x);
  const float heightLog = std::log2(screenSize.y / reference_.y);
  return std::exp2(widthLog + (heightLog - widthLog) * match_);
}

}  // namespace engine
