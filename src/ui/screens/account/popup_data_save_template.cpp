/*
 * Builds the account popup's nodes and stores their handles in the popup, which attaches the
 * behaviour when it is created. The signed-out and signed-in halves are two sibling roots laid
 * over the same panel area, and the popup shows one of them at a time. Controls that must not
 * depend on that switch hang directly on the panel.
 */
#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "ui/framework/components/titled_popup_frame.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/account/popup_data_save.h"
#include "ui/screens/event/screen_parts.h"

namespace {

using Varnholt::RectSpec;
using namespace screen_parts;

constexpr float kPanelWidth = 620.0f;
constexpr float kPanelHeight = 760.0f;
constexpr float kButtonWidth = 500.0f;
constexpr float kButtonHeight = 92.0f;

// y is the row's centre measured from the panel's top edge, so it is negative. Rows placed 110
// apart leave 110 - 92 = 18 between buttons.
RectSpec Row(float y, float width = kButtonWidth) {
  return RectSpec::At({0.5f, 1.0f}, {width, kButtonHeight}, {0.0f, y});
}

void Build(Varnholt::ScreenBuilder& b, PopupDataSave& popup) {
  engine::SceneObject& panel =
      titled_popup::BuildFrame(b, popup, {{kPanelWidth, kPanelHeight}, "str_popup_data_title"})
          .panel;

  // Signed out: why to sign in, and the providers.
  engine::SceneObject& login = b.Node(panel, "LoginRoot");
  popup.LoginRoot = &login;
  LocalizedLabel(
      b.Node(login, "Desc", RectSpec::At({0.5f, 1.0f}, {540.0f, 120.0f}, {0.0f, -190.0f})),
      "str_data_login_desc", 28.0f, popup_parts::kInk)
      .SetWrap(true);
  popup.GoogleLoginBtn =
      &CaptionButton(b, login, "GoogleLoginBtn", Row(-310.0f), kBlue, "str_data_login_google");
  popup.AppleLoginBtn =
      &CaptionButton(b, login, "AppleLoginBtn", Row(-420.0f), kGrey, "str_data_login_apple");

  // Signed in: who, and what to do with the cloud copy.
  engine::SceneObject& info = b.Node(panel, "UserInfoRoot");
  popup.UserInfoRoot = &info;
  popup.UserInfoText = &Paragraph(
      b, info, "UserInfoText", RectSpec::At({0.5f, 1.0f}, {540.0f, 80.0f}, {0.0f, -160.0f}), 24.0f);
  popup.SaveBtn = &CaptionButton(b, info, "SaveBtn", Row(-260.0f), kGreen, "str_data_save");
  popup.LoadBtn = &CaptionButton(b, info, "LoadBtn", Row(-370.0f), kBlue, "str_data_load");
  // The lowest row ends at 480 + 46 = 526 from the top; the mail button begins at 650, so the two
  // do not meet.
  popup.LogOutBtn = &CaptionButton(b, info, "LogOutBtn", Row(-480.0f), kGrey, "str_data_logout");

  // Support is open to everyone.
  popup.MailSendBtn = &CaptionButton(
      b, panel, "MailSendBtn", RectSpec::At({0.5f, 0.0f}, {kButtonWidth, 80.0f}, {0.0f, 70.0f}),
      kOrange, "str_data_mail");
  // Has no caption key; PopupDataSave::OnCreate hides it.
  popup.TestBtn = &CaptionButton(b, panel, "TestBtn",
                                 RectSpec::At({0.0f, 0.0f}, {80.0f, 40.0f}, {50.0f, 30.0f}), kGrey,
                                 nullptr, 20.0f);

  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

}  // namespace

void PopupDataSave::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupDataSave>(assets, Varnholt::UIBaseType::Popup, &Build);
}
