#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/time/date_time.h"

// Shared arithmetic of the per-second timers: whole seconds between stored dates and the game
// clock, never overflowing, and a clock reading that never runs backwards within a run.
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

// The same, saturating at the 32-bit limits the observables hold.
inline int SecondsBetween32(engine::DateTime from, engine::DateTime to) {
  const std::int64_t seconds = SecondsBetween(from, to);
  return static_cast<int>(std::clamp<std::int64_t>(seconds, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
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

// The game clock as one system sees it during a run: a reading earlier than one already seen
// (the clock set back) reads as the latest seen, so a remaining time never grows again and a
// cooldown never ends early.
class SteadyGameClock {
 public:
  engine::DateTime Now();
  // Raises the floor to the moments the player data last saw the clock at (the modes' last
  // login stamps), so a clock set back across a restart reads as that moment.
  void SeedFromSavedStamps();

 private:
  engine::DateTime latest_;
};
