/*
 * Moves a HUD element to an offset and back along a progress value running from 0 to 2, and
 * decides when it may rest hidden. HudSlideState starts the tweens from ScreenAction; their
 * callbacks, wired by Bind, report back so that it can hold them, let them run on or send them out
 * again.
 */
#include "ui/hud/hud_slide.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"

void HudSlideTween::Play() {
  // Home is captured once, so a Play in mid-slide cannot take a displaced position for the resting
  // one.
  if (engine::RectTransform* rect = target.Get(); rect != nullptr && !hasHome_) {
    home_ = rect->AnchoredPosition();
    hasHome_ = true;
  }
  playing_ = true;
}

void HudSlideTween::Restart() {
  progress_ = 0.0f;
  Play();
  Place();
}

void HudSlideTween::HoldOutOfView() {
  if (!hasHome_) {
    Play();
  }
  playing_ = false;
  progress_ = 1.0f;
  Place();
}

void HudSlideTween::Update(float deltaTime) {
  if (!playing_) {
    return;
  }
  const float step =
      stepSeconds > 0.0f ? GetRuntime().GetTime().unscaledDeltaTime / stepSeconds : 2.0f;
  static_cast<void>(deltaTime);
  const float before = progress_;
  progress_ = std::min(2.0f, progress_ + step);
  Place();
  // Stopping at exactly 1 lets onStep hold the tween there; even the 2.0f step of a zero
  // stepSeconds halts here before it returns.
  if (before < 1.0f && progress_ >= 1.0f) {
    progress_ = 1.0f;
    Place();
    if (onStep) {
      onStep();
    }
    return;
  }
  if (progress_ >= 2.0f) {
    playing_ = false;
    if (onComplete) {
      onComplete();
    }
  }
}

void HudSlideTween::Place() const {
  engine::RectTransform* rect = target.Get();
  if (rect == nullptr || !hasHome_) {
    return;
  }
  // Progress 1.5 gives 0.5, half the offset on the way back.
  const float out = progress_ <= 1.0f ? progress_ : 2.0f - progress_;
  rect->SetAnchoredPosition(home_ + hiddenOffset * out);
}

void HudSlideState::Bind() {
  for (auto& tween : tweens) {
    if (HudSlideTween* t = tween.Get()) {
      t->onStep = [this] { OnScreenActionStep(); };
      t->onComplete = [this] { OnScreenActionComplete(); };
    }
  }
}

void HudSlideState::ScreenAction(bool value) {
  for (auto& tween : tweens) {
    if (HudSlideTween* t = tween.Get()) {
      if (value && !appear) {
        t->Play();
      } else if (!value && appear) {
        t->Restart();
      }
    }
  }
  screenAction = value;
}

void HudSlideState::OnScreenActionStep() {
  appear = false;
  if (!screenAction) {
    for (auto& tween : tweens) {
      if (HudSlideTween* t = tween.Get()) {
        t->HoldOutOfView();
      }
    }
  }
}

void HudSlideState::OnScreenActionComplete() {
  appear = true;
  if (!screenAction) {
    for (auto& tween : tweens) {
      if (HudSlideTween* t = tween.Get()) {
        t->Restart();
      }
    }
  }
}
