#include "engine/geometry/smooth_path.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

Vec2 Normalized(Vec2 v) {
  const float length = v.Length();
  return length > 0.0f ? v * (1.0f / length) : Vec2{};
}

Vec2 CubicPoint(Vec2 p0, Vec2 c0, Vec2 c1, Vec2 p1, float t) {
  const float u = 1.0f - t;
  return p0 * (u * u * u) + c0 * (3.0f * u * u * t) + c1 * (3.0f * u * t * t) + p1 * (t * t * t);
}

// Unit tangents of the anchors: interior ones bisect the incoming and outgoing directions; an
// end one mirrors its neighbour's tangent across the chord between them, which is exact for
// anchors on a circle and keeps a straight run straight.
std::vector<Vec2> Tangents(const std::vector<Vec2>& p) {
  const std::size_t n = p.size();
  std::vector<Vec2> t(n);
  if (n == 2) {
    t[0] = t[1] = Normalized(p[1] - p[0]);
    return t;
  }
  for (std::size_t i = 1; i + 1 < n; ++i) {
    // A U-turn has no bisector; its handles collapse and the curve turns on the spot.
    t[i] = Normalized(Normalized(p[i + 1] - p[i]) + Normalized(p[i] - p[i - 1]));
  }
  const auto mirrored = [](Vec2 tangent, Vec2 chord) {
    const Vec2 d = Normalized(chord);
    const float along = tangent.x * d.x + tangent.y * d.y;
    return Normalized(d * (2.0f * along) - tangent);
  };
  t[0] = mirrored(t[1], p[1] - p[0]);
  t[n - 1] = mirrored(t[n - 2], p[n - 1] - p[n - 2]);
  return t;
}

}  // namespace

SmoothPath::SmoothPath(std::vector<Vec2> anchors, float controlSpacing, int samplesPerSegment)
    : anchors_(std::move(anchors)),
      controlSpacing_(std::max(0.0f, controlSpacing)),
      samplesPerSegment_(std::max(1, samplesPerSegment)) {
  Build();
}

void SmoothPath::SetAnchors(std::vector<Vec2> anchors) {
  anchors_ = std::move(anchors);
  Build();
}

void SmoothPath::SetControlSpacing(float controlSpacing) {
  controlSpacing_ = std::max(0.0f, controlSpacing);
  Build();
}

void SmoothPath::Build() {
  vertices_.clear();
  distances_.clear();
  length_ = 0.0f;
  // Repeated anchors add nothing to the shape and would leave a tangent without direction.
  std::vector<Vec2> points;
  for (const Vec2& a : anchors_) {
    if (points.empty() || !(points.back() == a)) {
      points.push_back(a);
    }
  }
  if (points.empty()) {
    return;
  }
  vertices_.push_back(points[0]);
  distances_.push_back(0.0f);
  if (points.size() == 1) {
    return;
  }
  const std::vector<Vec2> tangents = Tangents(points);
  double length = 0.0;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const float handle = controlSpacing_ * Vec2::Distance(points[i], points[i + 1]);
    const Vec2 c0 = points[i] + tangents[i] * handle;
    const Vec2 c1 = points[i + 1] - tangents[i + 1] * handle;
    for (int s = 1; s <= samplesPerSegment_; ++s) {
      // The last sample is the anchor itself, not a value rounded near it.
      const Vec2 point =
          s == samplesPerSegment_
              ? points[i + 1]
              : CubicPoint(points[i], c0, c1, points[i + 1],
                           static_cast<float>(s) / static_cast<float>(samplesPerSegment_));
      length += Vec2::Distance(vertices_.back(), point);
      vertices_.push_back(point);
      distances_.push_back(static_cast<float>(length));
    }
  }
  length_ = static_cast<float>(length);
}

Vec2 SmoothPath::PointAtFraction(float fraction) const {
  return PointAtDistance(std::clamp(fraction, 0.0f, 1.0f) * length_);
}

Vec2 SmoothPath::PointAtDistance(float distance) const {
  if (vertices_.empty()) {
    return {};
  }
  if (distance <= 0.0f || vertices_.size() == 1) {
    return vertices_.front();
  }
  if (distance >= length_) {
    return vertices_.back();
  }
  // First vertex beyond the distance; the point lies on the chord before it.
  const auto next = std::upper_bound(distances_.begin(), distances_.end(), distance);
  const auto i = static_cast<std::size_t>(next - distances_.begin());
  const float span = distances_[i] - distances_[i - 1];
  const float t = span > 0.0f ? (distance - distances_[i - 1]) / span : 0.0f;
  return Vec2::Lerp(vertices_[i - 1], vertices_[i], t);
}

float SmoothPath::VertexFraction(std::size_t index) const {
  if (index >= distances_.size()) {
    return 0.0f;
  }
  if (index + 1 == distances_.size()) {
    return 1.0f;
  }
  return length_ > 0.0f ? distances_[index] / length_ : 0.0f;
}

std::size_t SmoothPath::VertexIndexAtFraction(float fraction) const {
  if (vertices_.empty()) {
    return 0;
  }
  const float distance = std::clamp(fraction, 0.0f, 1.0f) * length_;
  if (distance >= length_) {
    return vertices_.size() - 1;
  }
  const auto next = std::upper_bound(distances_.begin(), distances_.end(), distance);
  return static_cast<std::size_t>(next - distances_.begin()) - 1;
}

}  // namespace engine
