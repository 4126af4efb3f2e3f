#pragma once

#include <algorithm>

#include "engine/math/vector.h"

namespace engine {

// An axis-aligned rectangle in world units, edges included.
struct WorldRect {
  Vec2 min;
  Vec2 max;

  static constexpr WorldRect FromCenter(Vec2 center, Vec2 halfExtents) {
    return {center - halfExtents, center + halfExtents};
  }

  constexpr Vec2 Center() const { return (min + max) * 0.5f; }
  constexpr Vec2 Size() const { return max - min; }
  constexpr bool Contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  // Touching edges count as overlapping.
  constexpr bool Overlaps(const WorldRect& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
  constexpr bool operator==(const WorldRect&) const = default;
};

}  // namespace engine
