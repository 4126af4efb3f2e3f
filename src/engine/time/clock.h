#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

inline constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

// Time since an arbitrary start that keeps counting while the machine sleeps (CLOCK_BOOTTIME),
// so an absence spent with the lid closed still counts. Integer nanoseconds: a float would
// lose whole seconds after a few weeks of uptime.
class MonotonicClock {
 public:
  static std::int64_t NowNanos();
};

// What the game asks of time: the wall clock as date ticks (100 ns since 0001-01-01 UTC) and a
// steady count for measuring spans. Code takes a Clock so tests can pass a FakeClock.
class Clock {
 public:
  virtual ~Clock() = default;

  virtual std::int64_t NowUtcTicks() const = 0;
  virtual std::int64_t MonotonicNanos() const = 0;

  // Whole seconds of the steady count, rounded down.
  std::int64_t MonotonicSeconds() const { return MonotonicNanos() / kNanosPerSecond; }
};

// The machine's own clocks: the system wall clock (which the user can change) and the boot-time
// steady count.
class DeviceClock final : public Clock {
 public:
  std::int64_t NowUtcTicks() const override;
  std::int64_t MonotonicNanos() const override { return MonotonicClock::NowNanos(); }
};

// A clock that moves only when told. Safe to read from worker threads while a test advances it.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(std::int64_t utcTicks = 0, std::int64_t monotonicNanos = 0)
      : utcTicks_(utcTicks), monotonicNanos_(monotonicNanos) {}

  std::int64_t NowUtcTicks() const override { return utcTicks_.load(); }
  std::int64_t MonotonicNanos() const override { return monotonicNanos_.load(); }

  // Sets the wall clock alone, as when the user changes the device time.
  void SetUtcTicks(std::int64_t ticks) { utcTicks_.store(ticks); }
  void SetMonotonicNanos(std::int64_t nanos) { monotonicNanos_.store(nanos); }

  // Lets time pass: both clocks move by the same span.
  void AdvanceNanos(std::int64_t nanos);
  void AdvanceSeconds(std::int64_t seconds) { AdvanceNanos(seconds * kNanosPerSecond); }

 private:
  std::atomic<std::int64_t> utcTicks_;
  std::atomic<std::int64_t> monotonicNanos_;
};

}  // namespace engine
