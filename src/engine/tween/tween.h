#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/tween/ease.h"

namespace engine {

class Tween;
class TweenManager;
class Sequence;

// How a tween with several loops starts each pass: from the beginning again, or backwards
// from where the previous pass ended (out and back).
enum class LoopType { Restart, Yoyo };

// Which frame time drives a top-level tween: game time (slowed or stopped by the time scale)
// or real time (menus and pop-ups that must move while the game is paused).
enum class TimeMode { Scaled, Unscaled };

namespace detail {
// Shared by a tween and its handles; the tween clears it when it is destroyed.
struct TweenLink {
  Tween* tween = nullptr;
};
}  // namespace detail

// A reference to a tween that is safe to keep: it reads as inactive once the tween was killed
// or destroyed, and its operations then do nothing.
class TweenHandle {
 public:
  TweenHandle() = default;

  // The tween exists and was not killed (it may be paused or, when kept, complete).
  bool IsActive() const { return Get() != nullptr; }
  bool IsPlaying() const;
  bool IsComplete() const;
  void Play() const;
  void Pause() const;
  void Restart() const;
  void Kill(bool complete = false) const;
  Tween* Get() const;

 private:
  friend class Tween;
  explicit TweenHandle(std::shared_ptr<detail::TweenLink> link) : link_(std::move(link)) {}

  std::shared_ptr<detail::TweenLink> link_;
};

// Something that changes over time: a value tween, a pause, or a sequence of them. Tweens are
// made and owned by a TweenManager (or by the sequence they were appended to); their settings
// are chained right after creation, before the manager's next tick starts them.
class Tween {
 public:
  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  // count < 0 loops forever (not allowed inside a sequence, where it counts as one pass).
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  Tween& SetId(std::string id);
  // An opaque key that KillByTarget finds the tween by (the object it moves, usually).
  Tween& SetTarget(const void* target);
  // The tween is killed without any callback once its owner is gone, checked before every
  // step; a tween whose callbacks touch an object should name that object as its owner.
  Tween& SetOwner(std::function<bool()> alive);
  Tween& SetOwner(std::weak_ptr<const void> token);
  Tween& SetTimeMode(TimeMode mode);
  // A kept tween (false) stays after completing so it can be restarted; default true.
  Tween& SetAutoKill(bool autoKill);
  Tween& OnStart(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnStepComplete(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);

  // Play resumes a paused tween where it stands; Restart goes back to the start of the first
  // pass (start values are the ones taken at the first start) and plays.
  void Play();
  void Pause();
  void Restart();
  // Stops the tween where it stands, or first jumps to its end (running the completion
  // callbacks) when complete is true and its loops are finite.
  void Kill(bool complete = false);

  TweenHandle Handle() const { return TweenHandle(link_); }
  const std::string& Id() const { return id_; }
  const void* Target() const { return target_; }
  Ease GetEase() const { return ease_; }
  TimeMode GetTimeMode() const { return timeMode_; }
  bool IsActive() const { return !killed_; }
  bool IsPaused() const { return paused_; }
  bool IsComplete() const { return complete_; }
  bool HasStarted() const { return begun_; }
  float Delay() const { return delay_; }
  // One pass, without the delay.
  float Duration() const { return static_cast<float>(duration_); }
  // All passes, without the delay; infinity when looping forever.
  double FullDuration() const;
  // Time played past the delay, across passes.
  double Elapsed() const { return position_; }
  int CompletedLoops() const { return completedLoops_; }

 protected:
  explicit Tween(float duration);

  // Runs once, when the tween first starts playing after its delay: take start values here.
  virtual void OnBegin() {}
  // Shows the state at localTime seconds into a pass, in [0, Duration()]; yoyo passes are
  // already mirrored. Timeline positions are doubles so that a sequence's items and its end
  // sit at exactly the same times.
  virtual void Apply(double localTime) = 0;
  // A new pass starts from its beginning (a restart loop, or Restart()).
  virtual void OnNewPass() {}
  // Marks a callback sequence point: true when the tween was killed or restarted meanwhile.
  bool Interrupted(std::uint64_t generation) const;
  std::uint64_t Generation() const { return generation_; }

 private:
  friend class TweenManager;
  friend class Sequence;

  // A step of a top-level tween, with its own frame time.
  void Advance(double dt);
  // Moves to a position past the delay, crossing pass ends one at a time.
  void GotoPosition(double target);
  void ApplyPass(double localTime);
  // Back to the start without showing anything; the start values are kept.
  void Rewind();
  bool OwnerAlive() const;
  void KillSilently();

  double duration_;
  float delay_ = 0.0f;
  double delayLeft_ = 0.0;
  Ease ease_ = kDefaultEase;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  std::string id_;
  const void* target_ = nullptr;
  std::function<bool()> ownerAlive_;
  std::weak_ptr<const void> ownerToken_;
  bool hasOwnerToken_ = false;
  TimeMode timeMode_ = TimeMode::Scaled;
  bool autoKill_ = true;
  std::function<void()> onStart_;
  std::function<void()> onUpdate_;
  std::function<void()> onStepComplete_;
  std::function<void()> onComplete_;
  std::function<void()> onKill_;

  double position_ = 0.0;
  int completedLoops_ = 0;
  bool begun_ = false;
  bool paused_ = false;
  bool complete_ = false;
  bool killed_ = false;
  // Bumped by Kill and Restart, so a step can tell that a callback cut it short.
  std::uint64_t generation_ = 0;
  std::shared_ptr<detail::TweenLink> link_;
};

}  // namespace engine
