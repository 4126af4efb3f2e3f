#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/audio/tone_synth.h"
#include "engine/math/vector.h"

namespace engine {

// A playing loop, to stop or mute it later. The zero handle refers to nothing.
struct LoopHandle {
  std::uint32_t id = 0;

  bool valid() const { return id != 0; }
  bool operator==(const LoopHandle&) const = default;
};

// The small "spatial blend" the game needs: full volume up to fullVolumeDistance from the
// listener, fading linearly to silence at silentDistance; panned fully to one side once the
// source is panWidth or more to that side of the listener.
struct SpatialSettings {
  float fullVolumeDistance = 5.0f;
  float silentDistance = 25.0f;
  float panWidth = 10.0f;
};

// Sound effects and music, looked up by clip name. Volumes run from 0 to 1; positions are
// world units.
class Audio {
 public:
  using DeviceChangedHandler = std::function<void()>;

  virtual ~Audio() = default;

  // True when nothing will ever be heard (headless, or no device could be opened).
  virtual bool IsSilent() const = 0;

  // True when the sound is now playing: false when silent, effects are muted or every
  // channel is busy.
  virtual bool PlayOneShot(std::string_view clip, float volume = 1.0f) = 0;
  virtual bool PlayOneShotAt(std::string_view clip, Vec2 source, float volume = 1.0f) = 0;
  // How long one play of a clip lasts, so a caller can tell when a one-shot has finished.
  // Clips are the generated tones until real clips exist.
  virtual float ClipSeconds(std::string_view clip) const { return ToneForClip(clip).seconds; }

  // Loops run until stopped, also while muted (so unmuting resumes them in place).
  virtual LoopHandle PlayLoop(std::string_view clip, float volume = 1.0f) = 0;
  virtual void StopLoop(LoopHandle loop) = 0;
  virtual void SetLoopMuted(LoopHandle loop, bool muted) = 0;
  virtual bool IsLoopPlaying(LoopHandle loop) const = 0;

  virtual void SetListener(Vec2 listener) = 0;
  virtual void SetSpatialSettings(const SpatialSettings& settings) = 0;

  // Asking for the music already playing keeps it going from where it is.
  virtual void PlayMusic(std::string_view name, float volume = 1.0f) = 0;
  virtual void StopMusic() = 0;
  // The music asked for last, empty when stopped.
  virtual const std::string& CurrentMusic() const = 0;

  virtual void SetEffectsMuted(bool muted) = 0;
  virtual void SetMusicMuted(bool muted) = 0;
  virtual bool EffectsMuted() const = 0;
  virtual bool MusicMuted() const = 0;

  // Call when an output device came or went: the back end reopens its device, resumes the
  // music and loops, then calls the handler.
  virtual void HandleDeviceChanged() = 0;
  virtual void SetDeviceChangedHandler(DeviceChangedHandler handler) = 0;
};

}  // namespace engine
