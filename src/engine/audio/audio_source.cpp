#include "engine/audio/audio_source.h"

#include <algorithm>
#include <utility>

#include "engine/audio/silent_audio.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace engine {
namespace {

Audio* backend = nullptr;

Audio& SilentBackend() {
  static SilentAudio silent;
  return silent;
}

constexpr float kPositionalFrom = 0.5f;

}  // namespace

void SetAudioBackend(Audio* audio) {
  backend = audio;
}

Audio& AudioBackend() {
  return backend != nullptr ? *backend : SilentBackend();
}

void AudioSource::SetClip(std::string clip) {
  if (clip == clip_) {
    return;
  }
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  Audio& audio = AudioBackend();
  if (playback_ == Playback::Loop) {
    audio.SetLoopMuted(loopHandle_, mute);
  } else if (playback_ == Playback::Music && audio.CurrentMusic() == clip_) {
    audio.SetMusicMuted(mute);
  }
}

void AudioSource::SetSpatialBlend(float blend) {
  spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
}

void AudioSource::Play() {
  Stop();
  if (clip_.empty() || !IsActiveAndEnabled()) {
    return;
  }
  Audio& audio = AudioBackend();
  if (music_) {
    // Asking for the music already playing would only keep it going; from the start means a
    // fresh stream. The mute goes first so a muted music never sounds for a moment.
    if (audio.CurrentMusic() == clip_) {
      audio.StopMusic();
    }
    audio.SetMusicMuted(mute_);
    audio.PlayMusic(clip_);
    playback_ = Playback::Music;
    return;
  }
  if (loop_) {
    loopHandle_ = audio.PlayLoop(clip_);
    if (!loopHandle_.valid()) {
      return;
    }
    if (mute_) {
      audio.SetLoopMuted(loopHandle_, true);
    }
    playback_ = Playback::Loop;
    return;
  }
  if (!mute_) {
    if (spatialBlend_ >= kPositionalFrom) {
      const Vec3 at = Owner().Position();
      audio.PlayOneShotAt(clip_, {at.x, at.y});
    } else {
      audio.PlayOneShot(clip_);
    }
  }
  // Counted whether or not the back end had a channel for it: game code sees the same busy
  // sources with sound, without sound and headless.
  startedAt_ = Now();
  length_ = audio.ClipSeconds(clip_);
  playback_ = Playback::OneShot;
}

void AudioSource::Stop() {
  Audio& audio = AudioBackend();
  switch (playback_) {
    case Playback::Loop:
      audio.StopLoop(loopHandle_);
      loopHandle_ = {};
      break;
    case Playback::Music:
      if (audio.CurrentMusic() == clip_) {
        audio.StopMusic();
      }
      break;
    case Playback::OneShot:
      // A one-shot cannot be called back from the mixer; it is short, and it no longer counts.
    case Playback::Stopped:
      break;
  }
  playback_ = Playback::Stopped;
}

bool AudioSource::IsPlaying() const {
  const Audio& audio = AudioBackend();
  switch (playback_) {
    case Playback::OneShot:
      return Now() - startedAt_ < static_cast<double>(length_);
    case Playback::Loop:
      return audio.IsLoopPlaying(loopHandle_);
    case Playback::Music:
      return audio.CurrentMusic() == clip_;
    case Playback::Stopped:
      break;
  }
  return false;
}

void AudioSource::OnDisable() {
  Stop();
}

double AudioSource::Now() const {
  return GetRuntime().GetTime().unscaledTime;
}

}  // namespace engine
