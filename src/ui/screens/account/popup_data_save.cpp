/*
 * Runs the account popup: it switches between the signed-out and signed-in halves and carries out
 * sign-in, cloud save, cloud load and the support mail. Save and load share one path: a tap sets a
 * busy flag, AskCloudDate fetches the date of the cloud copy, the player confirms if there is one,
 * and Upload or Download follows. The flag and the disabled button last until an answer or a
 * refusal. Callbacks hold a handle to the popup and look it up again, because it may be gone when
 * the answer arrives.
 */
#include "ui/screens/account/popup_data_save.h"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <utility>

#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/time/date_time.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "platform/plugin_system.h"
#include "platform/vh_cloud_data_prop.h"
#include "platform/vh_platform_login_prop.h"
#include "playerdata/user_data_system.h"
#include "ui/framework/components/loading.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_message.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/account/play_state_reload.h"
#include "ui/screens/event/screen_texts.h"

namespace {

constexpr const char* kTitleKey = "str_data_title";
constexpr const char* kUserPrefix = "User ID : ";
// The confirmations' yes waits this long (game time) before the request starts.
constexpr float kConfirmDelaySeconds = 0.5f;

GameRoot* Root() {
  return GameRoot::Existing();
}

// Login and Cloud build on this lookup and pass a null along, so callers need to test only the
// final pointer. They ask again in each callback instead of keeping it.
PluginSystem* Plugins() {
  GameRoot* root = Root();
  return root != nullptr ? &root->PluginSystem() : nullptr;
}

VhPlatformLoginProp* Login() {
  PluginSystem* plugins = Plugins();
  return plugins != nullptr ? plugins->LoginProp.get() : nullptr;
}

VhCloudDataProp* Cloud() {
  PluginSystem* plugins = Plugins();
  return plugins != nullptr ? plugins->DataProp.get() : nullptr;
}

void Cover(bool show) {
  GameRoot* root = Root();
  ::Loading* cover = root != nullptr ? root->Loading.Get() : nullptr;
  if (cover == nullptr) {
    return;
  }
  if (show) {
    cover->Show(false);
  } else {
    cover->Hide(true, {});
  }
}

// A missing button is skipped. The listener keeps a handle, so a click that arrives after the
// popup is gone does nothing.
void Listen(engine::Button* button, PopupDataSave& popup, void (PopupDataSave::*handler)()) {
  if (button == nullptr) {
    return;
  }
  button->OnClick().AddListener([self = engine::Handle<PopupDataSave>(&popup), handler] {
    if (PopupDataSave* live = self.Get()) {
      (live->*handler)();
    }
  });
}

}  // namespace

// Fields are padded to a fixed width, so hour 9 and minute 5 show as 09:05; seconds are dropped.
std::string CloudDateText(std::int64_t ticks) {
  const engine::CivilDateTime civil = engine::DateTime(ticks).ToCivil();
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", civil.year, civil.month, civil.day,
                     civil.hour, civil.minute);
}

void PopupDataSave::OnCreate() {
  UIBase::OnCreate();
  Listen(GoogleLoginBtn.Get(), *this, &PopupDataSave::OnClickGoogleLogin);
  Listen(AppleLoginBtn.Get(), *this, &PopupDataSave::OnClickAppleLogin);
  Listen(SaveBtn.Get(), *this, &PopupDataSave::OnClickSave);
  Listen(LoadBtn.Get(), *this, &PopupDataSave::OnClickLoad);
  Listen(MailSendBtn.Get(), *this, &PopupDataSave::OnClickMailSend);
  Listen(LogOutBtn.Get(), *this, &PopupDataSave::OnClickLogout);
  // The layout contains this button, but it gets no listener and is hidden from the start.
  if (engine::Button* test = TestBtn.Get()) {
    test->Owner().SetActive(false);
  }
}

void PopupDataSave::OnShowBefore() {
  UIBase::OnShowBefore();
  // Read anew at every showing, since the player may have signed in or out while the popup was
  // hidden.
  const VhPlatformLoginProp* login = Login();
  if (login != nullptr && login->fUser) {
    ShowSignedIn(login->fUser->userId);
  } else {
    ShowSignedOut();
  }
}

void PopupDataSave::OnHideAfter() {
  UIBase::OnHideAfter();
  autoSave = false;
}

void PopupDataSave::ShowSignedIn(const std::string& userId) {
  Varnholt::Utility::SetActiveCheck(LoginRoot, false);
  Varnholt::Utility::SetActiveCheck(UserInfoRoot, true);
  screen_texts::Set(UserInfoText, kUserPrefix + userId);
}

void PopupDataSave::ShowSignedOut() {
  const VhPlatformLoginProp* login = Login();
  if (engine::Button* apple = AppleLoginBtn.Get()) {
    // The Apple button appears only where the login service reports it as available; with no
    // service it is hidden too.
    apple->Owner().SetActive(login != nullptr && login->IsAppleAvailable());
  }
  Varnholt::Utility::SetActiveCheck(LoginRoot, true);
  Varnholt::Utility::SetActiveCheck(UserInfoRoot, false);
}

void PopupDataSave::Enable(const engine::Handle<engine::Button>& button) const {
  if (engine::Button* live = button.Get()) {
    live->SetInteractable(true);
  }
}

// ---- sign-in ----

void PopupDataSave::OnClickGoogleLogin() {
  OnLogin(static_cast<int>(VhPlatformLoginProp::LoginPlatformType::Google), GoogleLoginBtn);
}

void PopupDataSave::OnClickAppleLogin() {
  OnLogin(static_cast<int>(VhPlatformLoginProp::LoginPlatformType::Apple), AppleLoginBtn);
}

void PopupDataSave::OnLogin(int platform, engine::Handle<engine::Button> button) {
  VhPlatformLoginProp* login = Login();
  engine::Button* tapped = button.Get();
  // The disabled button is itself the guard against a second request, so sign-in needs no busy
  // flag.
  if (login == nullptr || tapped == nullptr || !tapped->Interactable()) {
    return;
  }
  tapped->SetInteractable(false);
  login->Login(static_cast<VhPlatformLoginProp::LoginPlatformType>(platform),
               [self = engine::Handle<PopupDataSave>(this),
                button](std::optional<services::CloudUser> user) {
                 PopupDataSave* popup = self.Get();
                 if (popup == nullptr) {
                   return;
                 }
                 // Enabled before the result is looked at, so that a cancelled or failed sign-in
                 // can be tried again.
                 popup->Enable(button);
                 if (!user) {
                   engine::Log().debug("OnClickGoogleLogin user null");
                   return;
                 }
                 popup->ShowSignedIn(user->userId);
                 // The local save is written first so that the upload carries the current state.
                 // The popup then closes without waiting for the upload.
                 if (popup->autoSave) {
                   if (VhCloudDataProp* cloud = Cloud()) {
                     if (GameRoot* root = Root()) {
                       root->UserData().Save(true);
                     }
                     cloud->UpLoadData();
                   }
                   popup->Hide();
                 }
               });
}

void PopupDataSave::OnClickLogout() {
  if (VhPlatformLoginProp* login = Login()) {
    login->Logout();
  }
  // The view changes to signed out even when there is no login service to call.
  ShowSignedOut();
}

// ---- save and load ----

void PopupDataSave::OnClickSave() {
  if (saving_) {
    return;
  }
  AskCloudDate(SaveBtn, false);
}

void PopupDataSave::OnClickLoad() {
  if (loading_) {
    return;
  }
  AskCloudDate(LoadBtn, true);
}

// Common first half of save and load; forLoad picks the busy flag, the question and the final
// step. Nothing is marked busy until both services are found, so the early return leaves the
// button usable.
void PopupDataSave::AskCloudDate(engine::Handle<engine::Button> button, bool forLoad) {
  GameRoot* root = Root();
  VhCloudDataProp* cloud = Cloud();
  if (root == nullptr || cloud == nullptr) {
    return;
  }
  (forLoad ? loading_ : saving_) = true;
  if (engine::Button* tapped = button.Get()) {
    tapped->SetInteractable(false);
  }
  Cover(true);
  root->UserData().Save(true);
  cloud->GetSaveDate([self = engine::Handle<PopupDataSave>(this), button, forLoad](
                         VhCloudDataProp::CloudResult result, std::int64_t date) {
    // The spinner goes on every answer, also when the popup is gone meanwhile.
    Cover(false);
    PopupDataSave* popup = self.Get();
    if (popup == nullptr) {
      return;
    }
    // Undoes both parts of the busy state. It looks the popup up itself because it is also called
    // from the message's close callback, long after this answer.
    const auto release = [self, button, forLoad] {
      if (PopupDataSave* live = self.Get()) {
        (forLoad ? live->loading_ : live->saving_) = false;
        live->Enable(button);
      }
    };
    // Tested apart from a missing copy: if a failure counted as "no copy", a save would overwrite
    // an existing one without asking.
    if (result == VhCloudDataProp::CloudResult::Failed) {
      release();
      popup->Message("str_data_error", {}, {}, {});
      return;
    }
    // A successful answer with date 0 also counts as no copy.
    const bool hasCopy = result == VhCloudDataProp::CloudResult::Success && date > 0;
    if (!hasCopy) {
      if (forLoad) {
        release();
        popup->Message("str_data_no_data", {}, {}, {});
      } else {
        // There is nothing to overwrite, so no question is asked. The busy flag stays set and
        // Upload clears it.
        popup->Upload();
      }
      return;
    }
    const std::string text = screen_texts::Format(
        forLoad ? "str_data_load_confirm" : "str_data_save_confirm", CloudDateText(date));
    // The key is empty because the text is already complete, with the date filled in.
    popup->Message(
        {}, text,
        [self, forLoad] {
          GameRoot* live = Root();
          if (live == nullptr) {
            return;
          }
          // The busy flag stays set during this wait. If the popup is gone when it ends, no
          // request starts.
          live->WaitTimeAndCallback(kConfirmDelaySeconds, [self, forLoad] {
            if (PopupDataSave* later = self.Get()) {
              if (forLoad) {
                later->Download();
              } else {
                later->Upload();
              }
            }
          });
        },
        // A declined confirmation gives the button back; a confirmed one waits for its answer.
        [release](bool yes) {
          if (!yes) {
            release();
          }
        });
  });
}

void PopupDataSave::Upload() {
  GameRoot* root = Root();
  VhCloudDataProp* cloud = Cloud();
  // The button was disabled before this point, so even this early way out has to give it back.
  if (root == nullptr || cloud == nullptr) {
    saving_ = false;
    Enable(SaveBtn);
    return;
  }
  // Saved again right before sending, since the game may have moved on while the player read the
  // question.
  root->UserData().Save(true);
  cloud->UpLoadData([self = engine::Handle<PopupDataSave>(this)](bool uploaded) {
    PopupDataSave* popup = self.Get();
    if (popup == nullptr) {
      return;
    }
    // Released before the message opens and for either result, so a failed upload can be repeated
    // at once.
    popup->saving_ = false;
    popup->Enable(popup->SaveBtn);
    // Told only once the store has the copy: a failed upload is not a save.
    popup->Message(uploaded ? "str_data_save_complete" : "str_data_error", {}, {}, {});
  });
}

void PopupDataSave::Download() {
  VhCloudDataProp* cloud = Cloud();
  if (cloud == nullptr) {
    loading_ = false;
    Enable(LoadBtn);
    return;
  }
  cloud->DownLoadData(
      [self = engine::Handle<PopupDataSave>(this)](VhCloudDataProp::CloudResult result) {
        PopupDataSave* popup = self.Get();
        if (popup == nullptr) {
          return;
        }
        popup->loading_ = false;
        popup->Enable(popup->LoadBtn);
        // A missing document gets its own text; other failures share the general error.
        if (result != VhCloudDataProp::CloudResult::Success) {
          popup->Message(result == VhCloudDataProp::CloudResult::NoDocument ? "str_data_no_data"
                                                                            : "str_data_error",
                         {}, {}, {});
          return;
        }
        // The download alone does not touch the running game; the player is asked first.
        popup->ReloadData();
      });
}

// Agreeing reloads the play state. Closing the message in another way discards the downloaded
// copy.
void PopupDataSave::ReloadData() {
  Message(
      "str_data_load_complete", {}, [] { ReloadPlayState(); },
      [](bool yes) {
        // Declined: the downloaded copy must not replace the play state at the next start.
        if (!yes) {
          // The discard happens inside this condition and only when the cloud service exists; the
          // warning is for a removal that returned false.
          if (VhCloudDataProp* cloud = Cloud();
              cloud != nullptr && !cloud->DiscardDownloadedData()) {
            engine::Log().warn("the declined cloud copy could not be removed");
          }
        }
      });
}

// A non-empty textKey wins over text. Without a game root no message can open, and closed is still
// called with false so that the caller can release its button.
void PopupDataSave::Message(const std::string& textKey, const std::string& text,
                            std::function<void()> onYes, std::function<void(bool yes)> closed) {
  GameRoot* root = Root();
  if (root == nullptr) {
    if (closed) {
      closed(false);
    }
    return;
  }
  // Shared by the button's callback and the close callback, which both outlive this call: the
  // first sets it, the second reports it.
  auto yes = std::make_shared<bool>(false);
  const std::string message = textKey.empty() ? text : UiTables::Text(textKey);
  root->UISystem().OpenUI<PopupMessage>(
      [message, yes, onYes = std::move(onYes)](PopupMessage* popup) {
        if (popup == nullptr) {
          return;
        }
        popup->Show(
            UiTables::Text(kTitleKey), message,
            [yes, onYes] {
              // A second tap before the message has closed must not run onYes again.
              if (*yes) {
                return;
              }
              *yes = true;
              if (onYes) {
                onYes();
              }
            },
            "", true);
      },
      [yes, closed = std::move(closed)] {
        if (closed) {
          closed(*yes);
        }
      });
}

// ---- support mail ----

void PopupDataSave::OnClickMailSend() {
  PluginSystem* plugins = Plugins();
  if (plugins == nullptr) {
    return;
  }
  const VhPlatformLoginProp* login = Login();
  const std::string user =
      login != nullptr && login->fUser ? login->fUser->userId : std::string(kNoUserLine);
  const std::string link =
      SupportMailLink(plugins->SupportMail(), user, engine::Device::Model(),
                      engine::Device::AppVersion(), engine::Device::OperatingSystem());
  if (!plugins->OpenURL(link)) {
    engine::Log().warn("the support mail could not be opened");
  }
}

// Works byte by byte, so a UTF-8 character becomes one escape per byte: "é" turns into "%C3%A9".
std::string PopupDataSave::EscapeURL(std::string_view text) {
  std::string escaped;
  // An escaped byte takes three characters, so this is the longest possible result and the string
  // does not grow in the loop.
  escaped.reserve(text.size() * 3);
  for (const char c : text) {
    // Plain char may be signed; the conversion keeps bytes from 0x80 upwards positive for the
    // range tests and the hex output.
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' ||
                       byte == '~';
    if (plain) {
      escaped.push_back(c);
    } else if (byte == ' ') {
      // Form style writes a space as "+"; mail programs want "%20".
      escaped += "%20";
    } else {
      // Two digits are required, so a line break (byte 10) becomes "%0A" and not "%A".
      escaped += fmt::format("%{:02X}", byte);
    }
  }
  return escaped;
}

std::string PopupDataSave::SupportMailLink(std::string_view address, std::string_view userId,
                                           std::string_view deviceModel,
                                           std::string_view appVersion, std::string_view deviceOs) {
  const std::string body = fmt::format(
      "Please Insert Message\n\n\n\n________User ID : {}\n\nDevice Model : {}\n\nGame Name : "
      "Tavelo\n\nGame Version : {}\n\nDevice OS : {}\n\n________",
      userId, deviceModel, appVersion, deviceOs);
  // The body is escaped as a whole, which keeps its line breaks and stops an "&" in a device name
  // from ending the field: "A&B" becomes "A%26B". The address goes in as it is and must already
  // suit a link.
  return fmt::format("mailto:{}?subject={}&body={}", address, EscapeURL("Question"),
                     EscapeURL(body));
}
