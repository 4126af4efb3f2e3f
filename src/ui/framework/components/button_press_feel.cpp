/*
 * Gives buttons a click sound and a brief dip in scale. AttachAll adds the components, each click
 * starts or restarts the spring, and Update eases the object back to the scale remembered in
 * restScale_. While dipped_ is true this component writes the object's scale every frame, so a
 * scale set from elsewhere in that time is overwritten.
 */
#include "ui/framework/components/button_press_feel.h"

#include <algorithm>

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/scene/animator_component.h"
#include "engine/ui/widgets/button.h"
#include "ui/framework/components/ui_sound.h"

void ButtonPressFeel::AttachAll(engine::SceneObject& root) {
  for (engine::Button* button : root.GetComponentsInChildren<engine::Button>(true)) {
    engine::SceneObject& object = button->Owner();
    // Skipping buttons that already have the feel lets AttachAll run repeatedly on the same root
    // without stacking components.
    if (object.GetComponent<ButtonPressFeel>() != nullptr ||
        object.GetComponent<engine::AnimatorComponent>() != nullptr) {
      continue;
    }
    // The sound is the sound component's own, so a button never sounds twice.
    if (object.GetComponent<PlaySoundButtonClick>() == nullptr) {
      object.AddComponent<PlaySoundButtonClick>().keySound = kSound;
    }
    object.AddComponent<ButtonPressFeel>();
  }
}

void ButtonPressFeel::OnCreate() {
  if (auto* button = GetComponent<engine::Button>()) {
    engine::Handle<ButtonPressFeel> self(this);
    button->OnClick().AddListener([self] {
      if (ButtonPressFeel* feel = self.Get()) {
        feel->OnClicked();
      }
    });
  }
}

void ButtonPressFeel::OnClicked() {
  engine::SceneObject& object = Owner();
  // A second click during the spring keeps the first rest scale; taking the current, shrunken one
  // would make the button smaller with each quick tap.
  if (!dipped_) {
    restScale_ = object.LocalScale();
  }
  dipped_ = true;
  springLeft_ = kSpringSeconds;
  object.SetLocalScale({restScale_.x * kPressScale, restScale_.y * kPressScale, restScale_.z});
}

void ButtonPressFeel::Update(float deltaTime) {
  if (!dipped_) {
    return;
  }
  springLeft_ = std::max(0.0f, springLeft_ - deltaTime);
  if (springLeft_ <= 0.0f) {
    Restore();
    return;
  }
  // Eases back out: most of the way in the first frames, the last bit slowly.
  const float t = 1.0f - springLeft_ / kSpringSeconds;
  // Quadratic ease-out. Halfway, at 0.06 s, t is 0.5, grow is 0.75 and the scale is 0.92 + 0.08 *
  // 0.75 = 0.98.
  const float grow = 1.0f - (1.0f - t) * (1.0f - t);
  const float scale = kPressScale + (1.0f - kPressScale) * grow;
  Owner().SetLocalScale({restScale_.x * scale, restScale_.y * scale, restScale_.z});
}

// A button hidden mid-spring must come back at its own size.
void ButtonPressFeel::OnDisable() {
  Restore();
}

void ButtonPressFeel::Restore() {
  if (dipped_) {
    Owner().SetLocalScale(restScale_);
  }
  dipped_ = false;
  springLeft_ = 0.0f;
}
