/*
 * A widget reacts only when its own flag, its component state and its canvas groups agree.
 */
#include "engine/ui/widgets/selectable.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && GroupsAllowInteraction(Owner());
}

}  // namespace engine
