/*
 * Sets labels and restarts the text animations through handles that may be empty; an empty one
 * skips its step.
 */
#include "restaurant/view/effects/text_effects.h"

#include "engine/scene/animator_component.h"
#include "engine/ui/widgets/text.h"

void ClickFacilityEffect::SetText(const std::string& value) {
  if (engine::AnimatorComponent* animator = ani.Get()) {
    animator->Play(kTextState, -1, 0.0f);
  }
  if (engine::Text* label = text.Get()) {
    label->SetText(value);
  }
}

// Replaces the base step, so particles and burstAnimator are not started for this type.
void FacilityLvUpEffect::Play() {
  if (engine::AnimatorComponent* animator = ani.Get()) {
    animator->Play(kTextState, -1, 0.0f);
  }
}

void IconTextEffect::SetText(const std::string& value, bool playAni) {
  if (engine::Text* label = text.Get()) {
    label->SetText(value);
  }
  if (playAni) {
    if (engine::AnimatorComponent* animator = ani.Get()) {
      animator->Play(kShowState, -1, 0.0f);
    }
  }
}

// Touches the animator alone; the label keeps its last text.
void IconTextEffect::Reset() {
  if (engine::AnimatorComponent* animator = ani.Get()) {
    animator->Rebind();
  }
}
