/*
 * Forwards sound and music requests to the hooks in UiSound and lets UI components raise them. The
 * click and dropdown components subscribe once in OnCreate, the delayed one goes through a tween
 * sequence, and PlaySoundEnable follows its object being shown and hidden.
 */
#include "ui/framework/components/ui_sound.h"

#include "engine/core/runtime.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/dropdown.h"

void UiSound::PlaySound(std::string_view key) {
  if (hooks_.playSound) {
    hooks_.playSound(std::string(key));
  }
}

void UiSound::PlayBGM(std::string_view key, bool remember) {
  if (hooks_.playBgm) {
    hooks_.playBgm(std::string(key), remember);
  }
}

void UiSound::RecoveryBGM() {
  if (hooks_.recoveryBgm) {
    hooks_.recoveryBgm();
  }
}

void PlaySoundButtonClick::OnCreate() {
  if (auto* button = GetComponent<engine::Button>()) {
    // The listener is stored on the button and may outlive this component, so it holds a handle
    // and checks it before reading keySound. The key is read at each click, so a later change
    // takes effect.
    engine::Handle<PlaySoundButtonClick> self(this);
    button->OnClick().AddListener([self] {
      if (self) {
        UiSound::PlaySound(self->keySound);
      }
    });
  }
}

void PlaySoundTmpToggleClick::OnCreate() {
  if (auto* dropdown = GetComponent<engine::Dropdown>()) {
    engine::Handle<PlaySoundTmpToggleClick> self(this);
    dropdown->OnValueChanged().AddListener([self](int) {
      if (self) {
        UiSound::PlaySound(self->keySound);
      }
    });
  }
}

void PlaySoundDelay::PlaySound() {
  // The key is read when the wait ends, as the asset may change it meanwhile.
  engine::Handle<PlaySoundDelay> self(this);
  engine::Sequence& sequence = GetRuntime().GetTweens().CreateSequence();
  sequence.AppendInterval(delay);
  sequence.AppendCallback([self] {
    if (self) {
      UiSound::PlaySound(self->soundKey);
    }
  });
  // Lets the sequence ask whether this component is still alive.
  sequence.SetOwner([self] { return static_cast<bool>(self); });
}

void PlaySoundEnable::OnEnable() {
  if (BGM) {
    UiSound::PlayBGM(keySound, false);
  } else {
    UiSound::PlaySound(keySound);
  }
}

// Only music is answered on hiding; a one-shot sound is left to play out.
void PlaySoundEnable::OnDisable() {
  if (BGM) {
    UiSound::RecoveryBGM();
  }
}
