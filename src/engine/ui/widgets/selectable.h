#pragma once

#include "engine/core/component.h"

namespace engine {

// Base of the widgets a player operates. Interactable here, enabled and active, and allowed by
// every canvas group above.
class Selectable : public Component {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool IsInteractable() const;

 private:
  bool interactable_ = true;
};

}  // namespace engine
