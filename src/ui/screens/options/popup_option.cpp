/*
 * Builds the settings popup and carries each choice into the user data and the running game. Build
 * creates the rows and buttons; OnCreate first copies the stored settings into the controls
 * without raising events and then wires the handlers, an order that keeps opening the popup from
 * counting as a change. The handlers write the user data, apply the choice where something is
 * running that needs it, and ask for a save. Restoring purchases is the one asynchronous path:
 * OnClickRestore locks the button and raises the loading cover, and the store's answer undoes
 * both, even if the popup has gone by then.
 */
#include "ui/screens/options/popup_option.h"

#include <string>
#include <utility>
#include <vector>

#include "core/config.h"
#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "core/sound/sound_player.h"
#include "engine/assets/assets.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/device/device.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/dropdown.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "engine/ui/widgets/toggle.h"
#include "platform/in_app_purchase_manager.h"
#include "playerdata/user_data_system.h"
#include "systems/boost_system.h"
#include "ui/framework/components/layout_labels.h"
#include "ui/framework/components/loading.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/components/titled_popup_frame.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/framework/screen_builder.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/progress/progress_popups.h"

namespace {

using Varnholt::RectSpec;
using namespace popup_parts;

constexpr engine::Color kRow{0.96f, 0.89f, 0.76f, 1.0f};
constexpr engine::Color kField{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kRestore{0.33f, 0.62f, 0.92f, 1.0f};
constexpr engine::Color kSave{0.45f, 0.74f, 0.36f, 1.0f};
constexpr engine::Color kVersion{0.55f, 0.45f, 0.38f, 1.0f};

constexpr float kPanelWidth = 620.0f;
constexpr float kPanelHeight = 980.0f;
constexpr float kHeaderHeight = titled_popup::kHeaderHeight;
constexpr float kRowWidth = 560.0f;
constexpr float kRowHeight = 84.0f;
// Rows are 84 high and 96 apart, which leaves 12 between them.
constexpr float kRowStep = 96.0f;
// Room for a row's name between its icon and its control.
constexpr float kLabelWidth = 225.0f;
// The language row gives most of its room to the list, whose longest entry is long.
constexpr float kLanguageLabelWidth = 165.0f;
// Centre of the first row, below the header.
constexpr float kFirstRowY = -(kHeaderHeight + 30.0f + kRowHeight * 0.5f);

// The list is tied to Config::Language by position: OnLanguageChanged casts an index to the enum
// and FillLanguageList casts back. A new entry needs this count, its name at the matching
// position, and a text under the popup's key prefix.
constexpr int kLanguageCount = 5;
constexpr const char* kLanguageNames[kLanguageCount] = {"en", "ko", "ja", "es", "ptbr"};

GameRoot* Root() {
  return GameRoot::Instance();
}

// Returns the address of the root's own user data, so the pointer is for use at once and not for
// keeping. It is null without a root.
UserDataSystem* User() {
  GameRoot* root = Root();
  return root != nullptr ? &root->UserData() : nullptr;
}

// Offsets run downwards from the top of the panel, so they are negative: row 4 lies 384 below row
// 0.
float RowY(int row) {
  return kFirstRowY - kRowStep * static_cast<float>(row);
}

// A settings row: its band, icon and label; the control goes on the right of the band.
engine::SceneObject& Row(Varnholt::ScreenBuilder& b, engine::SceneObject& panel, const char* name,
                         int row, const char* icon, const char* labelKey,
                         float labelWidth = kLabelWidth) {
  engine::SceneObject& band =
      b.Node(panel, name, RectSpec::At({0.5f, 1.0f}, {kRowWidth, kRowHeight}, {0.0f, RowY(row)}));
  Picture(band, nullptr, kRow);
  Picture(b.Node(band, "Icon", RectSpec::At({0.0f, 0.5f}, {60.0f, 60.0f}, {46.0f, 0.0f})), icon,
          engine::Color::White());
  // The label is pinned by its left edge at 90. With the default width it ends at 315, well before
  // a switch, which begins at 420 in the 560 wide band; the language label ends at 255, just
  // before the list's field at 260.
  engine::Text& label = LocalizedLabel(
      b.Node(band, "Label",
             RectSpec::At({0.0f, 0.5f}, {labelWidth, kRowHeight}, {90.0f, 0.0f}, {0.0f, 0.5f})),
      labelKey, 30.0f, kInk);
  label.SetAlignment(engine::UiAlignment::MiddleLeft);
  // Longer names (Spanish, Portuguese) take two lines rather than run under the control.
  label.SetWrap(true);
  return band;
}

// An on/off switch on the right of a row: the grey track, and the green one shown while on.
engine::Toggle& Switch(Varnholt::ScreenBuilder& b, engine::SceneObject& band, const char* name) {
  engine::SceneObject& node =
      b.Node(band, name, RectSpec::At({1.0f, 0.5f}, {120.0f, 60.0f}, {-80.0f, 0.0f}));
  Picture(node, "Option_Toggle_Off", engine::Color::White(), true);
  auto& toggle = node.AddComponent<engine::Toggle>();
  engine::Image& on = Picture(b.Node(node, "On"), "Option_Toggle_On", engine::Color::White());
  // The toggle shows and hides only this green image; the grey track belongs to the node itself
  // and stays visible underneath.
  toggle.SetGraphic(&on);
  return toggle;
}

engine::Button& WideButton(Varnholt::ScreenBuilder& b, engine::SceneObject& panel, const char* name,
                           float y, engine::Color colour, const char* labelKey) {
  // Takes the full row width, and y is the offset from the top of the panel, as for the rows.
  engine::SceneObject& node =
      b.Node(panel, name, RectSpec::At({0.5f, 1.0f}, {kRowWidth, 88.0f}, {0.0f, y}));
  Picture(node, nullptr, colour, true);
  auto& button = node.AddComponent<engine::Button>();
  LocalizedLabel(b.Node(node, "Label"), labelKey, 32.0f, engine::Color::White());
  return button;
}

void Build(Varnholt::ScreenBuilder& b, PopupOption& popup) {
  engine::SceneObject& panel =
      titled_popup::BuildFrame(b, popup,
                               {{kPanelWidth, kPanelHeight}, "str_popup_option_title", 40.0f})
          .panel;

  // The row numbers fix the order on screen, and Build places the buttons from the last of them.
  // Adding a row means moving those that follow and the RowY(4) below.
  popup.MusicToggle = &Switch(
      b, Row(b, panel, "MusicRow", 0, "Option_Icon_Music", "str_popup_option_bgm"), "MusicToggle");
  popup.SoundToggle =
      &Switch(b, Row(b, panel, "SoundRow", 1, "Option_Icon_Sound", "str_popup_option_effect"),
              "SoundToggle");
  popup.VibToggle =
      &Switch(b, Row(b, panel, "VibRow", 2, "Option_Icon_Vibration", "str_popup_option_vibration"),
              "VibToggle");
  popup.GraphicToggle =
      &Switch(b, Row(b, panel, "GraphicRow", 3, "Option_Icon_Battery", "str_popup_option_graphic"),
              "GraphicToggle");

  engine::SceneObject& language = Row(b, panel, "LanguageRow", 4, "Option_Icon_Language",
                                      "str_popup_option_language", kLanguageLabelWidth);
  engine::SceneObject& field = b.Node(language, "LangDropdown",
                                      RectSpec::At({1.0f, 0.5f}, {280.0f, 56.0f}, {-160.0f, 0.0f}));
  Picture(field, nullptr, kField, true);
  auto& dropdown = field.AddComponent<engine::Dropdown>();
  engine::Text& caption = Label(b.Node(field, "Caption"), 26.0f, kInk);
  dropdown.SetCaption(&caption);
  popup.langDropdown = &dropdown;

  // One more step below the language row, with 20 extra to set the buttons apart from the
  // settings. The second button is 104 lower, so at a height of 88 the two are 16 apart.
  const float buttonsY = RowY(4) - kRowStep - 20.0f;
  popup.restoreBtn =
      &WideButton(b, panel, "RestoreBtn", buttonsY, kRestore, "str_purchase_restore");
  popup.saveBtn =
      &WideButton(b, panel, "SaveBtn", buttonsY - 104.0f, kSave, "str_popup_data_title");

  popup.versionInfo = &Label(
      b.Node(panel, "VersionInfo", RectSpec::At({0.5f, 0.0f}, {kRowWidth, 40.0f}, {0.0f, 36.0f})),
      24.0f, kVersion);

  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

// Wires a control's event to a handler of the popup, for as long as the popup lives.
template <class Value, class Event>
void Wire(PopupOption& popup, Event& event, void (PopupOption::*handler)(Value)) {
  // The listener keeps a handle, so an event that fires after the popup is gone calls nothing.
  engine::Handle<PopupOption> self(&popup);
  event.AddListener([self, handler](Value value) {
    if (PopupOption* live = self.Get()) {
      (live->*handler)(value);
    }
  });
}

}  // namespace

void PopupOption::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupOption>(assets, Varnholt::UIBaseType::Popup, &Build);
}

void PopupOption::OnCreate() {
  UIBase::OnCreate();
  // Each switch is paired with its stored setting. Without user data the switches keep the state
  // they were built with.
  if (const UserDataSystem* user = User()) {
    const std::pair<engine::Toggle*, bool> states[] = {{VibToggle.Get(), user->Vib},
                                                       {SoundToggle.Get(), user->Effect},
                                                       {MusicToggle.Get(), user->Bgm},
                                                       {GraphicToggle.Get(), user->SlowGraphic}};
    for (const auto& [toggle, on] : states) {
      if (toggle != nullptr) {
        // Setting the state silently keeps this from looking like a tap, whatever listeners the
        // toggle has.
        toggle->SetIsOnWithoutNotify(on);
      }
    }
  }
  // A control missing from the template is skipped, and the others still work.
  if (engine::Toggle* toggle = VibToggle.Get()) {
    Wire(*this, toggle->OnValueChanged(), &PopupOption::OnVibToggle);
  }
  if (engine::Toggle* toggle = SoundToggle.Get()) {
    Wire(*this, toggle->OnValueChanged(), &PopupOption::OnSoundToggle);
  }
  if (engine::Toggle* toggle = MusicToggle.Get()) {
    Wire(*this, toggle->OnValueChanged(), &PopupOption::OnMusicToggle);
  }
  if (engine::Toggle* toggle = GraphicToggle.Get()) {
    Wire(*this, toggle->OnValueChanged(), &PopupOption::OnGraphicToggle);
  }
  engine::Handle<PopupOption> self(this);
  if (engine::Button* button = restoreBtn.Get()) {
    button->OnClick().AddListener([self] {
      if (PopupOption* live = self.Get()) {
        live->OnClickRestore();
      }
    });
  }
  if (engine::Button* button = saveBtn.Get()) {
    // Until the save-data screen exists its button would lead nowhere: it stays away.
    if (!GetRuntime().GetAssets().HasTemplate(PopupDataSave::UIPath.Path())) {
      button->Owner().SetActive(false);
    }
    button->OnClick().AddListener([self] {
      if (PopupOption* live = self.Get()) {
        live->OnClickSave();
      }
    });
  }
  // The list is filled and its value set before the listener is attached, so only the player's own
  // choice reaches OnLanguageChanged.
  FillLanguageList();
  if (engine::Dropdown* dropdown = langDropdown.Get()) {
    Wire(*this, dropdown->OnValueChanged(), &PopupOption::OnLanguageChanged);
  }
  if (engine::Text* text = versionInfo.Get()) {
    text->SetText("version : " + engine::Device::AppVersion());
  }
}

void PopupOption::OnShowBefore() {
  UIBase::OnShowBefore();
  // OnCreate sets the selection once; this takes it from the user data again before each showing,
  // silently, so that no language change is triggered.
  if (engine::Dropdown* dropdown = langDropdown.Get()) {
    if (const UserDataSystem* user = User()) {
      dropdown->SetValueWithoutNotify(static_cast<int>(user->Language));
    }
  }
}

void PopupOption::FillLanguageList() {
  engine::Dropdown* dropdown = langDropdown.Get();
  if (dropdown == nullptr) {
    return;
  }
  // The entry's position is the language's value.
  std::vector<std::string> names;
  // The names are looked up through the text tables on each call, which is why OnLanguageChanged
  // calls this again after a switch.
  for (const char* name : kLanguageNames) {
    names.push_back(UiTables::Text(std::string(kLanguageKeyPrefix) + name));
  }
  dropdown->SetOptions(std::move(names));
  // The options go in first because the value is a position in them. It is set without an event,
  // since this also runs from inside the list's own change handler and would otherwise call it
  // again.
  if (const UserDataSystem* user = User()) {
    dropdown->SetValueWithoutNotify(static_cast<int>(user->Language));
  }
}

// There is nothing to switch at once here: the choice is stored and a save is asked for.
void PopupOption::OnVibToggle(bool isOn) {
  if (UserDataSystem* user = User()) {
    user->Vib = isOn;
    user->Save(false);
  }
}

void PopupOption::OnSoundToggle(bool isOn) {
  UserDataSystem* user = User();
  if (user == nullptr) {
    return;
  }
  user->Effect = isOn;
  // Without a sound player the choice is still stored and saved; just the immediate switch is
  // skipped.
  if (SoundPlayer* sound = SoundPlayer::Instance()) {
    sound->EffectSwitch(isOn);
  }
  user->Save(false);
}

void PopupOption::OnMusicToggle(bool isOn) {
  UserDataSystem* user = User();
  if (user == nullptr) {
    return;
  }
  user->Bgm = isOn;
  // As with the effects, the running player is switched at once so that the music follows the
  // toggle without a restart.
  if (SoundPlayer* sound = SoundPlayer::Instance()) {
    sound->BgmSwitch(isOn);
  }
  user->Save(false);
}

void PopupOption::OnGraphicToggle(bool isOn) {
  // Stores the choice, sets the frame rate and asks for the save.
  ProjectUtility::SlowGraphic(isOn);
}

void PopupOption::OnLanguageChanged(int index) {
  UserDataSystem* user = User();
  // The index is checked before the cast because only 0 to 4 name a language: 2 selects "ja",
  // while -1 or 5 is ignored and leaves the setting unchanged.
  if (user == nullptr || index < 0 || index >= kLanguageCount) {
    return;
  }
  // The new language has to be stored before the refreshes below, so that everything reading the
  // setting sees the new one.
  user->Language = static_cast<Config::Language>(index);
  FillLanguageList();
  LocalizeString::RefreshAll();
  // Components that compose their own text are not reached by a plain key lookup, so those
  // registered with the UI system are asked to redraw one by one.
  if (Varnholt::UISystem* ui = GetUISystem()) {
    for (Varnholt::ILocalizeRefresh* refresher : ui->RefreshComponentList()) {
      refresher->RefreshText();
    }
  }
  user->Save(false);
}

void PopupOption::OnClickRestore() {
  // A second tap while the store is still answering would start a second restore.
  if (restoring_ || !IsOpen()) {
    return;
  }
  GameRoot* root = Root();
  if (root == nullptr) {
    return;
  }
  // Raised before the store is called, so it already holds if the answer comes from within the
  // call.
  restoring_ = true;
  if (engine::Button* button = restoreBtn.Get()) {
    button->SetInteractable(false);
  }
  if (::Loading* cover = root->Loading.Get()) {
    cover->Show(false);
  }
  Varnholt::InAppPurchaseManager* store = root->InAppPurchaseManager.Get();
  // Without a store the failure goes through the normal answer path, which releases the button,
  // lowers the cover and tells the player.
  if (store == nullptr) {
    OnRestoreAnswered(false);
    return;
  }
  engine::Handle<PopupOption> self(this);
  // The callback carries a handle and no root pointer, because both the popup and the root may
  // have changed by the time the store answers.
  store->RestorePurchase([self](Varnholt::InAppPurchaseManager::Result result) {
    const bool success = result == Varnholt::InAppPurchaseManager::Result::Success;
    if (PopupOption* live = self.Get()) {
      live->OnRestoreAnswered(success);
      return;
    }
    // The popup went with a stage change meanwhile; the answer still counts.
    if (GameRoot* current = GameRoot::Instance()) {
      if (::Loading* cover = current->Loading.Get()) {
        cover->Hide(true, {});
      }
      current->BoostSystem().UpdateMultiRevenue();
      current->BoostSystem().UpdateBoostValue();
    }
  });
}

// Ends a restore for both outcomes. Success changes only the message; the cover and the income are
// handled alike after a failure.
void PopupOption::OnRestoreAnswered(bool success) {
  restoring_ = false;
  // Usable again on every answer: a failed or cancelled restore may be tried once more.
  if (engine::Button* button = restoreBtn.Get()) {
    button->SetInteractable(true);
  }
  GameRoot* root = Root();
  if (root == nullptr) {
    return;
  }
  const std::string title = UiTables::Text("str_purchase_restore");
  const std::string text = UiTables::Text(success ? "str_restore_success" : "str_restore_fail");
  if (Varnholt::UISystem* ui = GetUISystem()) {
    // The texts are captured by value, so the toast can be set up after this function has
    // returned.
    ui->OpenUI<PopupToastmessage>(
        [title, text](PopupToastmessage* toast) { toast->Show(title, text); });
  }
  if (::Loading* cover = root->Loading.Get()) {
    cover->Hide(true, {});
  }
  // A restored double revenue or no-ads counts in the income at once.
  root->BoostSystem().UpdateMultiRevenue();
  root->BoostSystem().UpdateBoostValue();
}

void PopupOption::OnClickSave() {
  if (Varnholt::UISystem* ui = GetUISystem()) {
    ui->OpenUI<PopupDataSave>();
  }
}
