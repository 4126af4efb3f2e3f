#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_event.h"

// What the UI components need of the sound player, wired by the game root once the sound
// player exists. Each hook left empty does nothing, so screens built in tests stay silent.
struct UiSoundHooks {
  std::function<void(const std::string& key)> playSound;
  std::function<void(const std::string& key, bool remember)> playBgm;
  std::function<void()> recoveryBgm;
};

// The one way the UI components reach the sound player.
class UiSound {
 public:
  static void SetHooks(UiSoundHooks hooks) { hooks_ = std::move(hooks); }
  static const UiSoundHooks& Hooks() { return hooks_; }

  static void PlaySound(std::string_view key);
  static void PlayBGM(std::string_view key, bool remember);
  static void RecoveryBGM();

 private:
  static inline UiSoundHooks hooks_;
};

// Plays keySound on every click of the button on its object.
class PlaySoundButtonClick : public engine::Component {
 public:
  std::string keySound;

 protected:
  void OnCreate() override;
};

// Plays keySound whenever the dropdown on its object changes its chosen entry.
class PlaySoundTmpToggleClick : public engine::Component {
 public:
  std::string keySound;

 protected:
  void OnCreate() override;
};

// Receiver of animation events whose argument is a sound key.
class PlaySoundAnimationKey : public engine::Component {
 public:
  void PlaySound(const std::string& key) { UiSound::PlaySound(key); }
};

// Plays soundKey delay seconds after each PlaySound; calls overlap rather than restart.
class PlaySoundDelay : public engine::Component {
 public:
  float delay = 0.0f;
  std::string soundKey;

  void PlaySound();
};

// A sound (or, with BGM, the looping music) started when its object is shown.
class PlaySoundEnable : public engine::Component {
 public:
  std::string keySound;
  bool BGM = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
