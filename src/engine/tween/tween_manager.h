#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/value_tween.h"

namespace engine {

// Owns every running tween and steps them once per frame. A tween made here starts on the
// next Tick (so its settings can be chained first, and a tween made inside a callback does not
// get the current frame's time twice). Main thread only.
class TweenManager {
 public:
  TweenManager() = default;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;
  ~TweenManager();

  // Value tweens: the getter gives the start value when the tween starts.
  FloatTween& To(std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration);
  Vec2Tween& To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                float duration);
  Vec3Tween& To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                float duration);
  // Calls callback once after delay seconds.
  Tween& DelayedCall(float delay, std::function<void()> callback);
  // Types text out over duration: the setter gets ever longer beginnings of it. With rich
  // text, markup tags are handed over whole and take no time.
  Tween& TypeText(std::function<void(const std::string&)> setter, std::string text, float duration,
                  bool richText = true);
  Sequence& CreateSequence();
  // Takes any other kind of tween.
  Tween& Add(std::unique_ptr<Tween> tween);

  // One frame: scaled-time tweens advance by scaledDt, unscaled ones by unscaledDt.
  void Tick(float scaledDt, float unscaledDt);

  // Kill the top-level tweens with this id or target; the count of tweens killed.
  std::size_t KillById(std::string_view id, bool complete = false);
  std::size_t KillByTarget(const void* target, bool complete = false);
  void KillAll();
  bool IsTweening(std::string_view id) const;
  // Top-level tweens not yet killed, waiting ones included.
  std::size_t ActiveCount() const;

 private:
  friend class Sequence;

  template <class T>
  T& Emplace(std::unique_ptr<T> tween);
  // Hands a free tween over to a sequence; null when it is not one of ours.
  std::unique_ptr<Tween> Adopt(Tween& tween);
  template <class Fn>
  std::size_t KillWhere(Fn&& match, bool complete);

  std::vector<std::unique_ptr<Tween>> active_;
  // Made since the last Tick began; they join active_ at the next one.
  std::vector<std::unique_ptr<Tween>> pending_;
};

}  // namespace engine
