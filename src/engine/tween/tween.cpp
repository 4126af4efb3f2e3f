/*
 * Drives a tween through time. Advance uses up the delay, GotoPosition then walks along a row of
 * equal passes, and ApplyPass picks the direction before the subclass's Apply shows the state.
 * Callbacks may kill or restart the tween in the middle of a step, so a step remembers generation_
 * and stops once it has changed. Handles share a link that the destructor clears, which lets them
 * go inert instead of dangling.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace engine {

bool TweenHandle::IsPlaying() const {
  const Tween* t = Get();
  return t != nullptr && !t->IsPaused() && !t->IsComplete();
}

bool TweenHandle::IsComplete() const {
  const Tween* t = Get();
  return t != nullptr && t->IsComplete();
}

void TweenHandle::Play() const {
  if (Tween* t = Get()) {
    t->Play();
  }
}

void TweenHandle::Pause() const {
  if (Tween* t = Get()) {
    t->Pause();
  }
}

void TweenHandle::Restart() const {
  if (Tween* t = Get()) {
    t->Restart();
  }
}

void TweenHandle::Kill(bool complete) const {
  if (Tween* t = Get()) {
    t->Kill(complete);
  }
}

Tween* TweenHandle::Get() const {
  if (!link_ || link_->tween == nullptr || !link_->tween->IsActive()) {
    return nullptr;
  }
  return link_->tween;
}

Tween::Tween(float duration)
    : duration_(std::max(0.0f, duration)), link_(std::make_shared<detail::TweenLink>()) {
  link_->tween = this;
}

Tween::~Tween() {
  link_->tween = nullptr;
}

Tween& Tween::SetDelay(float seconds) {
  delay_ = std::max(0.0f, seconds);
  // Once the tween has begun, a new delay takes effect only at the next rewind.
  if (!begun_) {
    delayLeft_ = delay_;
  }
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  loops_ = count == 0 ? 1 : count;
  loopType_ = type;
  return *this;
}

Tween& Tween::SetId(std::string id) {
  id_ = std::move(id);
  return *this;
}

Tween& Tween::SetTarget(const void* target) {
  target_ = target;
  return *this;
}

Tween& Tween::SetOwner(std::function<bool()> alive) {
  ownerAlive_ = std::move(alive);
  return *this;
}

Tween& Tween::SetOwner(std::weak_ptr<const void> token) {
  ownerToken_ = std::move(token);
  // An empty weak_ptr counts as expired, so this flag tells a tween with no token from one whose
  // owner is gone.
  hasOwnerToken_ = true;
  return *this;
}

Tween& Tween::SetTimeMode(TimeMode mode) {
  timeMode_ = mode;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  autoKill_ = autoKill;
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  onStart_ = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  onUpdate_ = std::move(callback);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
  onStepComplete_ = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
  onKill_ = std::move(callback);
  return *this;
}

void Tween::Play() {
  paused_ = false;
}

void Tween::Pause() {
  paused_ = true;
}

void Tween::Restart() {
  if (killed_) {
    return;
  }
  // Makes a step that is running a callback stop when the callback returns, instead of carrying on
  // from its old position.
  ++generation_;
  Rewind();
  paused_ = false;
  // Before the first start there are no start values to show. Rewind leaves begun_ set, so a
  // restart does not take them again.
  if (begun_) {
    ApplyPass(0.0);
  }
}

void Tween::Kill(bool complete) {
  if (killed_) {
    return;
  }
  if (complete && !complete_ && loops_ >= 0) {
    delayLeft_ = 0.0;
    GotoPosition(FullDuration());
    // Reaching the end already kills an auto-kill tween, so the rest is only for one that is still
    // alive.
    if (killed_) {
      return;
    }
  }
  // Set before the callback so that a Kill made inside it returns at once.
  killed_ = true;
  ++generation_;
  if (onKill_) {
    auto callback = std::move(onKill_);
    callback();
  }
}

double Tween::FullDuration() const {
  if (loops_ < 0) {
    return std::numeric_limits<double>::infinity();
  }
  return duration_ * loops_;
}

bool Tween::Interrupted(std::uint64_t generation) const {
  return killed_ || generation_ != generation;
}

void Tween::Advance(double dt) {
  if (killed_ || paused_ || complete_) {
    return;
  }
  if (!OwnerAlive()) {
    KillSilently();
    return;
  }
  if (delayLeft_ > 0.0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0.0) {
      return;
    }
    // Time left over after the delay is played: with 0.1 s left and a step of 0.25 s, the tween
    // moves 0.15 s.
    dt = -delayLeft_;
    delayLeft_ = 0.0;
  }
  GotoPosition(position_ + dt);
}

void Tween::GotoPosition(double target) {
  if (killed_ || complete_) {
    return;
  }
  const std::uint64_t generation = generation_;
  if (!begun_) {
    begun_ = true;
    // An endless loop of zero-length passes would never return.
    if (duration_ <= 0.0 && loops_ < 0) {
      loops_ = 1;
    }
    OnBegin();
    if (onStart_) {
      onStart_();
    }
    if (Interrupted(generation)) {
      return;
    }
  }
  target = std::clamp(target, 0.0, FullDuration());
  // With passes of 1 s and three loops, a step from 0.8 to 2.3 shows the pass ends at 1 and 2,
  // then 0.3 into the third pass.
  while (true) {
    const double passStart = duration_ * completedLoops_;
    const double passEnd = passStart + duration_;
    if (target < passEnd) {
      position_ = target;
      ApplyPass(target - passStart);
      if (Interrupted(generation)) {
        return;
      }
      if (onUpdate_) {
        onUpdate_();
      }
      return;
    }
    position_ = passEnd;
    ApplyPass(duration_);
    if (Interrupted(generation)) {
      return;
    }
    if (onUpdate_) {
      onUpdate_();
      if (Interrupted(generation)) {
        return;
      }
    }
    // Counted after the pass end is shown, because ApplyPass takes the yoyo direction from this
    // count.
    ++completedLoops_;
    const bool last = loops_ >= 0 && completedLoops_ >= loops_;
    if (last) {
      complete_ = true;
    } else {
      OnNewPass();
    }
    if (onStepComplete_) {
      onStepComplete_();
      // A pause at a pass end holds the tween there (a slide that waits out of view).
      if (Interrupted(generation) || paused_) {
        return;
      }
    }
    if (last) {
      if (onComplete_) {
        onComplete_();
        if (Interrupted(generation)) {
          return;
        }
      }
      if (autoKill_) {
        Kill(false);
      }
      return;
    }
  }
}

void Tween::ApplyPass(double localTime) {
  // In the second pass of a 2 s yoyo, 0.5 s in shows the state at 1.5 s.
  const bool backwards = loopType_ == LoopType::Yoyo && completedLoops_ % 2 == 1;
  const double local = std::clamp(localTime, 0.0, duration_);
  Apply(backwards ? duration_ - local : local);
}

void Tween::Rewind() {
  position_ = 0.0;
  completedLoops_ = 0;
  complete_ = false;
  delayLeft_ = delay_;
  OnNewPass();
}

bool Tween::OwnerAlive() const {
  if (ownerAlive_ && !ownerAlive_()) {
    return false;
  }
  return !hasOwnerToken_ || !ownerToken_.expired();
}

// Leaves onKill_ uncalled, since a callback may touch the owner that is gone.
void Tween::KillSilently() {
  killed_ = true;
  ++generation_;
}

}  // namespace engine
