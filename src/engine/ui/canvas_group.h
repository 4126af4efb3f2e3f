#pragma once

#include "engine/core/component.h"

namespace engine {

class SceneObject;

// Fades and locks a whole subtree: its alpha multiplies into every graphic below it, and the
// flags switch off input for everything below (ANDed with the groups above).
class CanvasGroup : public Component {
 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha);  // clamped to 0..1
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

// Whether the enabled canvas groups on the object and above it all allow interaction.
bool GroupsAllowInteraction(const SceneObject& object);

}  // namespace engine
