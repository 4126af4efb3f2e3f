#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/math/vector.h"
#include "engine/world/grid_layout.h"
#include "restaurant/floor/in_game_path.h"

namespace engine {
class TileMap;
}

// The floor's grid path finder: square cells over the stage, an eight-neighbour A* search and a
// cache of every route found, keyed by start and end cell in both directions.
class InGameAstar {
 public:
  struct Node {
    bool isObstacle = false;
    const Node* ParentNode = nullptr;
    engine::Vec3 WorldPos;  // the cell centre
    int x = 0;
    int y = 0;
    int G = 0;
    int H = 0;
    int F() const { return G + H; }
  };
  using Route = std::vector<const Node*>;

  // Step costs of the search: straight and diagonal.
  static constexpr int kStraightCost = 10;
  static constexpr int kDiagonalCost = 14;

  // Builds the grid over gridWorldSize centred on position; a cell is an obstacle when the tile
  // map holds a tile under its centre. Any earlier grid and its cached routes are dropped.
  void Build(engine::Vec2 position, engine::Vec2 gridWorldSize, engine::Vec2 cellSize,
             const engine::TileMap& obstacles);

  engine::Vec2 MapSize() const { return gridWorldSize_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // The node of the cell holding the position; null outside the grid.
  const Node* WorldToNode(engine::Vec3 worldPosition) const;
  const Node* GetNode(int x, int y) const;

  // The route from the start cell to the target cell, both included, or null when either end
  // lies outside the grid or the target cannot be reached. The list is the cache's own: it
  // stays valid until the grid changes, so a walker copies what it needs.
  const Route* FindPath(engine::Vec3 startPosition, engine::Vec3 endPosition);

  // A smooth path through the route's cell centres, walked in one time unit per node.
  static InGamePath CreatePath(const Route& points);

  // Changes one cell; the cached routes no longer hold, so they are dropped.
  void SetObstacle(int x, int y, bool obstacle);
  void ClearCache();

  std::size_t CachedRouteCount() const { return cachedCount_; }
  // Searches run so far (cache hits not counted).
  int SearchCount() const { return searchCount_; }
  // Grows whenever the grid changes; a walker can tell its copied route is stale.
  std::uint64_t GridVersion() const { return gridVersion_; }

 private:
  struct NodeState {
    std::uint32_t closedStamp = 0;
    std::uint32_t openStamp = 0;
    int openCount = 0;  // entries of this node in the open list of the running search
  };

  Node* At(int x, int y) { return &nodes_[static_cast<std::size_t>(x * height_ + y)]; }
  NodeState& StateOf(const Node* node) {
    return states_[static_cast<std::size_t>(node->x * height_ + node->y)];
  }
  std::optional<engine::GridCell> CellOf(engine::Vec3 worldPosition) const;
  void OpenListAdd(int checkX, int checkY);
  void Remember(const Node* start, const Node* end, Route route);
  static std::uint64_t KeyOf(const Node* start, const Node* end);

  engine::Vec2 gridWorldSize_;
  engine::Vec2 cellSize_{1.0f, 1.0f};
  engine::Vec2 worldBottomLeft_;
  int width_ = 0;
  int height_ = 0;
  std::vector<Node> nodes_;
  std::vector<NodeState> states_;

  // The running search; fields so searches never overlap and their lists keep their capacity.
  Node* StartNode = nullptr;
  Node* TargetNode = nullptr;
  Node* CurNode = nullptr;
  std::vector<Node*> OpenList;
  std::uint32_t searchStamp_ = 0;

  // Routes in the order found; lookup by key. The first route stored for a key answers it.
  std::deque<Route> routes_;
  std::unordered_map<std::uint64_t, const Route*> cache_;
  std::size_t cachedCount_ = 0;
  int searchCount_ = 0;
  std::uint64_t gridVersion_ = 0;
};
