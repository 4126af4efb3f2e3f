#pragma once

#include <algorithm>

namespace engine {

// Screen rectangle in pixels: origin top-left, y grows downwards.
struct RectF {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;

  constexpr bool operator==(const RectF&) const = default;

  constexpr float Right() const { return x + w; }
  constexpr float Bottom() const { return y + h; }
  constexpr bool IsEmpty() const { return w <= 0.0f || h <= 0.0f; }
  constexpr bool Contains(float px, float py) const {
    return px >= x && py >= y && px < Right() && py < Bottom();
  }

  // The overlap of two rectangles; empty (zero size) when they do not meet.
  static constexpr RectF Intersect(const RectF& a, const RectF& b) {
    const float left = std::max(a.x, b.x);
    const float top = std::max(a.y, b.y);
    const float right = std::min(a.Right(), b.Right());
    const float bottom = std::min(a.Bottom(), b.Bottom());
    if (right <= left || bottom <= top) {
      return {left, top, 0.0f, 0.0f};
    }
    return {left, top, right - left, bottom - top};
  }
};

}  // namespace engine
