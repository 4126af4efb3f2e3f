/*
 * Remembers a press that began while interactable, and calls the click listeners only while
 * interactable.
 */
#include "engine/ui/widgets/button.h"

namespace engine {

void Button::OnPointerDown(PointerEventData&) {
  pressed_ = IsInteractable();
}

void Button::OnPointerUp(PointerEventData&) {
  pressed_ = false;
}

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) {
    onClick_.Invoke();
  }
}

}  // namespace engine
