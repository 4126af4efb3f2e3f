/*
 * Keeps just enough state for callers to read back: the ids of loops started and not yet stopped,
 * the current music name, and a handler that HandleDeviceChanged calls if one is set.
 */
#include "engine/audio/silent_audio.h"

#include <utility>

namespace engine {

LoopHandle SilentAudio::PlayLoop(std::string_view, float) {
  const LoopHandle handle{nextLoop_++};
  loops_.insert(handle.id);
  return handle;
}

void SilentAudio::StopLoop(LoopHandle loop) {
  // Erasing an unknown or already stopped id does nothing.
  loops_.erase(loop.id);
}

bool SilentAudio::IsLoopPlaying(LoopHandle loop) const {
  return loops_.contains(loop.id);
}

void SilentAudio::PlayMusic(std::string_view name, float) {
  music_ = name;
}

void SilentAudio::StopMusic() {
  music_.clear();
}

void SilentAudio::HandleDeviceChanged() {
  if (deviceChanged_) {
    deviceChanged_();
  }
}

void SilentAudio::SetDeviceChangedHandler(DeviceChangedHandler handler) {
  deviceChanged_ = std::move(handler);
}

}  // namespace engine
