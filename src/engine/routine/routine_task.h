#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/routine/routine.h"

namespace engine {

class Component;

namespace detail {

enum class WaitKind : std::uint8_t {
  kNone,
  kNextFrame,
  kEndOfFrame,
  kScaledSeconds,
  kRealSeconds,
  kUntil,
  kSignal,
};

// One started routine and what it waits for. Owned by the scheduler; the awaitables fill in
// the wait, the scheduler resumes it.
struct RoutineTask : std::enable_shared_from_this<RoutineTask> {
  RoutineScheduler* scheduler = nullptr;
  Component* owner = nullptr;  // valid while the task runs: an owner stops its tasks first
  Routine root;
  std::coroutine_handle<> resumePoint;  // innermost suspended routine of the chain

  WaitKind wait = WaitKind::kNone;
  std::int64_t readyFrame = 0;  // the first frame on which the wait may end
  double due = 0.0;
  const std::function<bool()>* until = nullptr;  // lives in the suspended frame
  std::uint64_t waitSerial = 0;                  // tells a stale signal from the current one
  bool signaled = false;
  std::shared_ptr<void> payload;

  bool running = false;
  bool cancelled = false;
  bool faulted = false;
  bool finished = false;
};

}  // namespace detail
}  // namespace engine
