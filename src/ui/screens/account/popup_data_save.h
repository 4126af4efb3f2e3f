#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Button;
class SceneObject;
class Text;
}  // namespace engine

// The account screen: sign in, save the play state to the cloud copy, load it back, write to
// support, sign out. A button that starts an outside request stays disabled until that request
// has answered, whatever the answer (success, failure, cancel) or a declined confirmation.
class PopupDataSave : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupDataSave"};
  // What the mail's user line says when nobody is signed in.
  static constexpr std::string_view kNoUserLine = "not signed in";

  engine::Handle<engine::SceneObject> LoginRoot;
  engine::Handle<engine::SceneObject> UserInfoRoot;
  engine::Handle<engine::Button> GoogleLoginBtn;
  engine::Handle<engine::Button> AppleLoginBtn;
  engine::Handle<engine::Button> SaveBtn;
  engine::Handle<engine::Button> LoadBtn;
  engine::Handle<engine::Button> MailSendBtn;
  engine::Handle<engine::Button> LogOutBtn;
  engine::Handle<engine::Button> TestBtn;
  engine::Handle<engine::Text> UserInfoText;

  // A successful sign-in uploads at once and closes; cleared whenever the popup has hidden.
  bool autoSave = false;

  void OnShowBefore() override;
  void OnHideAfter() override;

  void OnClickGoogleLogin();
  void OnClickAppleLogin();
  void OnClickSave();
  void OnClickLoad();
  void OnClickMailSend();
  void OnClickLogout();
  void SetAutoSave(bool value) { autoSave = value; }
  void Test() {}
  // The message after a download; its yes reloads the game from the downloaded copy, closing it
  // otherwise throws the copy away.
  void ReloadData();

  // URL escaping of UTF-8 text, form style, with every "+" of the result as "%20".
  static std::string EscapeURL(std::string_view text);
  // The "mailto:" link of a support mail to address.
  static std::string SupportMailLink(std::string_view address, std::string_view userId,
                                     std::string_view deviceModel, std::string_view appVersion,
                                     std::string_view deviceOs);

  // The 720 x 1280 layout, registered at UIPath.
  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;

 private:
  void OnLogin(int platform, engine::Handle<engine::Button> button);
  void ShowSignedIn(const std::string& userId);
  void ShowSignedOut();
  // The cloud copy's date, then what the tapped button does with it.
  void AskCloudDate(engine::Handle<engine::Button> button, bool forLoad);
  void Upload();
  void Download();
  void Enable(const engine::Handle<engine::Button>& button) const;
  // A message of the data title; onYes (may be empty) on its button, closed on every way out.
  void Message(const std::string& textKey, const std::string& text, std::function<void()> onYes,
               std::function<void(bool yes)> closed);

  // Each request answers once; a late answer for a popup already gone finds nothing.
  bool saving_ = false;
  bool loading_ = false;
};

// The cloud date as the confirmations show it, "2026-03-02 10:00".
std::string CloudDateText(std::int64_t ticks);
