// The account screen as drawn, signed out and signed in.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "platform/plugin_system.h"
#include "platform/vh_platform_login_prop.h"
#include "ui/screens/account/popup_data_save.h"
#include "ui/screens/booted_screen_fixture.h"

namespace {

using DataSaveShot = screens_testing::BootedScreenTest;

// Takes one picture of the account popup signed out and one signed in, and checks that the texts
// fit the button, header or panel they stand on. Objects are found by their path below the popup,
// so renaming or moving one there means changing the path here. Each picture is taken only after
// the popup has reached the state it should show.
TEST_F(DataSaveShot, SignedOutTheSignInStandsOnThePanel) {
  PopupDataSave* popup = Open<PopupDataSave>();
  ASSERT_NE(popup, nullptr);
  const screentest::Picture shot = Shoot("data_save_signed_out");
  ASSERT_TRUE(shot.Loaded());
  const auto* panel = At<engine::Image>(popup, "Panel");
  EXPECT_TRUE(TextFits(shot, At<engine::Text>(popup, "Panel/Header/Title"),
                       At<engine::Image>(popup, "Panel/Header")));
  EXPECT_TRUE(TextFits(shot, At<engine::Text>(popup, "Panel/LoginRoot/Desc"), panel));
  EXPECT_TRUE(TextFits(shot, At<engine::Text>(popup, "Panel/LoginRoot/GoogleLoginBtn/Label"),
                       At<engine::Image>(popup, "Panel/LoginRoot/GoogleLoginBtn")));
  EXPECT_TRUE(TextFits(shot, At<engine::Text>(popup, "Panel/MailSendBtn/Label"),
                       At<engine::Image>(popup, "Panel/MailSendBtn")));
}

TEST_F(DataSaveShot, SignedInTheUserAndTheCloudButtonsStandOnThePanel) {
  PopupDataSave* popup = Open<PopupDataSave>();
  Tap(popup->GoogleLoginBtn.Get());
  // The sign-in is answered on later frames, so the popup shows the user only after settling.
  Settle();
  // Without a user the picture would show the signed-out panel and the checks below would mean
  // nothing.
  ASSERT_TRUE(Root().PluginSystem().LoginProp->fUser.has_value());
  const screentest::Picture shot = Shoot("data_save_signed_in");
  ASSERT_TRUE(shot.Loaded());
  const auto* panel = At<engine::Image>(popup, "Panel");
  EXPECT_TRUE(TextFits(shot, popup->UserInfoText.Get(), panel));
  for (const char* button : {"SaveBtn", "LoadBtn", "LogOutBtn"}) {
    SCOPED_TRACE(button);
    // The three buttons share one layout: "SaveBtn" gives Panel/UserInfoRoot/SaveBtn, with its
    // text in the child Label.
    const std::string path = std::string("Panel/UserInfoRoot/") + button;
    EXPECT_TRUE(
        TextFits(shot, At<engine::Text>(popup, path + "/Label"), At<engine::Image>(popup, path)));
  }
}

}  // namespace
