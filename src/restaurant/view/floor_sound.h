#pragma once

#include <string_view>

#include "engine/core/handle.h"
#include "engine/math/vector.h"

namespace engine {
class SceneObject;
}
class InGameRestaurantStage;

// Where one actor of the floor (a guest, a car, a desk, the window) plays its positional
// sounds. The floor's actors are plain records, so each keeps an empty object under the floor's
// own object, made on first use and moved to the actor when it sounds; it goes with the floor,
// and the next floor gets a new one.
class FloorSoundSpot {
 public:
  void Play(std::string_view key, InGameRestaurantStage* floor, engine::Vec3 at);

 private:
  engine::Handle<engine::SceneObject> spot_;
};
