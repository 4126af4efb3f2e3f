#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio.h"

namespace engine {

// Sound through SDL2_mixer. Clips and music are generated from their names (see
// tone_synth.h) the first time they are asked for and kept for the run. If the device is lost
// and cannot be reopened, it goes quiet for the rest of the run instead of failing calls.
class SdlAudio : public Audio {
 public:
  // Null with the reason in error when no device can be opened.
  static std::unique_ptr<SdlAudio> Open(std::string& error);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool IsSilent() const override;

  bool PlayOneShot(std::string_view clip, float volume) override;
  bool PlayOneShotAt(std::string_view clip, Vec2 source, float volume) override;

  LoopHandle PlayLoop(std::string_view clip, float volume) override;
  void StopLoop(LoopHandle loop) override;
  void SetLoopMuted(LoopHandle loop, bool muted) override;
  bool IsLoopPlaying(LoopHandle loop) const override;

  void SetListener(Vec2 listener) override;
  void SetSpatialSettings(const SpatialSettings& settings) override;

  void PlayMusic(std::string_view name, float volume) override;
  void StopMusic() override;
  const std::string& CurrentMusic() const override;

  void SetEffectsMuted(bool muted) override;
  void SetMusicMuted(bool muted) override;
  bool EffectsMuted() const override;
  bool MusicMuted() const override;

  void HandleDeviceChanged() override;
  void SetDeviceChangedHandler(DeviceChangedHandler handler) override;

 private:
  struct Impl;
  explicit SdlAudio(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The audio a run should use: silent when headless, else SDL2_mixer, falling back to silent
// (with one log line) when no device opens.
std::unique_ptr<Audio> OpenAudio(bool headless);

}  // namespace engine
