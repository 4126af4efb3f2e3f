#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/frame_time.h"
#include "engine/core/handle.h"

namespace engine {

namespace detail {
struct TimerEntry;
}

// Refers to a scheduled call; cancelling an already-run or cancelled call does nothing.
class TimerHandle {
 public:
  TimerHandle() = default;
  void Cancel();
  bool IsPending() const;

 private:
  friend class TimerService;
  explicit TimerHandle(std::weak_ptr<detail::TimerEntry> entry) : entry_(std::move(entry)) {}
  std::weak_ptr<detail::TimerEntry> entry_;
};

// Delayed and end-of-frame calls owned by the runtime rather than by a component. A call tied
// to an owner is skipped (and dropped) once that owner is gone.
class TimerService {
 public:
  explicit TimerService(const FrameTime& time);
  ~TimerService();
  TimerService(const TimerService&) = delete;
  TimerService& operator=(const TimerService&) = delete;

  // After this many seconds of scaled time; never in the frame it was asked in. Calls due in
  // the same frame run in due order, then in request order.
  TimerHandle After(float seconds, std::function<void()> action, OwnerRef owner = {});
  // The same on unscaled time, so it runs while the game is paused.
  TimerHandle AfterRealtime(float seconds, std::function<void()> action, OwnerRef owner = {});
  // After this frame's late updates (the next frame's when asked during that step).
  TimerHandle AtEndOfFrame(std::function<void()> action, OwnerRef owner = {});

  // Called by the runtime: due calls in the routine step, end-of-frame calls after late updates.
  void RunFrame();
  void RunEndOfFrame();

  std::size_t PendingCount() const;

 private:
  TimerHandle Schedule(double due, bool realtime, std::function<void()> action, OwnerRef owner);
  static void Fire(detail::TimerEntry& entry);

  const FrameTime& time_;
  bool inEndOfFrame_ = false;
  std::uint64_t nextSequence_ = 0;
  std::vector<std::shared_ptr<detail::TimerEntry>> timed_;
  std::vector<std::shared_ptr<detail::TimerEntry>> endOfFrame_;
};

}  // namespace engine
