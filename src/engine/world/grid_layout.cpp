/*
 * Converts between world points and integer grid cells by shifting by the origin and scaling by
 * the cell size.
 */
#include "engine/world/grid_layout.h"

#include <cmath>

namespace engine {

GridLayout::GridLayout(Vec2 cellSize, Vec2 origin)
    : cellSize_(cellSize.x > 0.0f ? cellSize.x : 1.0f, cellSize.y > 0.0f ? cellSize.y : 1.0f),
      origin_(origin) {}

GridCell GridLayout::WorldToCell(Vec2 world) const {
  // Floor, not a bare cast, which rounds towards zero: with size 1 and origin 0, x = -0.5 lies in
  // cell -1.
  return {static_cast<int>(std::floor((world.x - origin_.x) / cellSize_.x)),
          static_cast<int>(std::floor((world.y - origin_.y) / cellSize_.y))};
}

Vec2 GridLayout::CellCorner(GridCell cell) const {
  return {origin_.x + static_cast<float>(cell.x) * cellSize_.x,
          origin_.y + static_cast<float>(cell.y) * cellSize_.y};
}

Vec2 GridLayout::CellCenter(GridCell cell) const {
  return CellCorner(cell) + Vec2{cellSize_.x * 0.5f, cellSize_.y * 0.5f};
}

}  // namespace engine
