/*
 * Checks how GridLayout maps world points to cells and back, and how TileMap uses that mapping to
 * answer for tiles and bounds. A layout is a cell size and an origin, which is the lower-left
 * corner of cell (0, 0). Cells are found by rounding down, so points just below the origin fall in
 * cell -1 and not in cell 0.
 */
#include "engine/world/grid_layout.h"

#include <gtest/gtest.h>

#include "engine/world/tile_map.h"

namespace engine {
namespace {

struct CellCase {
  Vec2 cellSize;
  Vec2 origin;
  Vec2 world;
  GridCell cell;
};

// For example, (2.2, 4.9) with cells of (0.5, 2) from (1, 1) gives 1.2 / 0.5 = 2.4 and 3.9 / 2 =
// 1.95, hence cell (2, 1).
TEST(GridLayoutTest, WorldPointsFallInTheCellHoldingThem) {
  const CellCase cases[] = {
      {{1, 1}, {0, 0}, {0.5f, 0.5f}, {0, 0}},
      {{1, 1}, {0, 0}, {1.0f, 2.0f}, {1, 2}},  // a boundary belongs to the cell above/right
      {{1, 1}, {0, 0}, {-0.01f, 0.0f}, {-1, 0}},
      {{1, 1}, {-5, -10}, {0, 0}, {5, 10}},
      {{0.5f, 2}, {1, 1}, {2.2f, 4.9f}, {2, 1}},
      {{0.5f, 2}, {1, 1}, {0.9f, 0.9f}, {-1, -1}},
  };
  for (const CellCase& c : cases) {
    const GridLayout grid(c.cellSize, c.origin);
    EXPECT_EQ(grid.WorldToCell(c.world), c.cell) << c.world.x << ", " << c.world.y;
    // A cell's centre is inside that cell.
    EXPECT_EQ(grid.WorldToCell(grid.CellCenter(c.cell)), c.cell);
  }
}

TEST(GridLayoutTest, CentresAndCornersSitHalfACellApart) {
  const GridLayout grid({2, 0.5f}, {-3, 1});
  EXPECT_EQ(grid.CellCorner({0, 0}), (Vec2{-3, 1}));
  EXPECT_EQ(grid.CellCorner({2, -2}), (Vec2{1, 0}));
  EXPECT_EQ(grid.CellCenter({2, -2}), (Vec2{2, 0.25f}));
}

TEST(GridLayoutTest, CellSizesThatAreNotPositiveCountAsOne) {
  const GridLayout grid({0, -2}, {0, 0});
  EXPECT_EQ(grid.CellSize(), (Vec2{1, 1}));
  EXPECT_EQ(grid.WorldToCell({2.5f, 3.5f}), (GridCell{2, 3}));
}

TEST(TileMapTest, AnswersWhetherATileLiesUnderAWorldPoint) {
  TileMap map(GridLayout({1, 1}, {-4, -4}));
  map.SetTile({0, 0});
  // Seen from the origin (-4, -4), this tile covers x -1 to 0 and y 1 to 2.
  map.SetTile({3, 5});
  struct Probe {
    Vec2 world;
    bool tile;
  };
  const Probe probes[] = {
      {{-4, -4}, true},      {{-3.01f, -3.01f}, true}, {{-3, -3}, false},
      {{-0.5f, 1.5f}, true}, {{-0.5f, 2.5f}, false},   {{10, 10}, false},
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(map.HasTileAt(p.world), p.tile) << p.world.x << ", " << p.world.y;
  }
  map.ClearTile({0, 0});
  EXPECT_FALSE(map.HasTileAt({-4, -4}));
}

TEST(TileMapTest, BoundsCoverEveryTile) {
  TileMap map(GridLayout({2, 1}, {0, 0}));
  EXPECT_EQ(map.CellBounds(), std::nullopt);
  EXPECT_EQ(map.WorldBounds(), std::nullopt);
  map.SetTile({1, -2});
  map.SetTile({-3, 4});
  map.SetTile({0, 0});
  // Cell bounds include their last cell, while world bounds run to its far edge: cell (1, 4) ends
  // at x (1 + 1) * 2 = 4 and y 5.
  EXPECT_EQ(map.CellBounds(), (GridBounds{{-3, -2}, {1, 4}}));
  EXPECT_EQ(map.WorldBounds(), (Rect::FromMinMax({-6, -2}, {4, 5})));
}

}  // namespace
}  // namespace engine
