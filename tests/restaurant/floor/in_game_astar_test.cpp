/*
 * Checks the grid route search, its route cache and the timed path made from a route. Most tests
 * draw a small map as text, turn it into a grid with GridOf and compare the nodes of a found route
 * as cells. The cache is watched through the search and entry counters, since a repeated request
 * has to return a stored route without a new search. Routes come back as pointers, which the tests
 * read before they change the grid.
 */
#include "restaurant/floor/in_game_astar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/tile_map.h"

namespace {

// A grid drawn as text, top row first: '#' is an obstacle. Cell (x, y) has its centre at
// (x + 0.5, y + 0.5), so the grid's corner is the world origin.
InGameAstar GridOf(const std::vector<std::string>& rows) {
  // Rows are taken to be equally long and at least one must be given, as the width is read from
  // the first.
  const int height = static_cast<int>(rows.size());
  const int width = static_cast<int>(rows.front().size());
  engine::TileMap obstacles{engine::GridLayout({1.0f, 1.0f})};
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x) {
      if (rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)] == '#') {
        // Text runs from the top down but y grows upwards, so the rows are flipped: in a grid of
        // three rows, row 0 becomes y = 2.
        obstacles.SetTile({x, height - 1 - row});
      }
    }
  }
  InGameAstar astar;
  const engine::Vec2 size{static_cast<float>(width), static_cast<float>(height)};
  // Build takes the centre of the map, not its corner; half the size as centre puts the lower left
  // corner at (0, 0), which At relies on.
  astar.Build(size * 0.5f, size, {1.0f, 1.0f}, obstacles);
  return astar;
}

engine::Vec3 At(int x, int y) {
  return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f};
}

std::vector<engine::GridCell> CellsOf(const InGameAstar::Route& route) {
  std::vector<engine::GridCell> cells;
  for (const InGameAstar::Node* node : route) {
    cells.push_back({node->x, node->y});
  }
  return cells;
}

struct RouteCase {
  const char* name;
  std::vector<std::string> grid;
  engine::Vec3 from;
  engine::Vec3 to;
  bool found;
  // Left empty where several routes are equally good, as around a wall, so the test does not
  // depend on how ties are broken.
  std::vector<engine::GridCell> cells;  // checked when not empty
};

TEST(InGameAstarFindPath, RoutesOnSmallGrids) {
  const RouteCase cases[] = {
      {"straight line",
       {"....."},
       At(0, 0),
       At(4, 0),
       true,
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {"diagonal first", {"...", "...", "..."}, At(0, 0), At(2, 2), true, {{0, 0}, {1, 1}, {2, 2}}},
      {"same cell", {"..."}, At(1, 0), At(1, 0), true, {{1, 0}}},
      {"around a wall", {"...", ".#.", "..."}, At(0, 1), At(2, 1), true, {}},
      {"corner-touching obstacles let a diagonal through",
       {".#", "#."},
       At(0, 0),
       At(1, 1),
       true,
       {{0, 0}, {1, 1}}},
      {"an obstacle target is still reached",
       {"..#"},
       At(0, 0),
       At(2, 0),
       true,
       {{0, 0}, {1, 0}, {2, 0}}},
      {"an obstacle start is left normally",
       {"#.."},
       At(0, 0),
       At(2, 0),
       true,
       {{0, 0}, {1, 0}, {2, 0}}},
      {"walled-in target", {".#.", "##.", "..."}, At(0, 2), At(2, 0), false, {}},
      {"target outside the grid", {"..."}, At(0, 0), At(5, 0), false, {}},
      {"start outside the grid", {"..."}, {-0.5f, 0.5f, 0.0f}, At(1, 0), false, {}},
      {"a position that is not a number",
       {"..."},
       {std::nanf(""), 0.5f, 0.0f},
       At(1, 0),
       false,
       {}},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    InGameAstar astar = GridOf(c.grid);
    const InGameAstar::Route* route = astar.FindPath(c.from, c.to);
    // An ASSERT leaves the whole test, so later cases do not run after a wrong result here; the
    // trace above names the case.
    ASSERT_EQ(route != nullptr, c.found);
    if (route == nullptr) {
      // A failed search stores nothing, so asking again would not find a remembered failure.
      EXPECT_EQ(astar.CachedRouteCount(), 0u);
      continue;
    }
    const auto cells = CellsOf(*route);
    // The route has to start and end in the cells of the two positions, even when one of them is
    // an obstacle.
    const auto* first = astar.WorldToNode(c.from);
    const auto* last = astar.WorldToNode(c.to);
    EXPECT_EQ(cells.front(), (engine::GridCell{first->x, first->y}));
    EXPECT_EQ(cells.back(), (engine::GridCell{last->x, last->y}));
    for (std::size_t i = 1; i < route->size(); ++i) {
      const auto* a = (*route)[i - 1];
      const auto* b = (*route)[i];
      // Neighbouring nodes may differ by one in x, in y or in both, so diagonal steps pass and
      // jumps do not.
      EXPECT_LE(std::abs(a->x - b->x), 1);
      EXPECT_LE(std::abs(a->y - b->y), 1);
      // The target is the one obstacle a route may step on; the start is not looked at, as the
      // loop begins with the second node.
      EXPECT_TRUE(!b->isObstacle || b == last) << "through an obstacle at " << b->x << "," << b->y;
    }
    if (!c.cells.empty()) {
      EXPECT_EQ(cells, c.cells);
    }
  }
}

TEST(InGameAstarFindPath, EveryRouteIsCachedInBothDirections) {
  InGameAstar astar = GridOf({"....", ".##.", "...."});
  const InGameAstar::Route* there = astar.FindPath(At(0, 0), At(3, 2));
  ASSERT_NE(there, nullptr);
  EXPECT_EQ(astar.SearchCount(), 1);
  // One search fills two entries, the route and its reverse.
  EXPECT_EQ(astar.CachedRouteCount(), 2u);

  // Comparing pointers shows that the stored route itself comes back and not an equal one searched
  // again.
  EXPECT_EQ(astar.FindPath(At(0, 0), At(3, 2)), there);
  // Any point of the same cells hits the same entry.
  EXPECT_EQ(astar.FindPath({0.1f, 0.9f, 3.0f}, {3.9f, 2.1f, 0.0f}), there);
  const InGameAstar::Route* back = astar.FindPath(At(3, 2), At(0, 0));
  ASSERT_NE(back, nullptr);
  // Still one search: the way back was answered from the reversed entry.
  EXPECT_EQ(astar.SearchCount(), 1);
  auto reversed = CellsOf(*there);
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(CellsOf(*back), reversed);
}

TEST(InGameAstarFindPath, SameCellStoresTwoEntriesUnderOneKey) {
  InGameAstar astar = GridOf({"..."});
  ASSERT_NE(astar.FindPath(At(1, 0), At(1, 0)), nullptr);
  // There and back have the same key when start and target are one cell, yet both entries are
  // kept; the lookup below must still find one without searching again.
  EXPECT_EQ(astar.CachedRouteCount(), 2u);
  ASSERT_NE(astar.FindPath(At(1, 0), At(1, 0)), nullptr);
  EXPECT_EQ(astar.SearchCount(), 1);
}

TEST(InGameAstarFindPath, AGridChangeDropsTheCachedRoutes) {
  InGameAstar astar = GridOf({"...", "...", "..."});
  const InGameAstar::Route* open = astar.FindPath(At(0, 1), At(2, 1));
  ASSERT_NE(open, nullptr);
  ASSERT_EQ(open->size(), 3u);
  // The length of the open route is checked before this point because the changes below drop the
  // cache that the pointer leads into.
  const auto version = astar.GridVersion();

  // Blocks the whole middle column, so the left and right sides are cut apart.
  for (int y = 0; y < 3; ++y) {
    astar.SetObstacle(1, y, true);
  }
  EXPECT_EQ(astar.CachedRouteCount(), 0u);
  EXPECT_GT(astar.GridVersion(), version);
  EXPECT_EQ(astar.FindPath(At(0, 1), At(2, 1)), nullptr);

  // Opening only the top cell of the column leaves one way across, two diagonal steps over (1, 2).
  // It also shows that the earlier failure is not remembered.
  astar.SetObstacle(1, 2, false);
  const InGameAstar::Route* detour = astar.FindPath(At(0, 1), At(2, 1));
  ASSERT_NE(detour, nullptr);
  EXPECT_EQ(CellsOf(*detour), (std::vector<engine::GridCell>{{0, 1}, {1, 2}, {2, 1}}));
}

TEST(InGameAstarGrid, SizeRoundsHalvesToEvenAndCellsAreLookedUpByPosition) {
  engine::TileMap none{engine::GridLayout({1.0f, 1.0f})};
  InGameAstar astar;
  // Both sizes end in a half and go to the even neighbour: 2.5 gives 2 cells and 3.5 gives 4,
  // where rounding halves up would give 3 and 4.
  astar.Build({0.0f, 0.0f}, {2.5f, 3.5f}, {1.0f, 1.0f}, none);
  EXPECT_EQ(astar.Width(), 2);
  EXPECT_EQ(astar.Height(), 4);

  // A centre of (10, 20) and a size of 30 by 10 put the lower left corner at (-5, 15), so the
  // point just inside it falls in cell (0, 0) with its centre at (-4.5, 15.5).
  astar.Build({10.0f, 20.0f}, {30.0f, 10.0f}, {1.0f, 1.0f}, none);
  EXPECT_EQ(astar.MapSize(), (engine::Vec2{30.0f, 10.0f}));
  const InGameAstar::Node* corner = astar.WorldToNode({-4.99f, 15.01f, 0.0f});
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->x, 0);
  EXPECT_EQ(corner->y, 0);
  EXPECT_EQ(corner->WorldPos, (engine::Vec3{-4.5f, 15.5f, 0.0f}));
  // x = 25 is exactly the right edge, 10 + 15, and already lies outside the grid.
  EXPECT_EQ(astar.WorldToNode({25.0f, 20.0f, 0.0f}), nullptr);
  EXPECT_EQ(astar.GetNode(30, 0), nullptr);
  EXPECT_EQ(astar.GetNode(-1, 0), nullptr);

  // A broken template size gives an empty grid, not a huge or negative one.
  astar.Build({0.0f, 0.0f}, {-3.0f, std::nanf("")}, {1.0f, 1.0f}, none);
  EXPECT_EQ(astar.Width(), 0);
  EXPECT_EQ(astar.FindPath({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}), nullptr);
}

TEST(InGamePathWalk, ARouteOfNNodesTakesNTimeFromCentreToCentre) {
  InGameAstar astar = GridOf({"....."});
  // The two positions are off centre on purpose: the path still runs from 0.5 to 4.5, the centres
  // of the first and last cell.
  const InGameAstar::Route* route = astar.FindPath({0.2f, 0.7f, 0.0f}, {4.9f, 0.1f, 0.0f});
  ASSERT_NE(route, nullptr);
  const InGamePath path = InGameAstar::CreatePath(*route);
  // Five nodes take five units of time, although there are only four steps between them.
  EXPECT_EQ(path.TotalDuration(), 5.0f);
  EXPECT_EQ(path.GetPathByTime(0.0f), (engine::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(path.GetPathByTime(5.0f), (engine::Vec2{4.5f, 0.5f}));
  EXPECT_EQ(path.GetPathByTime(9.0f), (engine::Vec2{4.5f, 0.5f}));
  EXPECT_GE(path.GetPathRatioByTime(5.0f), 1.0f);
  // The index one past the last point gives a marker, and its time is 0, instead of reading beyond
  // the path.
  EXPECT_EQ(path.GetPathIndex(path.GetPathIndexMax()), InGamePath::kBeyondEnd);
  EXPECT_EQ(path.GetTimebyIdx(path.GetPathIndexMax()), 0.0f);
  // Positions beyond either end are held to the last or first index.
  EXPECT_EQ(path.GetRatioByIdx({9.0f, 0.5f, 0.0f}), path.GetPathIndexMax() - 1);
  EXPECT_EQ(path.GetRatioByIdx({-3.0f, 0.5f, 0.0f}), 0u);

  // A path without points and without duration counts as finished from the start, so no division
  // by zero shows up in the ratio.
  const InGamePath empty(engine::SmoothPath{}, 0.0f);
  EXPECT_EQ(empty.GetPathRatioByTime(0.0f), 1.0f);
  EXPECT_EQ(empty.GetRatioByIdx({1.0f, 1.0f, 0.0f}), 0u);
}

}  // namespace
