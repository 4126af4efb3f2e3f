/*
 * Advances the animator once per update and writes the resulting pose to the scene object. Pose
 * parts without a value leave the object as it is.
 */
#include "engine/scene/animator_component.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/scene/world_drawable.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {
AnimatorComponent::AnimatorComponent(std::shared_ptr<const AnimatorController> controller)
    : animator_(std::move(controller)) {}

void AnimatorComponent::OnEnable() {
  // A re-shown object starts over, so its "Show" plays from the default state it expects.
  if (enabledBefore_) {
    animator_.Rebind();
  }
  enabledBefore_ = true;
}

void AnimatorComponent::Update(float deltaTime) {
  animator_.Update(deltaTime);
  // A listener may have destroyed or hidden the object during the update.
  if (!IsActiveAndEnabled()) {
    return;
  }
  ApplyPose(animator_.Pose());
}

void AnimatorComponent::ApplyPose(const ClipPose& pose) {
  SceneObject& object = Owner();
  if (pose.position) {
    // Taking back the last offset keeps moves made by other code: with offset 2 applied at x 12, a
    // move to 15 gives base 13, and a new offset of 3 puts the object at 16.
    const Vec3 base = object.LocalPosition() - appliedOffset_.value_or(Vec3{});
    object.SetLocalPosition(base + *pose.position);
    appliedOffset_ = pose.position;
  }
  if (pose.scale) {
    object.SetLocalScale(*pose.scale);
  }
  if (pose.alpha) {
    if (auto* group = object.GetComponent<CanvasGroup>()) {
      group->SetAlpha(*pose.alpha);
    } else {
      for (WorldDrawable* drawable : object.GetComponentsInChildren<WorldDrawable>(true)) {
        drawable->SetAlpha(*pose.alpha);
      }
    }
  }
  if (pose.color) {
    for (WorldDrawable* drawable : object.GetComponents<WorldDrawable>()) {
      drawable->SetColor(*pose.color);
    }
    if (auto* graphic = object.GetComponent<Graphic>()) {
      graphic->SetColor(*pose.color);
    }
  }
  // Done last, so the rest of the pose is already in place when the object is hidden, and skipped
  // when the flag already matches.
  if (pose.active && *pose.active != object.ActiveSelf()) {
    object.SetActive(*pose.active);
  }
}

}  // namespace engine
