#pragma once

#include <cstddef>
#include <optional>
#include <unordered_set>

#include "engine/geometry/rect.h"
#include "engine/math/vector.h"
#include "engine/world/grid_layout.h"

namespace engine {

// Which cells of a grid hold a tile: the obstacles of a floor, say. Only presence is kept;
// how a tile looks is the renderer's business.
class TileMap {
 public:
  TileMap() = default;
  explicit TileMap(GridLayout layout) : layout_(layout) {}

  const GridLayout& Layout() const { return layout_; }

  void SetTile(GridCell cell) { tiles_.insert(cell); }
  void ClearTile(GridCell cell) { tiles_.erase(cell); }
  void Clear() { tiles_.clear(); }
  bool HasTile(GridCell cell) const { return tiles_.contains(cell); }
  // Whether a tile lies in the cell that holds the world point.
  bool HasTileAt(Vec2 world) const { return HasTile(layout_.WorldToCell(world)); }
  std::size_t TileCount() const { return tiles_.size(); }

  // The smallest range of cells holding every tile; nullopt for an empty map.
  std::optional<GridBounds> CellBounds() const;
  // The same range as a world rectangle, from the lower-left to the upper-right corner.
  std::optional<Rect> WorldBounds() const;

 private:
  GridLayout layout_;
  std::unordered_set<GridCell, GridCellHash> tiles_;
};

}  // namespace engine
