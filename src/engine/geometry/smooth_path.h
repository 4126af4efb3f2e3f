#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/vector.h"

namespace engine {

// An open, smooth 2D curve through anchor points: a chain of cubic Bezier segments whose
// control points are placed automatically along each anchor's tangent. It is sampled once into
// vertices with their share of the total length, so a walker asks for the point at a fraction
// of the length and moves at an even speed whatever the anchors' spacing.
class SmoothPath {
 public:
  // A third of the segment reproduces a circle closely through evenly spaced anchors on it.
  static constexpr float kDefaultControlSpacing = 1.0f / 3.0f;
  static constexpr int kDefaultSamplesPerSegment = 24;

  SmoothPath() = default;
  // controlSpacing: how far the control points stand from their anchor, as a share of the
  // segment's length; near 0 the curve runs almost straight from anchor to anchor.
  explicit SmoothPath(std::vector<Vec2> anchors, float controlSpacing = kDefaultControlSpacing,
                      int samplesPerSegment = kDefaultSamplesPerSegment);

  void SetAnchors(std::vector<Vec2> anchors);
  void SetControlSpacing(float controlSpacing);
  const std::vector<Vec2>& Anchors() const { return anchors_; }
  float ControlSpacing() const { return controlSpacing_; }

  float Length() const { return length_; }
  // The fraction is held to [0, 1]: before the start is the first anchor, past the end the last.
  // A path without anchors answers the origin.
  Vec2 PointAtFraction(float fraction) const;
  Vec2 PointAtDistance(float distance) const;

  // The sampled vertices, from the first anchor to the last; every anchor is one of them.
  std::size_t VertexCount() const { return vertices_.size(); }
  Vec2 Vertex(std::size_t index) const { return vertices_[index]; }
  // Share of the length from the start to the vertex: 0 at the first, 1 at the last.
  float VertexFraction(std::size_t index) const;
  // The last vertex at or before the fraction.
  std::size_t VertexIndexAtFraction(float fraction) const;

 private:
  void Build();

  std::vector<Vec2> anchors_;
  float controlSpacing_ = kDefaultControlSpacing;
  int samplesPerSegment_ = kDefaultSamplesPerSegment;
  std::vector<Vec2> vertices_;
  // Distance along the curve from the first vertex to each vertex.
  std::vector<float> distances_;
  float length_ = 0.0f;
};

}  // namespace engine
