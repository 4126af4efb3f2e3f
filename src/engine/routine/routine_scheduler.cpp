/*
 * Runs routines as tasks that are resumed from two points of a frame, the routine step and the end
 * of the frame. A started routine runs at once to its first wait, which arms its task with a
 * resume point and a condition; the frame passes test that condition and resume the task. Tasks
 * are shared between the list and weak handles, while owners hold raw pointers that are removed
 * when a task finishes. Finished tasks stay in the list until no pass is iterating over it.
 */
#include "engine/routine/routine_scheduler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"

namespace engine {

using detail::RoutineTask;
using detail::WaitKind;

RoutineScheduler::RoutineScheduler(const FrameTime& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() {
  // Owners stop their tasks before they go, so anything left here has no owner to tell.
  auto tasks = std::move(tasks_);
  for (auto& task : tasks) {
    task->finished = true;
    task->owner = nullptr;
    task->root = Routine();
  }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  // Turns away an empty routine as well as one that already ran to its end.
  if (routine.Done()) {
    return {};
  }
  if (!owner.IsActiveAndEnabled()) {
    Log().warn("routine not started: its component on '{}' is not active and enabled",
               owner.Owner().Name());
    return {};
  }
  auto task = std::make_shared<RoutineTask>();
  task->scheduler = this;
  task->owner = &owner;
  task->root = std::move(routine);
  task->root.handle_.promise().task = task.get();
  task->resumePoint = task->root.handle_;
  tasks_.push_back(task);
  owner.routines_.push_back(task.get());
  // Made before the first resume, which may already finish the task; the caller then gets a handle
  // that reads as not running.
  RoutineHandle handle(task);
  Resume(*task);
  return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (const auto task = handle.task_.lock()) {
    Cancel(*task);
  }
}

void RoutineScheduler::StopAll(Component& owner) {
  // A copy, because finishing a task erases it from the owner's list during the loop.
  const auto owned = owner.routines_;
  for (RoutineTask* task : owned) {
    Cancel(*task);
  }
}

void RoutineScheduler::RunFrame() {
  ++iterating_;
  // Tasks started during the pass are appended past this count and have already run to their first
  // wait, so they are left for a later pass. Indices stay valid because nothing is erased while
  // iterating_ is above zero.
  const std::size_t count = tasks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const auto task = tasks_[i];  // a copy: the list may grow while this one runs
    if (!task->finished && task->wait != WaitKind::kEndOfFrame && IsReady(*task)) {
      Resume(*task);
    }
  }
  --iterating_;
  Compact();
}

void RoutineScheduler::RunEndOfFrame() {
  inEndOfFrame_ = true;
  ++iterating_;
  const std::size_t count = tasks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const auto task = tasks_[i];
    if (!task->finished && task->wait == WaitKind::kEndOfFrame &&
        time_.frameCount >= task->readyFrame) {
      Resume(*task);
    }
  }
  --iterating_;
  inEndOfFrame_ = false;
  Compact();
}

std::size_t RoutineScheduler::RunningCount() const {
  return static_cast<std::size_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished; }));
}

void RoutineScheduler::Arm(RoutineTask& task, std::coroutine_handle<> at, WaitKind kind,
                           double seconds, const std::function<bool()>* until) {
  task.resumePoint = at;
  task.wait = kind;
  task.until = until;
  // Makes signals handed out for earlier waits of this task stale.
  ++task.waitSerial;
  // Every wait but end-of-frame lasts at least into the next frame, so a loop that waits zero
  // seconds still yields.
  task.readyFrame = time_.frameCount + 1;
  switch (kind) {
    case WaitKind::kEndOfFrame:
      // Armed in the routine step of frame 10, the task is ready at the end of frame 10; armed
      // during that end-of-frame pass, it gets 11, so a loop on this wait runs once per frame.
      task.readyFrame = inEndOfFrame_ ? time_.frameCount + 1 : time_.frameCount;
      break;
    case WaitKind::kScaledSeconds:
      task.due = time_.time + seconds;
      break;
    case WaitKind::kRealSeconds:
      task.due = time_.unscaledTime + seconds;
      break;
    default:
      break;
  }
}

RoutineSignal RoutineScheduler::ArmSignal(RoutineTask& task, std::coroutine_handle<> at) {
  Arm(task, at, WaitKind::kSignal);
  task.signaled = false;
  task.payload.reset();
  return RoutineSignal(task.weak_from_this(), task.waitSerial);
}

bool RoutineScheduler::IsReady(RoutineTask& task) {
  // Tested before the frame check, so a signal fired early enough can end its wait within the
  // frame that armed it.
  if (task.wait == WaitKind::kSignal) {
    return task.signaled;
  }
  if (time_.frameCount < task.readyFrame) {
    return false;
  }
  switch (task.wait) {
    case WaitKind::kNextFrame:
      return true;
    case WaitKind::kScaledSeconds:
      return time_.time >= task.due;
    case WaitKind::kRealSeconds:
      return time_.unscaledTime >= task.due;
    case WaitKind::kUntil:
      try {
        return (*task.until)();
      } catch (const std::exception& error) {
        Log().error("routine stopped: its wait condition threw: {}", error.what());
      } catch (...) {
        Log().error("routine stopped: its wait condition threw");
      }
      // The task is suspended here, not running, so this finishes it at once and the caller must
      // not resume it.
      Cancel(task);
      return false;
    default:
      return false;
  }
}

void RoutineScheduler::Resume(RoutineTask& task) {
  // The old wait is cleared before resuming, since the routine may arm its next one during the
  // call; clearing afterwards would wipe that.
  task.wait = WaitKind::kNone;
  task.until = nullptr;
  task.running = true;
  std::exchange(task.resumePoint, {}).resume();
  task.running = false;
  // Back here the frame is suspended, so a stop requested while it ran can now be carried out.
  if (task.cancelled || task.faulted || task.root.Done()) {
    Finish(task);
  }
}

void RoutineScheduler::Cancel(RoutineTask& task) {
  if (task.finished) {
    return;
  }
  if (task.running) {
    // The routine stopped itself (or its owner): its frame is in use until it suspends.
    task.cancelled = true;
    return;
  }
  Finish(task);
}

void RoutineScheduler::Finish(RoutineTask& task) {
  if (task.finished) {
    return;
  }
  // Set first, so a destructor in the frames that stops this same routine finds it finished and
  // does nothing.
  task.finished = true;
  task.wait = WaitKind::kNone;
  task.payload.reset();
  if (task.owner != nullptr) {
    auto& owned = task.owner->routines_;
    owned.erase(std::remove(owned.begin(), owned.end(), &task), owned.end());
    task.owner = nullptr;
  }
  // Destroying the root frame destroys the awaited child frames with it.
  Routine frames = std::move(task.root);
}

void RoutineScheduler::Compact() {
  // A routine may trigger this from inside a pass; erasing then would shift the entries the outer
  // loop is indexing.
  if (iterating_ == 0) {
    std::erase_if(tasks_, [](const auto& task) { return task->finished; });
  }
}

}  // namespace engine
