/*
 * Works out the occupied range from the stored tiles on each call, first in cells, then in world
 * units.
 */
#include "engine/world/tile_map.h"

#include <algorithm>

namespace engine {

std::optional<GridBounds> TileMap::CellBounds() const {
  if (tiles_.empty()) {
    return std::nullopt;
  }
  GridBounds bounds{*tiles_.begin(), *tiles_.begin()};
  for (const GridCell& c : tiles_) {
    bounds.min = {std::min(bounds.min.x, c.x), std::min(bounds.min.y, c.y)};
    bounds.max = {std::max(bounds.max.x, c.x), std::max(bounds.max.y, c.y)};
  }
  return bounds;
}

std::optional<Rect> TileMap::WorldBounds() const {
  const std::optional<GridBounds> cells = CellBounds();
  if (!cells) {
    return std::nullopt;
  }
  // The cell range is inclusive, so the far corner is that of the next cell: a lone tile at (2, 3)
  // with size 1 and origin 0 spans (2, 3) to (3, 4).
  return Rect::FromMinMax(layout_.CellCorner(cells->min),
                          layout_.CellCorner({cells->max.x + 1, cells->max.y + 1}));
}

}  // namespace engine
