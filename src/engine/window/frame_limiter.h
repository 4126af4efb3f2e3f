#pragma once

#include <chrono>
#include <functional>

namespace engine {

// Holds the frame loop to a steady rate: call Wait once per frame, after presenting. A frame
// that ran long is not paid back by rushing the next ones; the schedule restarts from now.
class FrameLimiter {
 public:
  using Clock = std::function<std::chrono::nanoseconds()>;
  using Sleep = std::function<void(std::chrono::nanoseconds)>;

  static constexpr int kDefaultFramesPerSecond = 60;

  // The steady clock and a real sleep.
  explicit FrameLimiter(int framesPerSecond = kDefaultFramesPerSecond);
  FrameLimiter(int framesPerSecond, Clock clock, Sleep sleep);

  void Wait();
  // Takes effect from the next frame; below one frame a second counts as one.
  void SetFramesPerSecond(int framesPerSecond);

  std::chrono::nanoseconds Period() const { return period_; }

 private:
  std::chrono::nanoseconds period_;
  Clock clock_;
  Sleep sleep_;
  std::chrono::nanoseconds deadline_;
};

}  // namespace engine
