#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class SceneObject;
}  // namespace engine

// Keeps the listening point of positional sounds in the plane of the restaurant, over the
// object it follows (the camera), so sounds are mixed by how far across the floor they are.
// The object carrying it also carries the engine's audio listener.
class SpaceAudioListner : public engine::Component {
 public:
  // Set in the scene.
  engine::Handle<engine::SceneObject> TargetTr;

 protected:
  void Update(float deltaTime) override;
};
