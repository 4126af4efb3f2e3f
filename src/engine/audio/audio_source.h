#pragma once

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/component.h"

namespace engine {

// The back end every source and listener plays through. Not owned: whoever sets it keeps it
// alive until it sets another. Null, and the start of the run, mean a silent back end.
void SetAudioBackend(Audio* audio);
Audio& AudioBackend();

// A sound on a scene object: a clip played once, as a loop, or as the music. One-shots count as
// playing for the clip's length in the runtime's unscaled time, so a headless run with a fixed
// frame step sees sources finish exactly as a run with sound would. A source that is not active
// and enabled refuses to play, and stops when it is disabled or destroyed.
class AudioSource : public Component {
 public:
  const std::string& Clip() const { return clip_; }
  // A new clip stops what was playing, so a source never reports a clip it no longer holds.
  void SetClip(std::string clip);

  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  // Playback goes on while muted: a muted one-shot still takes its time and a muted loop or
  // music keeps its place for when it is unmuted.
  bool Mute() const { return mute_; }
  void SetMute(bool mute);

  // 0 plays as heard everywhere; 1 places the sound at this object, mixed by its distance and
  // side from the listener. The back end knows no partial mix, so the nearer end is used.
  float SpatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);

  // Kept for the scenes that set it; the 2D mix has no Doppler shift.
  float DopplerLevel() const { return dopplerLevel_; }
  void SetDopplerLevel(float level) { dopplerLevel_ = level; }

  // A music source plays on the back end's single music stream (always looping, under the
  // music mute) instead of as an effect.
  bool Music() const { return music_; }
  void SetMusic(bool music) { music_ = music; }

  // From the start, whatever was playing. Nothing plays without a clip.
  void Play();
  void Stop();
  bool IsPlaying() const;

 protected:
  void OnDisable() override;

 private:
  enum class Playback { Stopped, OneShot, Loop, Music };

  double Now() const;

  std::string clip_;
  bool loop_ = false;
  bool mute_ = false;
  bool music_ = false;
  float spatialBlend_ = 0.0f;
  float dopplerLevel_ = 1.0f;

  Playback playback_ = Playback::Stopped;
  double startedAt_ = 0.0;
  float length_ = 0.0f;
  LoopHandle loopHandle_;
};

}  // namespace engine
