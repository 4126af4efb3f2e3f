#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"

namespace engine {
class RectTransform;
}  // namespace engine

// A HUD element's slide out of view and back, in two steps of equal length. The end of the
// first step (out of view) calls onStep, the end of the second (back in place) onComplete.
// Play continues from where it stands, Pause holds, Restart starts again from the first step.
// Runs on unscaled time so the HUD moves while the game is paused.
class HudSlideTween : public engine::Component {
 public:
  engine::Handle<engine::RectTransform> target;
  engine::Vec2 hiddenOffset{0.0f, 300.0f};
  float stepSeconds = 0.25f;
  std::function<void()> onStep;
  std::function<void()> onComplete;

  void Play();
  void Pause() { playing_ = false; }
  // Stops at the hidden position, so tweens of one panel that finish a frame apart all rest
  // fully out of view.
  void HoldOutOfView();
  void Restart();
  bool IsPlaying() const { return playing_; }
  // 0 … 1 out of view during the first step, then 1 … 2 on the way back.
  float Progress() const { return progress_; }

 protected:
  void Update(float deltaTime) override;

 private:
  void Place() const;

  bool playing_ = false;
  bool hasHome_ = false;
  engine::Vec2 home_;
  float progress_ = 0.0f;
};

// The slide-in-and-out rule the HUD page and its panels share: a hide asked for while the
// element comes back takes effect when it is back, a show asked for while it goes out brings it
// straight back. Every tween of the list is driven alike; an empty list changes only the flags.
class HudSlideState {
 public:
  std::vector<engine::Handle<HudSlideTween>> tweens;
  // True while resting in its shown position.
  bool appear = true;
  // The last state asked for: true = shown.
  bool screenAction = false;

  // Wires the tweens' step and end to this state; the owner must outlive nothing here, as the
  // tweens live on the same screen object.
  void Bind();
  void ScreenAction(bool value);
  void OnScreenActionStep();
  void OnScreenActionComplete();
};
