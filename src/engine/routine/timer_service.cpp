/*
 * Keeps delayed calls in two lists, one for calls due by clock time and one for the end of a
 * frame, and runs them when the runtime steps each list. Each entry is shared between its list
 * and, weakly, the handle given to the caller, so a handle outlives its call harmlessly. A step
 * first moves the ready entries into a local list and only then fires them, which lets an action
 * schedule or cancel other calls without disturbing the loop.
 */
#include "engine/routine/timer_service.h"

#include <algorithm>
#include <utility>

#include "engine/core/guarded.h"

namespace engine {

namespace detail {

struct TimerEntry {
  std::function<void()> action;
  OwnerRef owner;
  double due = 0.0;
  bool realtime = false;
  std::int64_t readyFrame = 0;
  std::uint64_t sequence = 0;
  bool done = false;
};

}  // namespace detail

using detail::TimerEntry;

// Only marks the entry; it stays in its list until the next sweep drops it.
void TimerHandle::Cancel() {
  if (const auto entry = entry_.lock()) {
    entry->done = true;
    entry->action = nullptr;  // let go of what the call captured
  }
}

bool TimerHandle::IsPending() const {
  const auto entry = entry_.lock();
  return entry && !entry->done;
}

TimerService::TimerService(const FrameTime& time) : time_(time) {}

TimerService::~TimerService() = default;

TimerHandle TimerService::After(float seconds, std::function<void()> action, OwnerRef owner) {
  return Schedule(time_.time + seconds, false, std::move(action), std::move(owner));
}

TimerHandle TimerService::AfterRealtime(float seconds, std::function<void()> action,
                                        OwnerRef owner) {
  return Schedule(time_.unscaledTime + seconds, true, std::move(action), std::move(owner));
}

TimerHandle TimerService::Schedule(double due, bool realtime, std::function<void()> action,
                                   OwnerRef owner) {
  auto entry = std::make_shared<TimerEntry>();
  entry->action = std::move(action);
  entry->owner = std::move(owner);
  entry->due = due;
  entry->realtime = realtime;
  // Even a zero delay waits a frame: asked in frame 10, the call is ready from frame 11, so an
  // action that reschedules itself cannot run twice in one step.
  entry->readyFrame = time_.frameCount + 1;
  entry->sequence = nextSequence_++;
  timed_.push_back(entry);
  return TimerHandle(entry);
}

TimerHandle TimerService::AtEndOfFrame(std::function<void()> action, OwnerRef owner) {
  auto entry = std::make_shared<TimerEntry>();
  entry->action = std::move(action);
  entry->owner = std::move(owner);
  entry->readyFrame = inEndOfFrame_ ? time_.frameCount + 1 : time_.frameCount;
  entry->sequence = nextSequence_++;
  endOfFrame_.push_back(entry);
  return TimerHandle(entry);
}

void TimerService::Fire(TimerEntry& entry) {
  if (entry.done) {
    return;  // cancelled by an earlier call of the same step
  }
  entry.done = true;
  // The action is moved out and the entry marked done before the call, so the handle already reads
  // as not pending inside it and a cancel from there cannot destroy the running function.
  auto action = std::move(entry.action);
  entry.action = nullptr;
  if (entry.owner.Expired() || !action) {
    return;
  }
  detail::Guarded("timer call", "timer service", action);
}

void TimerService::RunFrame() {
  std::vector<std::shared_ptr<TimerEntry>> due;
  std::erase_if(timed_, [&](const std::shared_ptr<TimerEntry>& entry) {
    if (entry->done) {
      return true;
    }
    const double now = entry->realtime ? time_.unscaledTime : time_.time;
    if (time_.frameCount < entry->readyFrame || now < entry->due) {
      return false;
    }
    // Entries that are neither done nor ready stay behind; both the frame and the clock condition
    // must hold.
    due.push_back(entry);
    return true;
  });
  // Scaled calls go before realtime ones because due times on different clocks cannot be compared.
  // Within one clock, due 4.0 runs before due 5.0, and the sequence number settles ties.
  std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    if (a->realtime != b->realtime) {
      return !a->realtime;
    }
    if (a->due != b->due) {
      return a->due < b->due;
    }
    return a->sequence < b->sequence;
  });
  for (const auto& entry : due) {
    Fire(*entry);
  }
}

void TimerService::RunEndOfFrame() {
  inEndOfFrame_ = true;
  std::vector<std::shared_ptr<TimerEntry>> due;
  std::erase_if(endOfFrame_, [&](const std::shared_ptr<TimerEntry>& entry) {
    if (entry->done) {
      return true;
    }
    if (time_.frameCount < entry->readyFrame) {
      return false;
    }
    due.push_back(entry);
    return true;
  });
  // No sort is needed, as entries were appended in request order and the sweep keeps it.
  for (const auto& entry : due) {
    Fire(*entry);
  }
  inEndOfFrame_ = false;
}

std::size_t TimerService::PendingCount() const {
  // Cancelled entries may still sit in the lists, so their sizes would count too many.
  const auto pending = [](const auto& entry) { return !entry->done; };
  return static_cast<std::size_t>(std::count_if(timed_.begin(), timed_.end(), pending) +
                                  std::count_if(endOfFrame_.begin(), endOfFrame_.end(), pending));
}

}  // namespace engine
