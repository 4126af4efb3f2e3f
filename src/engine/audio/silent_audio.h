#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "engine/audio/audio.h"

namespace engine {

// Hears nothing and refuses nothing, for headless runs and machines without sound. Loops
// count as playing until stopped, so game code behaves as it would with sound.
class SilentAudio : public Audio {
 public:
  bool IsSilent() const override { return true; }

  bool PlayOneShot(std::string_view, float) override { return false; }
  bool PlayOneShotAt(std::string_view, Vec2, float) override { return false; }

  LoopHandle PlayLoop(std::string_view clip, float volume) override;
  void StopLoop(LoopHandle loop) override;
  void SetLoopMuted(LoopHandle, bool) override {}
  bool IsLoopPlaying(LoopHandle loop) const override;

  void SetListener(Vec2) override {}
  void SetSpatialSettings(const SpatialSettings&) override {}

  void PlayMusic(std::string_view name, float volume) override;
  void StopMusic() override;
  const std::string& CurrentMusic() const override { return music_; }

  void SetEffectsMuted(bool muted) override { effectsMuted_ = muted; }
  void SetMusicMuted(bool muted) override { musicMuted_ = muted; }
  bool EffectsMuted() const override { return effectsMuted_; }
  bool MusicMuted() const override { return musicMuted_; }

  void HandleDeviceChanged() override;
  void SetDeviceChangedHandler(DeviceChangedHandler handler) override;

 private:
  std::uint32_t nextLoop_ = 1;
  std::set<std::uint32_t> loops_;
  std::string music_;
  bool effectsMuted_ = false;
  bool musicMuted_ = false;
  DeviceChangedHandler deviceChanged_;
};

}  // namespace engine
