#pragma once

#include <algorithm>

#include "engine/geometry/vec.h"

namespace engine {

// An axis-aligned rectangle in world units, edges included.
struct WorldRect {
  geom::Vec2 min;
  geom::Vec2 max;

  static constexpr WorldRect FromCenter(geom::Vec2 center, geom::Vec2 halfExtents) {
    return {center - halfExtents, center + halfExtents};
  }

  constexpr geom::Vec2 Center() const { return (min + max) * 0.5f; }
  constexpr geom::Vec2 Size() const { return max - min; }
  constexpr bool Contains(geom::Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  // Touching edges count as overlapping.
  constexpr bool Overlaps(const WorldRect& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
  constexpr bool operator==(const WorldRect&) const = default;
};

}  // namespace engine
