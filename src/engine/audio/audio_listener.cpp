/*
 * Gives the audio back end its object's x and y, on enabling and in each late update, ignoring z.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"

namespace engine {

void AudioListener::OnEnable() {
  Publish();
}

void AudioListener::LateUpdate(float) {
  Publish();
}

void AudioListener::Publish() const {
  const Vec3 position = Owner().Position();
  AudioBackend().SetListener({position.x, position.y});
}

}  // namespace engine
