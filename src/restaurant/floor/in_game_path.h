#pragma once

#include <cstddef>
#include <vector>

#include "engine/geometry/smooth_path.h"
#include "engine/math/vector.h"

// A walking path of the floor: a smooth curve through grid cell centres and its walking time.
// A walker keeps its own elapsed time t and stands at the point at fraction t / total time; it
// has arrived when the fraction reaches 1.
class InGamePath {
 public:
  // Answered for a vertex past the end, far off the floor.
  static constexpr engine::Vec3 kBeyondEnd{5000.0f, 0.0f, 0.0f};

  InGamePath() = default;
  InGamePath(engine::SmoothPath path, float totalTime);

  float TotalDuration() const { return totalTime_; }
  void SetPath(engine::SmoothPath path) { mainPath_ = std::move(path); }
  void SetTime(float time) { totalTime_ = time; }
  const engine::SmoothPath& MainPath() const { return mainPath_; }

  // Held to the ends (the stop rule).
  engine::Vec2 GetPathByRatio(float ratio) const { return mainPath_.PointAtFraction(ratio); }
  engine::Vec2 GetPathByTime(float time) const { return GetPathByRatio(GetPathRatioByTime(time)); }
  // A path of no time counts as walked, so a walker never divides by zero.
  float GetPathRatioByTime(float time) const;

  std::size_t GetPathIndexMax() const { return mainPath_.VertexCount(); }
  engine::Vec3 GetPathIndex(std::size_t idx) const;
  engine::Vec3 GetPathFirst() const { return GetPathIndex(0); }
  engine::Vec3 GetPathLast() const;
  float GetTimebyIdx(std::size_t idx) const;
  std::size_t GetPathIdxAtRatio(float ratio) const {
    return mainPath_.VertexIndexAtFraction(ratio);
  }
  std::size_t GetPathIdxAtTime(float time) const {
    return GetPathIdxAtRatio(GetPathRatioByTime(time));
  }
  // The vertex nearest to the point; the first of equal ones, 0 without vertices.
  std::size_t GetRatioByIdx(engine::Vec3 point) const;

 private:
  engine::SmoothPath mainPath_;
  float totalTime_ = 5.0f;
};
