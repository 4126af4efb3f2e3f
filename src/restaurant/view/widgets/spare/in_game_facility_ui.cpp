/*
 * ShowAni writes the time at once and arms a one-shot wait, which Update counts through before it
 * plays the pop.
 */
#include "restaurant/view/widgets/spare/in_game_facility_ui.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/scene/animator_component.h"
#include "engine/ui/widgets/text.h"

std::string InGameFacilityTimeUI::TimeText(float time) {
  // An infinite or NaN time reads "0.0s".
  return fmt::format("{:.1f}s", std::isfinite(time) ? time : 0.0f);
}

void InGameFacilityTimeUI::ShowAni(float time) {
  time_ = time;
  OnPlay();
  // A second call during the wait starts it over, so the two calls give one pop.
  sinceShowAni_ = 0.0f;
  tweenDue_ = true;
}

void InGameFacilityTimeUI::OnPlay() {
  if (engine::Text* text = textTime.Get()) {
    text->SetText(TimeText(time_));
  }
}

void InGameFacilityTimeUI::Update(float deltaTime) {
  InGameFloatingUI::Update(deltaTime);
  if (!tweenDue_) {
    return;
  }
  sinceShowAni_ += deltaTime;
  if (sinceShowAni_ < kTweenDelay) {
    return;
  }
  tweenDue_ = false;
  if (engine::AnimatorComponent* animator = tween.Get()) {
    animator->Play(kTweenState, 0, 0.0f);
  }
}
