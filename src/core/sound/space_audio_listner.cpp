#include "core/sound/space_audio_listner.h"

#include "engine/core/scene_object.h"

namespace {

// The floor's listener is turned half round about the view axis; a 2D transform has no turn
// about x or y to keep.
constexpr float kListenerRotation = -180.0f;

}  // namespace

void SpaceAudioListner::Update(float) {
  const engine::SceneObject* target = TargetTr.Get();
  if (target == nullptr) {
    return;
  }
  const engine::Vec3 at = target->Position();
  engine::SceneObject& self = Owner();
  self.SetPosition({at.x, at.y, 0.0f});
  self.SetRotation(kListenerRotation);
}
