/*
 * Paces frames against a running deadline that moves on by one period per Wait, so small sleep
 * errors do not add up.
 */
#include "engine/window/frame_limiter.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace engine {
namespace {

std::chrono::nanoseconds PeriodOf(int framesPerSecond) {
  return std::chrono::nanoseconds(std::chrono::seconds(1)) / std::max(1, framesPerSecond);
}

}  // namespace

FrameLimiter::FrameLimiter(int framesPerSecond)
    : FrameLimiter(
          framesPerSecond,
          [] {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
          },
          [](std::chrono::nanoseconds duration) { std::this_thread::sleep_for(duration); }) {}

FrameLimiter::FrameLimiter(int framesPerSecond, Clock clock, Sleep sleep)
    : period_(PeriodOf(framesPerSecond)),
      clock_(std::move(clock)),
      sleep_(std::move(sleep)),
      deadline_(clock_()) {}

void FrameLimiter::SetFramesPerSecond(int framesPerSecond) {
  period_ = PeriodOf(framesPerSecond);
}

void FrameLimiter::Wait() {
  // At 10 frames a second, waking 30 ms late keeps the deadline, leaving the next frame 70 ms; 100
  // ms late or more resets it.
  deadline_ += period_;
  const std::chrono::nanoseconds now = clock_();
  if (now < deadline_) {
    sleep_(deadline_ - now);
  } else if (now - deadline_ >= period_) {
    // More than a frame late: start over rather than run frames back to back to catch up.
    deadline_ = now;
  }
}

}  // namespace engine
