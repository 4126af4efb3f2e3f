// The account screen against the local sign-in and cloud stand-ins, opened through the booted
// root: sign in, save, load, decline, failure, support mail, sign out.

#include "ui/screens/account/popup_data_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "platform/plugin_system.h"
#include "platform/vh_cloud_data_prop.h"
#include "platform/vh_platform_login_prop.h"
#include "playerdata/user_data_system.h"
#include "services/account/local_sign_in_service.h"
#include "services/url_opener.h"
#include "ui/framework/components/loading.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_message.h"
#include "ui/screens/booted_screen_fixture.h"
#include "ui/screens/options/popup_option.h"

namespace {

// Drives the account popup through a booted game whose sign-in and cloud services answer on later
// frames. A test opens the popup, signs in, taps a button and then reads the open message, the
// buttons' state, the loading cover, the backup file and the date of the cloud copy. Tap alone
// leaves a request under way, while TapAndWait lets it finish, and the choice between them decides
// which state a test sees. One message is closed with Yes or Decline before the next is read.
class DataSave : public screens_testing::BootedScreenTest {
 protected:
  PopupDataSave* OpenPopup() { return Open<PopupDataSave>(); }
  VhPlatformLoginProp& Login() { return *Root().PluginSystem().LoginProp; }
  VhCloudDataProp& Cloud() { return *Root().PluginSystem().DataProp; }
  // Taps, then lets the local services answer (they post to the next frames).
  void TapAndWait(engine::Button* button) {
    // Tests that look at the state during a request call Tap and Settle themselves.
    Tap(button);
    Settle();
  }
  // Null both when no message was ever made and when the last one is closed, so a leftover message
  // does not count.
  PopupMessage* Message() {
    PopupMessage* message = Screens().GetUI<PopupMessage>();
    return message != nullptr && message->IsOpen() ? message : nullptr;
  }
  // Empty without an open message, so comparing with an expected text fails instead of crashing.
  std::string MessageText() {
    PopupMessage* message = Message();
    return message != nullptr ? message->textMessage->String() : std::string();
  }
  void Yes() {
    // A missing message ends only this helper; the test itself goes on.
    ASSERT_NE(Message(), nullptr);
    Tap(Message()->YesBtn.Get());
    boot.Frames(1.0f);  // the confirmations wait half a second of game time
    Settle();
  }
  // The back key: the message closes without its yes.
  void Decline() {
    ASSERT_NE(Message(), nullptr);
    // Goes the way of the back button, which closes whatever popup the screens hold to be next.
    Screens().ClosePopupBackBtn();
    Settle();
  }
  bool CoverUp() { return Root().Loading->Owner().ActiveSelf(); }
  std::filesystem::path Backup() { return User().GetBackUpSaveFilePath(); }
  // Gives 0 when the cloud has no copy and -1 when no answer came. The callback writes to a local
  // variable, so the answer has to arrive within the Settle below. The result code is ignored;
  // only the date counts.
  std::int64_t CloudDate() {
    std::int64_t date = -1;
    Cloud().GetSaveDate([&date](VhCloudDataProp::CloudResult, std::int64_t d) { date = d; });
    Settle();
    return date;
  }
  // The user is checked here because tests read fUser right afterwards.
  void SignIn(PopupDataSave& popup) {
    TapAndWait(popup.GoogleLoginBtn.Get());
    ASSERT_TRUE(Login().fUser.has_value());
  }
};

TEST_F(DataSave, SignedOutOnThisDesktopOffersOnlyTheGoogleSignIn) {
  PopupDataSave* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(Shown(popup->LoginRoot.Get()));
  EXPECT_FALSE(Shown(popup->UserInfoRoot.Get()));
  EXPECT_TRUE(Shown(popup->GoogleLoginBtn.Get()));
  EXPECT_FALSE(Shown(popup->AppleLoginBtn.Get()));
  EXPECT_FALSE(Shown(popup->TestBtn.Get()));
  EXPECT_TRUE(Shown(popup->MailSendBtn.Get()));
}

TEST_F(DataSave, TheSettingsButtonLeadsHere) {
  PopupOption* options = Open<PopupOption>();
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(Shown(options->saveBtn.Get()));
  // Opens the popup by the settings screen's own button instead of the fixture's Open.
  Tap(options->saveBtn.Get());
  Settle();
  PopupDataSave* popup = Screens().GetUI<PopupDataSave>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsOpen());
}

TEST_F(DataSave, SignInSignOutAndSignInAgainWorkEachTime) {
  PopupDataSave* popup = OpenPopup();
  SignIn(*popup);
  EXPECT_FALSE(Shown(popup->LoginRoot.Get()));
  EXPECT_TRUE(Shown(popup->UserInfoRoot.Get()));
  EXPECT_EQ(popup->UserInfoText->String(), "User ID : " + Login().fUser->userId);
  // Copied now, because signing out clears the user it is read from.
  const std::string id = Login().fUser->userId;

  // No settling afterwards: signing out has to show at once.
  Tap(popup->LogOutBtn.Get());
  EXPECT_FALSE(Login().fUser.has_value());
  EXPECT_TRUE(Shown(popup->LoginRoot.Get()));
  EXPECT_TRUE(popup->GoogleLoginBtn->Interactable());

  SignIn(*popup);
  EXPECT_EQ(Login().fUser->userId, id) << "the same account is the same cloud user";
}

TEST_F(DataSave, AFailedOrCancelledSignInGivesTheButtonBack) {
  // The outcomes can be queued only on the local service; with another one in the bundle, the cast
  // to a reference throws std::bad_cast.
  auto& signIn = dynamic_cast<services::LocalSignInService&>(boot.bundle->SignIn());
  for (const auto outcome : {services::SignInOutcome::Fail, services::SignInOutcome::Cancel}) {
    PopupDataSave* popup = OpenPopup();
    // Queued before the tap, so that the sign-in it starts meets this outcome.
    signIn.PushOutcome(outcome);
    // Only a tap, since the disabled button can be seen only until the answer comes.
    Tap(popup->GoogleLoginBtn.Get());
    EXPECT_FALSE(popup->GoogleLoginBtn->Interactable()) << "disabled while it runs";
    Settle();
    EXPECT_FALSE(Login().fUser.has_value());
    EXPECT_TRUE(popup->GoogleLoginBtn->Interactable());
    EXPECT_TRUE(Shown(popup->LoginRoot.Get()));
    EXPECT_EQ(Message(), nullptr) << "no message for a failed sign-in";
  }
}

TEST_F(DataSave, SavedIsToldOnlyOnceTheCloudHasTheCopy) {
  PopupDataSave* popup = OpenPopup();
  SignIn(*popup);
  // A copy already there would bring up the question about overwriting instead of a plain save.
  ASSERT_EQ(CloudDate(), 0) << "no cloud copy yet";
  User().Cash.Set(77);

  // Not TapAndWait: the disabled button and the cover exist only while the request runs.
  Tap(popup->SaveBtn.Get());
  EXPECT_FALSE(popup->SaveBtn->Interactable());
  EXPECT_TRUE(CoverUp()) << "the spinner covers the request";
  Settle();
  EXPECT_FALSE(CoverUp());
  EXPECT_EQ(MessageText(), UiTables::Text("str_data_save_complete"));
  EXPECT_TRUE(popup->SaveBtn->Interactable());
  EXPECT_GT(CloudDate(), 0) << "the copy is in the cloud when the player is told so";
}

TEST_F(DataSave, ASaveOverACloudCopyAsksFirstAndADeclineGivesTheButtonBack) {
  PopupDataSave* popup = OpenPopup();
  SignIn(*popup);
  TapAndWait(popup->SaveBtn.Get());
  // Closed first, so that the next message read is the question and not this one.
  Decline();  // the "saved" message
  const std::int64_t first = CloudDate();
  ASSERT_GT(first, 0);

  // Moves the clock on, so the second upload gets a later date than the first and the two can be
  // told apart.
  boot.Frames(60.0f);  // a minute later
  TapAndWait(popup->SaveBtn.Get());
  EXPECT_NE(MessageText().find(CloudDateText(first)), std::string::npos)
      << "the confirmation names the cloud copy's date: " << MessageText();
  Decline();
  EXPECT_TRUE(popup->SaveBtn->Interactable()) << "a declined save can be tried again";
  // An unchanged date is the proof that declining sent nothing.
  EXPECT_EQ(CloudDate(), first) << "nothing uploaded";

  TapAndWait(popup->SaveBtn.Get());
  Yes();
  EXPECT_EQ(MessageText(), UiTables::Text("str_data_save_complete"));
  // Holds only because of the minute passed above.
  EXPECT_GT(CloudDate(), first);
  EXPECT_TRUE(popup->SaveBtn->Interactable());
}

TEST_F(DataSave, ACloudThatCannotBeReachedTakesTheSpinnerDownAndGivesTheButtonsBack) {
  PopupDataSave* popup = OpenPopup();
  SignIn(*popup);
  // Signed out behind the popup's back: every cloud request now fails.
  Login().Logout();
  for (engine::Button* button : {popup->SaveBtn.Get(), popup->LoadBtn.Get()}) {
    TapAndWait(button);
    EXPECT_FALSE(CoverUp());
    EXPECT_EQ(MessageText(), UiTables::Text("str_data_error"));
    // Closes the error, so the second button's check cannot be met by the first one's message.
    Decline();
    EXPECT_TRUE(button->Interactable());
  }
}

TEST_F(DataSave, LoadWithNoCloudCopySaysSoAndTheButtonWorksAgain) {
  PopupDataSave* popup = OpenPopup();
  SignIn(*popup);
  // Signed in but never saved, so the request succeeds and finds nothing, unlike the unreachable
  // cloud above.
  TapAndWait(popup->LoadBtn.Get());
  EXPECT_EQ(MessageText(), UiTables::Text("str_data_no_data"));
  EXPECT_TRUE(popup->LoadBtn->Interactable());
  EXPECT_FALSE(CoverUp());
}

TEST_F(DataSave, ADeclinedDownloadLeavesNoBackupForTheNextStart) {
  PopupDataSave* popup = OpenPopup();
  SignIn(*popup);
  TapAndWait(popup->SaveBtn.Get());
  // Takes away the "saved" message; the Yes below must meet the question about loading.
  Decline();
  TapAndWait(popup->LoadBtn.Get());
  // This first yes only fetches the copy into the backup file. A second one, on the message that
  // follows, would put it into play, and that is the one declined here.
  Yes();  // load the cloud copy
  ASSERT_EQ(MessageText(), UiTables::Text("str_data_load_complete"));
  ASSERT_TRUE(std::filesystem::exists(Backup())) << "the download is waiting as the backup";
  Decline();
  EXPECT_FALSE(std::filesystem::exists(Backup()))
      << "a declined copy would replace the play state at the next start";
  EXPECT_TRUE(popup->LoadBtn->Interactable());
}

TEST_F(DataSave, ASignInFromThePurchasePromptUploadsAndCloses) {
  // Opens through the root's hook with the automatic save on, so no tap on the save button is
  // needed.
  Root().screens.openDataSave(/*autoSave=*/true);
  Settle();
  PopupDataSave* popup = Screens().GetUI<PopupDataSave>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->autoSave);
  TapAndWait(popup->GoogleLoginBtn.Get());
  // The one tap covers signing in, uploading and closing.
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_FALSE(popup->autoSave) << "cleared once hidden";
  EXPECT_EQ(Message(), nullptr) << "no message";
  // The popup is already closed, so the date is asked of the cloud itself.
  EXPECT_GT(CloudDate(), 0);
}

TEST_F(DataSave, TheSupportMailSaysWhoAsksAndNeverCarriesAnEmptyId) {
  // The cast gives access to LastUrl, by which the test reads the link that was built.
  auto& urls = dynamic_cast<services::SystemUrlOpener&>(boot.bundle->Urls());
  PopupDataSave* popup = OpenPopup();
  Tap(popup->MailSendBtn.Get());
  // Kept as a copy, since the second mail replaces the last link.
  const std::string signedOut = urls.LastUrl();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(signedOut.rfind("mailto:", 0), 0u) << signedOut;
  EXPECT_NE(signedOut.find("?subject=Question&body="), std::string::npos) << signedOut;
  // Escaped, a blank is %20 and a colon %3A, so this reads "User ID : not signed in".
  EXPECT_NE(signedOut.find("User%20ID%20%3A%20not%20signed%20in"), std::string::npos) << signedOut;

  SignIn(*popup);
  Tap(popup->MailSendBtn.Get());
  // The id is looked for as it stands, which holds while it has only characters that escaping
  // leaves alone.
  EXPECT_NE(urls.LastUrl().find("User%20ID%20%3A%20" + Login().fUser->userId), std::string::npos)
      << urls.LastUrl();
  EXPECT_EQ(urls.LastUrl().find(' '), std::string::npos) << "no blank reaches the link";
}

// Needs no booted game, as the function is static. In "1+1=2" the plus is byte 2B and the equals
// sign 3D, giving "1%2B1%3D2". The accented letter is two bytes in UTF-8, C3 and A9, and each gets
// its own percent sign. Letters, digits and the four signs - _ . ~ pass unchanged.
TEST(DataSaveMail, EscapingWritesSpacesAsPercentTwentyAndEveryOtherSignAsItsBytes) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"Question", "Question"},     {"a b", "a%20b"},
      {"1+1=2", "1%2B1%3D2"},       {"line\nnext", "line%0Anext"},
      {"caf\xC3\xA9", "caf%C3%A9"}, {"a&b?c#d", "a%26b%3Fc%23d"},
      {"keep-_.~", "keep-_.~"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PopupDataSave::EscapeURL(c.text), c.escaped) << c.text;
  }
}

}  // namespace
