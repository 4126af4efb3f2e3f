#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/math/vector.h"

namespace engine {

// A rectangle in UI space: x grows right, y grows up, (x, y) is the lower-left corner. Canvas
// and widget coordinates all work this way, so anchors (0, 1) mean "top-left".
struct UiRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr bool operator==(const UiRect&) const = default;

  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Max() const { return {x + width, y + height}; }
  constexpr Vec2 Size() const { return {width, height}; }
  constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool IsEmpty() const { return width <= 0.0f || height <= 0.0f; }
  // Edges included on the low side only, so two touching rectangles never both claim a point.
  constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.y >= y && p.x < XMax() && p.y < YMax();
  }

  static constexpr UiRect FromMinMax(Vec2 min, Vec2 max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }
  // Zero size (at the overlap's corner) when the two do not meet.
  static constexpr UiRect Intersect(const UiRect& a, const UiRect& b) {
    const float left = std::max(a.x, b.x);
    const float bottom = std::max(a.y, b.y);
    const float right = std::min(a.XMax(), b.XMax());
    const float top = std::min(a.YMax(), b.YMax());
    if (right <= left || top <= bottom) {
      return {left, bottom, 0.0f, 0.0f};
    }
    return {left, bottom, right - left, top - bottom};
  }
};

// Straight-alpha colour with components in 0..1, the form the UI multiplies alphas in.
struct UiColor {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr bool operator==(const UiColor&) const = default;

  static constexpr UiColor White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr UiColor Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr UiColor Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr UiColor FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                     std::uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  constexpr UiColor WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

// Nine-way placement of text in its rectangle and of children in a layout group. The values
// are the ones the screens' data uses.
enum class UiAlignment : std::uint8_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// 0 left, 0.5 centre, 1 right.
constexpr float HorizontalFraction(UiAlignment alignment) {
  return static_cast<float>(static_cast<int>(alignment) % 3) * 0.5f;
}
// 0 bottom, 0.5 middle, 1 top (UI space grows up).
constexpr float VerticalFraction(UiAlignment alignment) {
  return 1.0f - static_cast<float>(static_cast<int>(alignment) / 3) * 0.5f;
}

enum class UiAxis : std::uint8_t { Horizontal = 0, Vertical = 1 };

}  // namespace engine
