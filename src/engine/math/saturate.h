#pragma once

#include <cmath>
#include <limits>

namespace engine {

// A float cut toward zero as a 32-bit integer: not-a-number reads as 0, and anything beyond an
// int's range as its nearest limit (a plain cast would be undefined there).
inline int TruncateToInt(float value) {
  if (std::isnan(value)) {
    return 0;
  }
  if (value >= static_cast<float>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (value <= static_cast<float>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(value);
}

}  // namespace engine
