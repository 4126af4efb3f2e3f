#pragma once

#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/frame_time.h"
#include "engine/routine/awaitables.h"
#include "engine/routine/routine.h"
#include "engine/routine/routine_task.h"

namespace engine {

class Component;

// Runs every started routine. Each task belongs to a live component; the component stops its
// tasks when it is disabled or destroyed, so a routine never resumes on a dead owner.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const FrameTime& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait. Refused (empty handle, a warning) when the
  // owner is not active and enabled.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAll(Component& owner);

  // The routine step of the frame: next-frame, seconds, until and signalled waits.
  void RunFrame();
  // After the late updates: end-of-frame waits.
  void RunEndOfFrame();

  std::size_t RunningCount() const;

  // Used by the awaitables when a routine suspends on them.
  void Arm(detail::RoutineTask& task, std::coroutine_handle<> at, detail::WaitKind kind,
           double seconds = 0.0, const std::function<bool()>* until = nullptr);
  RoutineSignal ArmSignal(detail::RoutineTask& task, std::coroutine_handle<> at);

 private:
  bool IsReady(detail::RoutineTask& task);
  void Resume(detail::RoutineTask& task);
  void Cancel(detail::RoutineTask& task);
  void Finish(detail::RoutineTask& task);
  void Compact();

  const FrameTime& time_;
  bool inEndOfFrame_ = false;
  int iterating_ = 0;
  std::vector<std::shared_ptr<detail::RoutineTask>> tasks_;
};

}  // namespace engine
