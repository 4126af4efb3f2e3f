/*
 * Checks that the fake clock moves wall time and steady time together when advanced but apart when
 * set, and that the device clock follows the system.
 */
#include "engine/time/clock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "engine/time/date_time.h"

namespace engine {
namespace {

TEST(FakeClock, AdvanceMovesBothClocksAndSetMovesOne) {
  const auto start = *DateTime::FromCivil({2026, 3, 3, 10, 0, 0});
  FakeClock clock(start.Ticks(), 5 * kNanosPerSecond);
  // Readings go through the base interface, as code that is handed a Clock would take them.
  const Clock& asClock = clock;

  clock.AdvanceSeconds(90);
  EXPECT_EQ(DateTime(asClock.NowUtcTicks()).ToCivil(), (CivilDateTime{2026, 3, 3, 10, 1, 30}));
  EXPECT_EQ(asClock.MonotonicNanos(), 95 * kNanosPerSecond);
  EXPECT_EQ(asClock.MonotonicSeconds(), 95);

  // The steady count becomes 96.5 s. Wall time is 91.5 s past the start, and the half second is
  // 5,000,000 ticks of 100 ns.
  clock.AdvanceNanos(1'500'000'000);
  EXPECT_EQ(asClock.MonotonicSeconds(), 96) << "whole seconds round down";
  EXPECT_EQ(asClock.NowUtcTicks(), start.AddSeconds(91).Ticks() + 5'000'000);

  // The user winding the device clock back changes wall time but not the steady count.
  clock.SetUtcTicks(start.AddSeconds(-3600).Ticks());
  EXPECT_EQ(asClock.MonotonicNanos(), 96 * kNanosPerSecond + 500'000'000);
  EXPECT_EQ(asClock.NowUtcTicks(), start.AddSeconds(-3600).Ticks());
}

TEST(DeviceClock, WallTimeAgreesWithTheSystemClock) {
  DeviceClock clock;
  const auto before = static_cast<std::int64_t>(std::time(nullptr));
  const auto now = DateTime(clock.NowUtcTicks()).ToUnixSeconds();
  const auto after = static_cast<std::int64_t>(std::time(nullptr));
  EXPECT_GE(now, before);
  EXPECT_LE(now, after);
}

TEST(DeviceClock, SteadyCountNeverGoesBack) {
  DeviceClock clock;
  std::int64_t last = clock.MonotonicNanos();
  EXPECT_GT(last, 0);
  for (int i = 0; i < 1000; ++i) {
    // The first reading came from DeviceClock, so this also requires both to share one count.
    const std::int64_t now = MonotonicClock::NowNanos();
    ASSERT_GE(now, last);
    last = now;
  }
}

}  // namespace
}  // namespace engine
