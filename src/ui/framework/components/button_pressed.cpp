/*
 * Turns pointer presses into OnPressed calls: Update repeats them during a hold, and OnRelease
 * fires once only if pressedCnt shows that the hold never fired.
 */
#include "ui/framework/components/button_pressed.h"

#include "engine/scene/animator_component.h"
#include "ui/framework/components/ui_sound.h"

void ButtonPressed::OnCreate() {
  animator = GetComponent<engine::AnimatorComponent>();
}

void ButtonPressed::SetInteractable(bool value) {
  if (value != interactable) {
    PlayState(value ? "Normal" : "Disabled");
  }
  interactable = value;
}

void ButtonPressed::OnPointerDown(engine::PointerEventData&) {
  if (interactable) {
    pressed = true;
  }
}

void ButtonPressed::Update(float frameTime) {
  if (!pressed) {
    return;
  }
  if (!interactable) {
    pressed = false;
    return;
  }
  // Time is added after this test, so with 0.25 s frames and a 0.5 s interval the first repeat
  // comes on the fourth frame, at 0.75, and then every third frame.
  if (deltaTime > click_interval) {
    PlayState("Pressed");
    UiSound::PlaySound("btn");
    if (OnPressed) {
      OnPressed();
    }
    deltaTime = 0.0f;
    ++pressedCnt;
  }
  deltaTime += frameTime;
}

void ButtonPressed::OnRelease() {
  if (!interactable) {
    return;
  }
  pressed = false;
  // pressed is not required here, so a direct call without a pointer press also fires.
  if (pressedCnt <= 0) {
    PlayState("Pressed");
    if (OnPressed) {
      OnPressed();
    }
    UiSound::PlaySound("btn");
  }
  deltaTime = 0.0f;
  pressedCnt = 0;
}

void ButtonPressed::OnCancel() {
  pressed = false;
  deltaTime = 0.0f;
  pressedCnt = 0;
}

void ButtonPressed::PlayState(const char* state) {
  if (engine::AnimatorComponent* anim = animator.Get()) {
    anim->Play(state, 0, 0.0f);
  }
}
