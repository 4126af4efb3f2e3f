#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/input/pointer_event.h"

namespace engine {
class AnimatorComponent;
}  // namespace engine

// Hold-to-repeat button: a tap fires once on release; a hold fires every click_interval
// seconds of game time while held, and not again on release.
class ButtonPressed : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IDragHandler {
 public:
  float click_interval = 0.5f;
  std::function<void()> OnPressed;

  bool Interactable() const { return interactable; }
  void SetInteractable(bool value);

  void OnPointerDown(engine::PointerEventData& event) override;
  void OnPointerUp(engine::PointerEventData&) override { OnRelease(); }
  // Taken so that a drag starting here does not scroll an enclosing list.
  void OnDrag(engine::PointerEventData&) override {}

  // The release; the guide also calls it to click a highlighted button.
  void OnRelease();
  // Ends the press without firing.
  void OnCancel();

  bool IsPressed() const { return pressed; }
  int PressedCount() const { return pressedCnt; }

 protected:
  void OnCreate() override;
  void Update(float deltaTime) override;
  // A button hidden mid-hold must not resume repeating when it is shown again.
  void OnDisable() override { OnCancel(); }

 private:
  void PlayState(const char* state);

  bool interactable = true;
  bool pressed = false;
  float deltaTime = 0.0f;
  int pressedCnt = 0;
  engine::Handle<engine::AnimatorComponent> animator;
};
