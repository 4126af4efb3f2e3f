/*
 * Connects coroutine frames to the scheduler through the task pointer in their promise. Awaiting a
 * child hands it the parent's task and transfers control into it, and its final suspend transfers
 * back. The other awaiters arm a wait on the task and leave resumption to the scheduler.
 */
#include "engine/routine/routine.h"

#include <exception>

#include "engine/log/log.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/routine/routine_task.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(CoHandle self) noexcept {
  const promise_type& promise = self.promise();
  // A failed or stopped chain goes back to the scheduler, which destroys it whole.
  if (promise.parent && promise.task != nullptr && !promise.task->faulted &&
      !promise.task->cancelled) {
    return promise.parent;
  }
  // Returns control to the scheduler's resume call, which then checks whether the task has to be
  // finished.
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& error) {
    Log().error("routine stopped by an exception: {}", error.what());
  } catch (...) {
    Log().error("routine stopped by an unknown exception");
  }
  if (task != nullptr) {
    // Set before the final suspend runs, so the parent is not resumed: an exception in a child
    // ends the whole chain and cannot be caught by the awaiting routine.
    task->faulted = true;
  }
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(CoHandle parentHandle) noexcept {
  promise_type& promise = child.promise();
  promise.task = parentHandle.promise().task;
  promise.parent = parentHandle;
  return child;
}

bool RoutineHandle::IsRunning() const {
  const auto task = task_.lock();
  return task && !task->finished;
}

void RoutineHandle::Stop() {
  if (const auto task = task_.lock(); task && !task->finished) {
    task->scheduler->Stop(*this);
  }
}

namespace {

detail::RoutineTask& TaskOf(Routine::CoHandle self) {
  return *self.promise().task;
}

}  // namespace

void NextFrameAwaiter::await_suspend(Routine::CoHandle self) const {
  auto& task = TaskOf(self);
  task.scheduler->Arm(task, self, detail::WaitKind::kNextFrame);
}

void EndOfFrameAwaiter::await_suspend(Routine::CoHandle self) const {
  auto& task = TaskOf(self);
  task.scheduler->Arm(task, self, detail::WaitKind::kEndOfFrame);
}

void WaitSecondsAwaiter::await_suspend(Routine::CoHandle self) const {
  auto& task = TaskOf(self);
  task.scheduler->Arm(task, self,
                      realtime ? detail::WaitKind::kRealSeconds : detail::WaitKind::kScaledSeconds,
                      seconds);
}

void WaitUntilAwaiter::await_suspend(Routine::CoHandle self) const {
  auto& task = TaskOf(self);
  // The scheduler keeps only this pointer; it stays valid because the awaiter lives in the
  // suspended frame.
  task.scheduler->Arm(task, self, detail::WaitKind::kUntil, 0.0, &predicate);
}

void RoutineSignal::Fire(std::shared_ptr<void> payload) const {
  const auto task = task_.lock();
  // The serial tells this wait from a later signal wait of the same task.
  if (!task || task->finished || task->wait != detail::WaitKind::kSignal ||
      task->waitSerial != serial_) {
    return;
  }
  task->payload = std::move(payload);
  // Only marks the task; the scheduler resumes it in its routine step.
  task->signaled = true;
}

}  // namespace engine
