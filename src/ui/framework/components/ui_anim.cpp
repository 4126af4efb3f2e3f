/*
 * Applies evaluated clip poses to scene objects and drives two components that animate their
 * object over time. PlayAnimationOnEnable starts a playback at time 0 when enabled, advances it in
 * Update and drops it when disabled, so each showing begins at the clip's start. TileComponent
 * derives its texture offset from the runtime's clock and rests when its object has no image.
 */
#include "ui/framework/components/ui_anim.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widgets/image.h"

void ApplyClipPose(engine::SceneObject& object, const engine::ClipPose& pose) {
  if (pose.position) {
    object.SetLocalPosition(*pose.position);
  }
  if (pose.scale) {
    object.SetLocalScale(*pose.scale);
  }
  auto* graphic = object.GetComponent<engine::Graphic>();
  if (pose.color && graphic != nullptr) {
    graphic->SetColor(*pose.color);
  }
  // Written after the colour, so without a canvas group this alpha replaces the one that came with
  // pose.color.
  if (pose.alpha) {
    if (auto* group = object.GetComponent<engine::CanvasGroup>()) {
      group->SetAlpha(*pose.alpha);
    } else if (graphic != nullptr) {
      engine::Color color = graphic->Color();
      color.a = *pose.alpha;
      graphic->SetColor(color);
    }
  }
  // Last: hiding the object may stop this very component.
  if (pose.active) {
    object.SetActive(*pose.active);
  }
}

void PlayAnimationOnEnable::OnEnable() {
  if (animationClip) {
    playableGraph = PlayableGraph{animationClip, 0.0f};
    // The first pose goes on at once rather than with the first Update.
    ApplyClipPose(Owner(), animationClip->Evaluate(0.0f));
  }
}

void PlayAnimationOnEnable::Update(float deltaTime) {
  if (!playableGraph) {
    return;
  }
  playableGraph->time += deltaTime;
  const engine::AnimClip& clip = *playableGraph->clip;
  // The pose is evaluated before it is applied, and playableGraph is not read afterwards, because
  // a pose that hides the object can empty it through OnDisable.
  ApplyClipPose(Owner(), clip.Evaluate(clip.ClipTime(playableGraph->time)));
}

void PlayAnimationOnEnable::OnDisable() {
  playableGraph.reset();
}

// With t at 0.25, LeftTop_To_RightBottom gives the offset -0.25, 0.25; a value outside the enum
// gives zero.
engine::Vec2 TileComponent::OffsetAt(moveDir dir, float t) {
  switch (dir) {
    case moveDir::LeftTop_To_RightBottom:
      return {-t, t};
    case moveDir::RightTop_To_LeftBottom:
      return {t, t};
    case moveDir::LeftBottom_To_RightTop:
      return {-t, -t};
    case moveDir::RightBottom_To_LeftlTop:
      return {t, -t};
  }
  return {};
}

void TileComponent::OnStart() {
  image_ = GetComponent<engine::Image>();
  mainTexOffset_ = {};
  if (engine::Image* image = image_.Get()) {
    image->SetTextureOffset(mainTexOffset_);
  }
}

void TileComponent::Update(float) {
  engine::Image* image = image_.Get();
  if (image == nullptr) {
    return;
  }
  // Taken from the total time instead of summed per frame, so tiles of equal speed and direction
  // stay in step: time 20 at speed 0.1 gives 2.0.
  const auto t = static_cast<float>(GetRuntime().GetTime().time) * moveSpeed;
  mainTexOffset_ = OffsetAt(direction, t);
  image->SetTextureOffset(mainTexOffset_);
}
