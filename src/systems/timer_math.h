#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/time/date_time.h"

// Shared arithmetic of the per-second timers: whole seconds between stored dates and the game
// clock (which never runs backwards), never overflowing.
namespace timer_math {

// The default date (year 1) marks a timer that was never started.
inline bool IsUnset(engine::DateTime time) {
  return time.Ticks() <= 0;
}

// Whole seconds from `from` to `to`, truncated toward zero, in 64 bits.
inline std::int64_t SecondsBetween(engine::DateTime from, engine::DateTime to) {
  // Both lie within 0..kMaxTicks, so the difference fits.
  return (to.Ticks() - from.Ticks()) / engine::DateTime::kTicksPerSecond;
}

// A count of seconds as the 32-bit observables hold it, saturating at their limits.
inline int Saturate32(std::int64_t seconds) {
  return static_cast<int>(std::clamp<std::int64_t>(seconds, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// Whole seconds from `from` to `to`, saturating at the 32-bit limits.
inline int SecondsBetween32(engine::DateTime from, engine::DateTime to) {
  return Saturate32(SecondsBetween(from, to));
}

// base + seconds, kept inside the calendar (a far-ahead base or a huge length stops at the
// last representable moment instead of wrapping).
inline engine::DateTime Later(engine::DateTime base, std::int64_t seconds) {
  const engine::DateTime moved = base.AddSeconds(seconds);
  if (moved.Ticks() > engine::DateTime::kMaxTicks) {
    return engine::DateTime::Max();
  }
  if (moved.Ticks() < 0) {
    return engine::DateTime::Min();
  }
  return moved;
}

// Remaining seconds of a period of `length` seconds that started at `start`: a clock set back
// before the start reads the full length, never more.
inline std::int64_t RemainOfPeriod(engine::DateTime start, std::int64_t length,
                                   engine::DateTime now) {
  const std::int64_t elapsed = std::max<std::int64_t>(0, SecondsBetween(start, now));
  return length - elapsed;
}

}  // namespace timer_math
