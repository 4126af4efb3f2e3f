#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/routine/routine.h"

namespace engine {

// What a routine can wait for. Each one is only awaitable inside a Routine.

struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle self) const;
  void await_resume() const noexcept {}
};

struct EndOfFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle self) const;
  void await_resume() const noexcept {}
};

struct WaitSecondsAwaiter {
  float seconds = 0.0f;
  bool realtime = false;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle self) const;
  void await_resume() const noexcept {}
};

struct WaitUntilAwaiter {
  std::function<bool()> predicate;
  // A condition already true does not cost a frame.
  bool await_ready() const { return !predicate || predicate(); }
  void await_suspend(Routine::CoHandle self) const;
  void await_resume() const noexcept {}
};

// Resumes in the routine step of the next frame.
inline NextFrameAwaiter NextFrame() {
  return {};
}
// Resumes after this frame's late updates (the next frame's when already past them).
inline EndOfFrameAwaiter EndOfFrame() {
  return {};
}
// Scaled game time: under a time scale of 0 it never ends. Always at least one frame.
inline WaitSecondsAwaiter WaitSeconds(float seconds) {
  return {seconds, false};
}
// Unscaled time, for things that must not stop when the game is paused.
inline WaitSecondsAwaiter WaitSecondsRealtime(float seconds) {
  return {seconds, true};
}
// Checked once per frame in the routine step.
inline WaitUntilAwaiter WaitUntil(std::function<bool()> predicate) {
  return {std::move(predicate)};
}

// Lets code outside the scheduler end a routine's wait (a load completion, for example). A
// signal fired after the routine stopped, or for an older wait, does nothing.
class RoutineSignal {
 public:
  RoutineSignal() = default;
  void Fire(std::shared_ptr<void> payload = nullptr) const;

 private:
  friend class RoutineScheduler;
  RoutineSignal(std::weak_ptr<detail::RoutineTask> task, std::uint64_t serial)
      : task_(std::move(task)), serial_(serial) {}
  std::weak_ptr<detail::RoutineTask> task_;
  std::uint64_t serial_ = 0;
};

}  // namespace engine
