#pragma once

#include <cstdint>

#include "engine/geometry/rect.h"
#include "engine/render/color.h"

namespace engine {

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
