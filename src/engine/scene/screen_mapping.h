#pragma once

#include "engine/math/vector.h"

namespace engine {

class OrthoCamera;

// How a flat space (world units, y up) lands on draw-list pixels (origin top-left, y down):
// the point `origin` of the space sits at pixel `pixelOrigin`, and one unit is `pixelsPerUnit`
// pixels both ways. The world pass makes one from its camera; a UI walker can make one for a
// canvas to draw particles under it.
struct ScreenMapping {
  Vec2 origin;
  Vec2 pixelOrigin;
  float pixelsPerUnit = 1.0f;

  constexpr Vec2 ToPixels(Vec2 point) const {
    return {pixelOrigin.x + (point.x - origin.x) * pixelsPerUnit,
            pixelOrigin.y - (point.y - origin.y) * pixelsPerUnit};
  }
  // The same mapping with `point` as the origin of the space.
  constexpr ScreenMapping CenteredOn(Vec2 point) const {
    return {{0.0f, 0.0f}, ToPixels(point), pixelsPerUnit};
  }

  // The camera's view on its viewport's pixels.
  static ScreenMapping FromCamera(const OrthoCamera& camera);
};

}  // namespace engine
