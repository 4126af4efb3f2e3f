#pragma once

#include <cstddef>
#include <functional>

#include "engine/math/vector.h"

namespace engine {

// Integer indices of one grid cell.
struct GridCell {
  int x = 0;
  int y = 0;
  constexpr bool operator==(const GridCell&) const = default;
};

struct GridCellHash {
  std::size_t operator()(GridCell c) const noexcept {
    return std::hash<long long>()((static_cast<long long>(c.x) << 32) ^
                                  static_cast<unsigned int>(c.y));
  }
};

// Inclusive range of cells.
struct GridBounds {
  GridCell min;
  GridCell max;
  constexpr bool Contains(GridCell c) const {
    return c.x >= min.x && c.x <= max.x && c.y >= min.y && c.y <= max.y;
  }
  constexpr bool operator==(const GridBounds&) const = default;
};

// A grid of equal rectangular cells laid over the world plane: cell (0, 0) has its lower-left
// corner at the origin, x grows to the right and y upwards.
class GridLayout {
 public:
  GridLayout() = default;
  // Sizes that are not positive are taken as 1, so a broken template cannot divide by zero.
  explicit GridLayout(Vec2 cellSize, Vec2 origin = {});

  Vec2 CellSize() const { return cellSize_; }
  Vec2 Origin() const { return origin_; }

  // The cell holding a world point; a point on a boundary belongs to the cell above/right.
  GridCell WorldToCell(Vec2 world) const;
  Vec2 CellCorner(GridCell cell) const;
  Vec2 CellCenter(GridCell cell) const;

 private:
  Vec2 cellSize_{1.0f, 1.0f};
  Vec2 origin_;
};

}  // namespace engine
