#include "restaurant/floor/in_game_astar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "engine/world/tile_map.h"

namespace {

// The neighbour order of the search; it decides which of equal routes is found.
constexpr int kNeighbours[8][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1},
                                   {0, 1}, {1, 0},  {0, -1},  {-1, 0}};

// Cell counts come from data: a size that is not a finite positive number gives no cells,
// and one that would not fit an int is held to a floor no stage comes near.
int CellCount(float worldSize, float cellSize) {
  constexpr float kMaxCells = 4096.0f;
  const float cells = std::nearbyint(worldSize / cellSize);
  if (!std::isfinite(cells) || cells <= 0.0f) {
    return 0;
  }
  return static_cast<int>(std::min(cells, kMaxCells));
}

}  // namespace

void InGameAstar::Build(engine::Vec2 position, engine::Vec2 gridWorldSize, engine::Vec2 cellSize,
                        const engine::TileMap& obstacles) {
  ClearCache();
  gridWorldSize_ = gridWorldSize;
  cellSize_ = {cellSize.x > 0.0f ? cellSize.x : 1.0f, cellSize.y > 0.0f ? cellSize.y : 1.0f};
  width_ = CellCount(gridWorldSize.x, cellSize_.x);
  height_ = CellCount(gridWorldSize.y, cellSize_.y);
  worldBottomLeft_ = position - engine::Vec2{gridWorldSize.x / 2.0f, gridWorldSize.y / 2.0f};
  nodes_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Node{});
  states_.assign(nodes_.size(), NodeState{});
  StartNode = TargetNode = CurNode = nullptr;
  for (int x = 0; x < width_; ++x) {
    for (int y = 0; y < height_; ++y) {
      Node& node = *At(x, y);
      const engine::Vec2 centre =
          worldBottomLeft_ + engine::Vec2{static_cast<float>(x) * cellSize_.x + cellSize_.x / 2.0f,
                                          static_cast<float>(y) * cellSize_.y + cellSize_.y / 2.0f};
      node.x = x;
      node.y = y;
      node.WorldPos = engine::Vec3(centre);
      node.isObstacle = obstacles.HasTileAt(centre);
    }
  }
  OpenList.reserve(nodes_.size() * 2);
}

std::optional<engine::GridCell> InGameAstar::CellOf(engine::Vec3 worldPosition) const {
  const float fx = std::floor((worldPosition.x - worldBottomLeft_.x) / cellSize_.x);
  const float fy = std::floor((worldPosition.y - worldBottomLeft_.y) / cellSize_.y);
  // The comparison fails for NaN too, so a broken position never indexes the grid.
  if (!(fx >= 0.0f && fy >= 0.0f && fx < static_cast<float>(width_) &&
        fy < static_cast<float>(height_))) {
    return std::nullopt;
  }
  return engine::GridCell{static_cast<int>(fx), static_cast<int>(fy)};
}

const InGameAstar::Node* InGameAstar::WorldToNode(engine::Vec3 worldPosition) const {
  const auto cell = CellOf(worldPosition);
  return cell ? GetNode(cell->x, cell->y) : nullptr;
}

const InGameAstar::Node* InGameAstar::GetNode(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    return nullptr;
  }
  return &nodes_[static_cast<std::size_t>(x * height_ + y)];
}

std::uint64_t InGameAstar::KeyOf(const Node* start, const Node* end) {
  const auto part = [](int v) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(v)); };
  return part(start->x) << 48 | part(start->y) << 32 | part(end->x) << 16 | part(end->y);
}

void InGameAstar::Remember(const Node* start, const Node* end, Route route) {
  routes_.push_back(std::move(route));
  ++cachedCount_;
  // The first route stored under a key keeps answering it.
  cache_.emplace(KeyOf(start, end), &routes_.back());
}

const InGameAstar::Route* InGameAstar::FindPath(engine::Vec3 startPosition,
                                                engine::Vec3 endPosition) {
  const auto startCell = CellOf(startPosition);
  const auto endCell = CellOf(endPosition);
  if (!startCell || !endCell) {
    return nullptr;
  }
  StartNode = At(startCell->x, startCell->y);
  TargetNode = At(endCell->x, endCell->y);
  if (const auto hit = cache_.find(KeyOf(StartNode, TargetNode)); hit != cache_.end()) {
    return hit->second;
  }

  ++searchCount_;
  if (++searchStamp_ == 0) {
    // After four billion searches the stamps wrap: start every node afresh once.
    std::fill(states_.begin(), states_.end(), NodeState{});
    searchStamp_ = 1;
  }
  OpenList.clear();
  // The start's cost is this search's own, not what an earlier search left on the node.
  StartNode->G = 0;
  StartNode->H = 0;
  OpenList.push_back(StartNode);
  NodeState& startState = StateOf(StartNode);
  startState.openStamp = searchStamp_;
  startState.openCount = 1;

  while (!OpenList.empty()) {
    // Not a strict lowest-F pick: a later entry wins only when it is no worse in F and strictly
    // better in H than the candidate of that moment.
    std::size_t pick = 0;
    for (std::size_t i = 1; i < OpenList.size(); ++i) {
      if (OpenList[i]->F() <= OpenList[pick]->F() && OpenList[i]->H < OpenList[pick]->H) {
        pick = i;
      }
    }
    CurNode = OpenList[pick];
    // The first occurrence leaves the open list; later copies of the node stay in it.
    const auto first = std::find(OpenList.begin(), OpenList.end(), CurNode);
    OpenList.erase(first);
    NodeState& state = StateOf(CurNode);
    --state.openCount;
    state.closedStamp = searchStamp_;

    if (CurNode == TargetNode) {
      Route route;
      for (const Node* node = TargetNode; node != StartNode; node = node->ParentNode) {
        route.push_back(node);
      }
      route.push_back(StartNode);
      Remember(TargetNode, StartNode, route);
      std::reverse(route.begin(), route.end());
      Remember(StartNode, TargetNode, route);
      return cache_.find(KeyOf(StartNode, TargetNode))->second;
    }
    for (const auto& [dx, dy] : kNeighbours) {
      OpenListAdd(CurNode->x + dx, CurNode->y + dy);
    }
  }
  return nullptr;
}

void InGameAstar::OpenListAdd(int checkX, int checkY) {
  if (checkX < 0 || checkY < 0 || checkX >= width_ || checkY >= height_) {
    return;
  }
  Node* node = At(checkX, checkY);
  NodeState& state = StateOf(node);
  if (state.closedStamp == searchStamp_) {
    return;
  }
  // The target may stand on an obstacle (a seat at a table): it is still reached.
  if (node->isObstacle && node != TargetNode) {
    return;
  }
  // No corner test: a diagonal step is allowed whatever the two cells beside it hold.
  const int step = (checkX == CurNode->x || checkY == CurNode->y) ? kStraightCost : kDiagonalCost;
  const int newG = CurNode->G + step;
  const bool inOpen = state.openStamp == searchStamp_ && state.openCount > 0;
  if (newG >= node->G && inOpen) {
    return;
  }
  node->G = newG;
  node->H = kStraightCost * (std::abs(checkX - TargetNode->x) + std::abs(checkY - TargetNode->y));
  node->ParentNode = CurNode;
  if (state.openStamp != searchStamp_) {
    state.openStamp = searchStamp_;
    state.openCount = 0;
  }
  ++state.openCount;
  OpenList.push_back(node);
}

InGamePath InGameAstar::CreatePath(const Route& points) {
  std::vector<engine::Vec2> anchors;
  anchors.reserve(points.size());
  for (const Node* node : points) {
    anchors.push_back(node->WorldPos.XY());
  }
  return InGamePath(engine::SmoothPath(std::move(anchors)), static_cast<float>(points.size()));
}

void InGameAstar::SetObstacle(int x, int y, bool obstacle) {
  if (GetNode(x, y) == nullptr) {
    return;
  }
  Node* node = At(x, y);
  if (node->isObstacle == obstacle) {
    return;
  }
  node->isObstacle = obstacle;
  ClearCache();
}

void InGameAstar::ClearCache() {
  cache_.clear();
  routes_.clear();
  cachedCount_ = 0;
  ++gridVersion_;
}
