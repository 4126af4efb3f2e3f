#pragma once

#include <algorithm>

#include "engine/math/vector.h"

namespace engine {

// An axis-aligned rectangle: (x, y) is the corner with the smaller coordinates. The same type
// serves every space; which corner that is depends on the space's y axis:
//  - screen pixels (renderers, draw lists): y grows down, so (x, y) is the top-left corner;
//  - UI canvases and the world: y grows up, so (x, y) is the lower-left corner.
// FlipY moves a rectangle from one convention to the other.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr bool operator==(const Rect&) const = default;

  static constexpr Rect FromMinMax(Vec2 min, Vec2 max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }
  static constexpr Rect FromCenter(Vec2 center, Vec2 halfExtents) {
    return FromMinMax(center - halfExtents, center + halfExtents);
  }

  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Max() const { return {x + width, y + height}; }
  constexpr Vec2 Size() const { return {width, height}; }
  constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool IsEmpty() const { return width <= 0.0f || height <= 0.0f; }

  // Edges included on the low side only, so two touching rectangles never both claim a point
  // (what picking and clipping need).
  constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.y >= y && p.x < XMax() && p.y < YMax();
  }
  // Every edge included (what bounds and visibility tests need: a point on the edge is in).
  constexpr bool ContainsWithEdges(Vec2 p) const {
    return p.x >= x && p.x <= XMax() && p.y >= y && p.y <= YMax();
  }
  // Touching edges count as overlapping.
  constexpr bool OverlapsWithEdges(const Rect& o) const {
    return x <= o.XMax() && o.x <= XMax() && y <= o.YMax() && o.y <= YMax();
  }

  // The overlap of two rectangles; zero size (at the overlap's corner) when they do not meet.
  static constexpr Rect Intersect(const Rect& a, const Rect& b) {
    const float left = std::max(a.x, b.x);
    const float low = std::max(a.y, b.y);
    const float right = std::min(a.XMax(), b.XMax());
    const float high = std::min(a.YMax(), b.YMax());
    if (right <= left || high <= low) {
      return {left, low, 0.0f, 0.0f};
    }
    return {left, low, right - left, high - low};
  }
};

// The same rectangle seen with the y axis turned over in a space `spaceHeight` tall: a UI
// rectangle (y up) becomes screen pixels (y down) and back again.
constexpr Rect FlipY(const Rect& rect, float spaceHeight) {
  return {rect.x, spaceHeight - rect.YMax(), rect.width, rect.height};
}

}  // namespace engine
