/*
 * Clamps a group's alpha and walks from an object up to the scene root, where one enabled,
 * non-interactable group is enough to refuse interaction.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
  alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

bool GroupsAllowInteraction(const SceneObject& object) {
  for (const SceneObject* node = &object; node != nullptr; node = node->Parent()) {
    for (const CanvasGroup* group : node->GetComponents<CanvasGroup>()) {
      if (group->Enabled() && !group->Interactable()) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace engine
