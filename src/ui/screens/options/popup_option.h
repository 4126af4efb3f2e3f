#pragma once

#include "engine/core/handle.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Button;
class Dropdown;
class Text;
class Toggle;
}  // namespace engine

// The settings: vibration, sound effects, music and the battery saver as switches, the text
// language, restoring store purchases, the way to the save-data screen and the version. Every
// choice is kept in the save, so it holds after a restart.
class PopupOption : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupOption"};
  static constexpr const char* kLanguageKeyPrefix = "str_popup_option_language_";

  engine::Handle<engine::Toggle> VibToggle;
  engine::Handle<engine::Toggle> SoundToggle;
  engine::Handle<engine::Toggle> MusicToggle;
  engine::Handle<engine::Toggle> GraphicToggle;
  engine::Handle<engine::Dropdown> langDropdown;
  engine::Handle<engine::Button> restoreBtn;
  engine::Handle<engine::Button> saveBtn;
  engine::Handle<engine::Text> versionInfo;

  void OnShowBefore() override;

  void OnVibToggle(bool isOn);
  void OnSoundToggle(bool isOn);
  void OnMusicToggle(bool isOn);
  void OnGraphicToggle(bool isOn);
  void OnLanguageChanged(int index);
  void OnClickRestore();
  void OnClickSave();

  // Waiting for the store's answer to a restore.
  bool IsRestoring() const { return restoring_; }

  // The 720 x 1280 layout, registered at UIPath.
  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;

 private:
  void FillLanguageList();
  void OnRestoreAnswered(bool success);

  bool restoring_ = false;
};
