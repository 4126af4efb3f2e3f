/*
 * Reads time from the system clocks and moves the fake clock's two counters. Real readings become
 * signed 64-bit integers, with wall time shifted from the Unix epoch to year 1.
 */
#include "engine/time/clock.h"

#include <time.h>

#include <chrono>

#include "engine/time/date_time.h"

namespace engine {
namespace {

constexpr std::int64_t kNanosPerTick = 100;

std::int64_t ReadClock(clockid_t id, bool& ok) {
  timespec now{};
  ok = clock_gettime(id, &now) == 0;
  return static_cast<std::int64_t>(now.tv_sec) * kNanosPerSecond + now.tv_nsec;
}

}  // namespace

std::int64_t MonotonicClock::NowNanos() {
  bool ok = false;
  const std::int64_t boot = ReadClock(CLOCK_BOOTTIME, ok);
  if (ok)
    return boot;
  // Kernels without CLOCK_BOOTTIME still have a steady clock; it only pauses during sleep.
  return ReadClock(CLOCK_MONOTONIC, ok);
}

std::int64_t DeviceClock::NowUtcTicks() const {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count();
  // One second after the Unix epoch is 1'000'000'000 ns, so it adds 10'000'000 ticks; a remainder
  // below 100 ns is dropped.
  return DateTime::kUnixEpochTicks + nanos / kNanosPerTick;
}

void FakeClock::AdvanceNanos(std::int64_t nanos) {
  monotonicNanos_.fetch_add(nanos);
  utcTicks_.fetch_add(nanos / kNanosPerTick);
}

}  // namespace engine
