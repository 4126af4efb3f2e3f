/*
 * Answers for a walking path by time, by vertex number and by nearest point, and gives a fixed
 * answer for a path without time or a vertex past the end.
 */
#include "restaurant/floor/in_game_path.h"

#include <utility>

InGamePath::InGamePath(engine::SmoothPath path, float totalTime)
    : mainPath_(std::move(path)), totalTime_(totalTime) {}

float InGamePath::GetPathRatioByTime(float time) const {
  // Written as a negated test so that a NaN time takes this branch too.
  if (!(totalTime_ > 0.0f)) {
    return 1.0f;
  }
  return time / totalTime_;
}

engine::Vec3 InGamePath::GetPathIndex(std::size_t idx) const {
  if (idx >= mainPath_.VertexCount()) {
    return kBeyondEnd;
  }
  return engine::Vec3(mainPath_.Vertex(idx));
}

engine::Vec3 InGamePath::GetPathLast() const {
  const std::size_t count = mainPath_.VertexCount();
  return count == 0 ? kBeyondEnd : GetPathIndex(count - 1);
}

float InGamePath::GetTimebyIdx(std::size_t idx) const {
  if (idx >= mainPath_.VertexCount()) {
    return 0.0f;
  }
  return mainPath_.VertexFraction(idx);
}

// Compares squared distances, which rank the vertices just as true distances would, without a
// square root.
std::size_t InGamePath::GetRatioByIdx(engine::Vec3 point) const {
  std::size_t best = 0;
  float bestDistance = 0.0f;
  for (std::size_t i = 0; i < mainPath_.VertexCount(); ++i) {
    const engine::Vec2 d = mainPath_.Vertex(i) - point.XY();
    const float distance = d.x * d.x + d.y * d.y;
    if (i == 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}
