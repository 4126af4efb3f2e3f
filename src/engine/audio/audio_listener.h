#pragma once

#include "engine/core/component.h"

namespace engine {

// Where positional sounds are heard from: each frame, after the objects have moved, hands its
// object's world position to the audio back end.
class AudioListener : public Component {
 protected:
  void OnEnable() override;
  void LateUpdate(float deltaTime) override;

 private:
  void Publish() const;
};

}  // namespace engine
