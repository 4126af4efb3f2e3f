#pragma once

#include "engine/input/pointer_event.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/widgets/selectable.h"

namespace engine {

// Clicks when a press is released over it. Pressed from the press until the release (or until
// it is disabled).
class Button : public Selectable,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
 public:
  UiEvent<>& OnClick() { return onClick_; }
  bool IsPressed() const { return pressed_; }

  void OnPointerDown(PointerEventData& event) override;
  void OnPointerUp(PointerEventData& event) override;
  void OnPointerClick(PointerEventData& event) override;

 protected:
  void OnDisable() override { pressed_ = false; }

 private:
  UiEvent<> onClick_;
  bool pressed_ = false;
};

}  // namespace engine
