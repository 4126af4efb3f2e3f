/*
 * Plays generated sounds through SDL_mixer, with one channel kept for music and the others shared
 * by one-shots and loops. A clip is synthesized on first use, cached as a chunk and started with
 * its volume already set. The music name, the loops and the mutes are stored apart from the
 * device, so they outlast its loss and HandleDeviceChanged can restart playback from them.
 * OpenAudio picks between this back end and the silent one.
 */
#include "engine/audio/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/silent_audio.h"
#include "engine/audio/spatial_mix.h"
#include "engine/audio/tone_synth.h"
#include "engine/log/log.h"
#include "engine/window/sdl_subsystem.h"

namespace engine {
namespace {

constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 1024;  // ~23 ms at 44.1 kHz: short enough for taps to feel instant
constexpr int kMixChannels = 24;
constexpr int kMusicChannel = 0;
constexpr int kEffectGroup = 1;

int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Generated samples in the device's format (16-bit stereo), with the chunk that plays them.
class GeneratedClip {
 public:
  explicit GeneratedClip(const std::vector<std::int16_t>& mono) {
    stereo_.reserve(mono.size() * kOutputChannels);
    // Each mono sample goes to the left and then the right: 5, 7 becomes 5, 5, 7, 7.
    for (const std::int16_t sample : mono) {
      stereo_.push_back(sample);
      stereo_.push_back(sample);
    }
    // The mixer does not copy these samples: the chunk points into stereo_, which must stay
    // unchanged for as long as the chunk exists. That is also why the class cannot be copied.
    chunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(stereo_.data()),
                               static_cast<Uint32>(stereo_.size() * sizeof(std::int16_t)));
  }
  ~GeneratedClip() {
    if (chunk_ != nullptr) {
      Mix_FreeChunk(chunk_);
    }
  }
  GeneratedClip(const GeneratedClip&) = delete;
  GeneratedClip& operator=(const GeneratedClip&) = delete;

  Mix_Chunk* chunk() const { return chunk_; }

 private:
  std::vector<std::int16_t> stereo_;
  Mix_Chunk* chunk_ = nullptr;
};

struct Loop {
  std::string clip;
  float volume = 1.0f;
  bool muted = false;
  // Negative while the loop has no channel, such as when it was asked for without a device.
  int channel = -1;
};

}  // namespace

struct SdlAudio::Impl {
  // Declared first so that it is destroyed last, after the destructor body has closed the device
  // that depends on it.
  std::optional<SdlSubsystemLease> audio;
  bool deviceOpen = false;
  std::unordered_map<std::string, std::unique_ptr<GeneratedClip>> clips;
  std::map<std::uint32_t, Loop> loops;
  // Starts at 1 because id 0 is the handle that refers to nothing.
  std::uint32_t nextLoop = 1;
  std::string music;
  float musicVolume = 1.0f;
  bool effectsMuted = false;
  bool musicMuted = false;
  Vec2 listener;
  SpatialSettings spatial;
  DeviceChangedHandler deviceChanged;

  ~Impl() {
    if (deviceOpen) {
      // Silences every channel first, so none is still reading a chunk when the clips are freed.
      Mix_HaltChannel(-1);
    }
    // Chunks go before the device closes.
    clips.clear();
    CloseDevice();
  }

  bool OpenDevice(std::string& error) {
    // No format changes allowed: SDL converts for the hardware, so generated samples keep
    // matching the device after a reopen.
    if (Mix_OpenAudioDevice(kToneSampleRate, AUDIO_S16SYS, kOutputChannels, kChunkFrames, nullptr,
                            0) != 0) {
      error = Mix_GetError();
      return false;
    }
    deviceOpen = true;
    Mix_AllocateChannels(kMixChannels);
    Mix_ReserveChannels(1);
    // Puts channels 1 to 23 in the effect group, so a search for a free effect channel can never
    // return the music channel. Closing the device drops the channels, so this setup is repeated
    // on each open.
    Mix_GroupChannels(kMusicChannel + 1, kMixChannels - 1, kEffectGroup);
    return true;
  }

  void CloseDevice() {
    if (deviceOpen) {
      Mix_CloseAudio();
      deviceOpen = false;
    }
  }

  Mix_Chunk* ClipChunk(const std::string& key, bool isMusic) {
    auto found = clips.find(key);
    if (found == clips.end()) {
      // The first character of the key is the cache prefix, not part of the name: "ehit" is
      // synthesized as "hit".
      const auto samples =
          isMusic ? SynthesizeMusicLoop(key.substr(1)) : SynthesizeTone(ToneForClip(key.substr(1)));
      found = clips.emplace(key, std::make_unique<GeneratedClip>(samples)).first;
      if (found->second->chunk() == nullptr) {
        Log().warn("Cannot make the stand-in sound for {}: {}", key.substr(1), Mix_GetError());
      }
    }
    return found->second->chunk();
  }

  // Effects and music share one cache: a prefix keeps a clip and a music of one name apart.
  Mix_Chunk* EffectChunk(std::string_view clip) {
    return ClipChunk("e" + std::string(clip), false);
  }
  Mix_Chunk* MusicChunk(std::string_view name) { return ClipChunk("m" + std::string(name), true); }

  // Starts a chunk on a free effect channel with its level and panning set before it sounds.
  int StartEffect(Mix_Chunk* chunk, int loopsCount, float volume, StereoLevels levels) {
    // Every way of not starting ends in -1, which callers read as not playing.
    if (!deviceOpen || chunk == nullptr) {
      return -1;
    }
    const int channel = Mix_GroupAvailable(kEffectGroup);
    if (channel < 0) {
      Log().debug("All sound channels busy; a sound was skipped");
      return -1;
    }
    // A channel keeps the volume of its last use, which may be 0 after a mute, so it is set for
    // each sound.
    Mix_Volume(channel, MixVolume(volume));
    // Full levels on both sides remove any panning left from the channel's last sound.
    Mix_SetPanning(channel, levels.left, levels.right);
    // A count of 0 plays the chunk once and -1 repeats it until halted.
    return Mix_PlayChannel(channel, chunk, loopsCount);
  }

  float LoopLevel(const Loop& loop) const {
    // Either mute is enough for silence. The loop keeps running at volume 0, so lifting the mute
    // picks it up in place.
    return (effectsMuted || loop.muted) ? 0.0f : loop.volume;
  }

  void StartLoop(Loop& loop) {
    // Overwrites the old channel number even on failure, so after a reopen no loop keeps a channel
    // of the previous device.
    loop.channel = StartEffect(EffectChunk(loop.clip), -1, LoopLevel(loop), StereoLevels{});
  }

  void StartMusic() {
    if (!deviceOpen || music.empty()) {
      return;
    }
    Mix_Chunk* chunk = MusicChunk(music);
    if (chunk == nullptr) {
      return;
    }
    // Muted music is started at volume 0 instead of being held back, so unmuting only has to raise
    // the volume.
    Mix_Volume(kMusicChannel, MixVolume(musicMuted ? 0.0f : musicVolume));
    Mix_PlayChannel(kMusicChannel, chunk, -1);
  }
};

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& error) {
  auto impl = std::make_unique<Impl>();
  // The audio subsystem has to be up before the mixer can open a device. On either failure the
  // local impl is destroyed, which undoes what was started.
  impl->audio.emplace(SdlPart::Audio);
  if (!impl->audio->ok()) {
    error = impl->audio->error();
    return nullptr;
  }
  if (!impl->OpenDevice(error)) {
    return nullptr;
  }
  return std::unique_ptr<SdlAudio>(new SdlAudio(std::move(impl)));
}

SdlAudio::SdlAudio(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlAudio::~SdlAudio() = default;

bool SdlAudio::IsSilent() const {
  return !impl_->deviceOpen;
}

bool SdlAudio::PlayOneShot(std::string_view clip, float volume) {
  // An inaudible one-shot is refused before it can take a channel.
  if (impl_->effectsMuted || volume <= 0.0f) {
    return false;
  }
  return impl_->StartEffect(impl_->EffectChunk(clip), 0, volume, StereoLevels{}) >= 0;
}

bool SdlAudio::PlayOneShotAt(std::string_view clip, Vec2 source, float volume) {
  // Distance and side are worked out once, at the start; a source or listener that moves later
  // does not change this sound. With the default settings, a source 15 units away is halfway
  // through the fade, so volume 0.8 plays at 0.4.
  const SpatialMix mix = ComputeSpatialMix(source, impl_->listener, impl_->spatial);
  const float level = volume * mix.gain;
  if (impl_->effectsMuted || level <= 0.0f) {
    return false;
  }
  return impl_->StartEffect(impl_->EffectChunk(clip), 0, level, LevelsForPan(mix.pan)) >= 0;
}

LoopHandle SdlAudio::PlayLoop(std::string_view clip, float volume) {
  Loop loop;
  loop.clip = clip;
  loop.volume = volume;
  // Unlike a one-shot, a loop is started even when effects are muted, at level 0, so that it can
  // be heard once they are unmuted.
  impl_->StartLoop(loop);
  // With the device gone the loop is kept and starts when a device comes back; with every
  // channel busy it is refused.
  if (loop.channel < 0 && impl_->deviceOpen) {
    return {};
  }
  const LoopHandle handle{impl_->nextLoop++};
  impl_->loops.emplace(handle.id, std::move(loop));
  return handle;
}

void SdlAudio::StopLoop(LoopHandle loop) {
  const auto found = impl_->loops.find(loop.id);
  if (found == impl_->loops.end()) {
    return;
  }
  // The channel test matters: to the mixer, -1 means all channels, so halting it would also stop
  // the music and every other sound.
  if (impl_->deviceOpen && found->second.channel >= 0) {
    Mix_HaltChannel(found->second.channel);
  }
  impl_->loops.erase(found);
}

void SdlAudio::SetLoopMuted(LoopHandle loop, bool muted) {
  const auto found = impl_->loops.find(loop.id);
  if (found == impl_->loops.end()) {
    return;
  }
  // Stored even without a device; StartLoop applies it when one returns.
  found->second.muted = muted;
  if (impl_->deviceOpen && found->second.channel >= 0) {
    Mix_Volume(found->second.channel, MixVolume(impl_->LoopLevel(found->second)));
  }
}

bool SdlAudio::IsLoopPlaying(LoopHandle loop) const {
  const auto found = impl_->loops.find(loop.id);
  // A muted loop still counts as playing, while one waiting for a device does not.
  return found != impl_->loops.end() && impl_->deviceOpen && found->second.channel >= 0 &&
         Mix_Playing(found->second.channel) != 0;
}

void SdlAudio::SetListener(Vec2 listener) {
  impl_->listener = listener;
}

void SdlAudio::SetSpatialSettings(const SpatialSettings& settings) {
  impl_->spatial = settings;
}

void SdlAudio::PlayMusic(std::string_view name, float volume) {
  // Set before anything starts, because StartMusic and a later unmute read the level from here.
  impl_->musicVolume = volume;
  // The name alone is not enough: if the device is gone or the channel has stopped, the same music
  // has to be started again.
  if (name == impl_->music && impl_->deviceOpen && Mix_Playing(kMusicChannel) != 0) {
    Mix_Volume(kMusicChannel, MixVolume(impl_->musicMuted ? 0.0f : volume));
    return;
  }
  // Kept even if it cannot start now, so it is reported as current and begins when a device comes
  // back.
  impl_->music = name;
  impl_->StartMusic();
}

void SdlAudio::StopMusic() {
  // Cleared with or without a device, or a later reopen would bring the music back.
  impl_->music.clear();
  if (impl_->deviceOpen) {
    Mix_HaltChannel(kMusicChannel);
  }
}

const std::string& SdlAudio::CurrentMusic() const {
  return impl_->music;
}

void SdlAudio::SetEffectsMuted(bool muted) {
  // Set before the loop pass below, since LoopLevel reads it.
  impl_->effectsMuted = muted;
  if (!impl_->deviceOpen) {
    return;
  }
  if (muted) {
    // One-shots already sounding stop with the switch; loops go quiet but keep running.
    for (int channel = kMusicChannel + 1; channel < kMixChannels; ++channel) {
      // Turned down, not halted: one-shots hold their channels until they run out, and unmuting
      // does not raise them again.
      Mix_Volume(channel, 0);
    }
  }
  // Runs for both directions. On unmuting, a loop with its own mute stays at 0 and the others
  // return to their stored volume.
  for (const auto& [id, loop] : impl_->loops) {
    if (loop.channel >= 0) {
      Mix_Volume(loop.channel, MixVolume(impl_->LoopLevel(loop)));
    }
  }
}

void SdlAudio::SetMusicMuted(bool muted) {
  impl_->musicMuted = muted;
  if (impl_->deviceOpen) {
    Mix_Volume(kMusicChannel, MixVolume(muted ? 0.0f : impl_->musicVolume));
  }
}

bool SdlAudio::EffectsMuted() const {
  return impl_->effectsMuted;
}

bool SdlAudio::MusicMuted() const {
  return impl_->musicMuted;
}

void SdlAudio::HandleDeviceChanged() {
  Impl& impl = *impl_;
  if (impl.deviceOpen) {
    Mix_HaltChannel(-1);
  }
  // The old device must be closed before the new one is opened, and playback can start only after
  // that. One-shots that were cut off are not restarted.
  impl.CloseDevice();
  std::string error;
  if (impl.OpenDevice(error)) {
    impl.StartMusic();
    for (auto& [id, loop] : impl.loops) {
      // A loop that finds no free channel stays in the map with channel -1 and gets another try at
      // the next device change.
      impl.StartLoop(loop);
    }
  } else {
    Log().warn("Sound device lost and not reopened ({}); continuing without sound", error);
  }
  // Called whether or not the reopen worked; IsSilent tells the handler which it was.
  if (impl.deviceChanged) {
    impl.deviceChanged();
  }
}

void SdlAudio::SetDeviceChangedHandler(DeviceChangedHandler handler) {
  impl_->deviceChanged = std::move(handler);
}

// Never returns null, so callers need no separate path for running without sound. Headless runs do
// not touch SDL here at all.
std::unique_ptr<Audio> OpenAudio(bool headless) {
  if (headless) {
    return std::make_unique<SilentAudio>();
  }
  std::string error;
  if (auto audio = SdlAudio::Open(error)) {
    return audio;
  }
  Log().warn("No sound device ({}); continuing without sound", error);
  return std::make_unique<SilentAudio>();
}

}  // namespace engine
