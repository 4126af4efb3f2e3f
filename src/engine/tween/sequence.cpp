/*
 * Builds a timeline of items and plays it through the hooks of the base tween. Items are added in
 * timeline order, Apply moves those the time has reached and marks the finished ones, and
 * OnNewPass clears the marks for the next round.
 */
#include "engine/tween/sequence.h"

#include <algorithm>
#include <utility>

#include "engine/log/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/value_tween.h"

namespace engine {

Sequence& Sequence::Append(Tween& tween) {
  std::unique_ptr<Tween> owned = manager_->Adopt(tween);
  if (!owned) {
    Log().error("tween sequence '{}': the appended tween is not a free tween of this manager",
                Id());
    return *this;
  }
  // An endless item would make the timeline infinite, and nothing after it would start.
  if (owned->loops_ < 0) {
    owned->loops_ = 1;
  }
  // The sequence replays its items on every pass, so they must outlive their own end.
  owned->autoKill_ = false;
  // The delay becomes part of the start time. At length 2, a tween with delay 0.5 and two passes
  // of 1 second starts at 2.5 and ends at 4.5.
  const double start = length_ + owned->delay_;
  Grow(start + owned->FullDuration());
  items_.push_back(Item{start, std::move(owned), {}, false});
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  Grow(length_ + std::max(0.0f, seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  items_.push_back(Item{length_, nullptr, std::move(callback), false});
  return *this;
}

void Sequence::Grow(double end) {
  length_ = std::max(length_, end);
  duration_ = length_;
}

void Sequence::OnBegin() {
  if (loopType_ == LoopType::Yoyo) {
    Log().warn("tween sequence '{}': yoyo loops are not supported, restarting instead", Id());
    loopType_ = LoopType::Restart;
  }
}

void Sequence::Apply(double localTime) {
  const std::uint64_t generation = Generation();
  for (Item& item : items_) {
    if (localTime < item.start) {
      break;  // items are in timeline order
    }
    if (item.done) {
      continue;
    }
    if (item.callback) {
      // Marked before the call, because a callback that restarts the sequence clears the flags,
      // and marking later would undo that.
      item.done = true;
      item.callback();
      if (Interrupted(generation)) {
        return;
      }
      continue;
    }
    Tween& tween = *item.tween;
    // GotoPosition does not check the owner as Advance does, so it is checked here; a killed tween
    // then ignores the move and is marked done.
    if (!tween.OwnerAlive()) {
      tween.KillSilently();
    }
    tween.GotoPosition(localTime - item.start);
    if (Interrupted(generation)) {
      return;
    }
    if (tween.IsComplete() || !tween.IsActive()) {
      item.done = true;
    }
  }
}

void Sequence::OnNewPass() {
  for (Item& item : items_) {
    item.done = false;
    if (item.tween) {
      item.tween->Rewind();
    }
  }
}

}  // namespace engine
