// A save made on one data folder comes back on another through the cloud copy, driven through
// the account screen both times: the second folder stands for a second device of the same
// player (the same local account and the same cloud store).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "platform/plugin_system.h"
#include "platform/vh_platform_login_prop.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "services/account/cloud_store.h"
#include "services/account/local_sign_in_service.h"
#include "systems/event_shop_fixture.h"
#include "ui/framework/components/loading.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_message.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/account/popup_data_save.h"

namespace {

using event_shop_testing::BootedGame;
using event_shop_testing::FolderFiles;

// Saves in one booted game and loads in a second one, with only the sign-in and cloud files
// carried between their folders. The first game sets known gems, money and a tutorial entry, signs
// in and uploads, and is gone before the second starts. The second signs in, downloads, confirms
// and reloads, after which the three values must be back. These two amounts are what the end of
// the test recognises the save by.
constexpr int kGems = 321;
constexpr int kMoney = 4567;

// Returns the screen that is current after the opening frames, or null. The pointer holds for this
// game only until a reload makes the screens anew.
PopupDataSave* OpenPopup(BootedGame& game) {
  game.Root().UISystem().OpenUI<PopupDataSave>();
  game.Frames(40);
  return game.Root().UISystem().GetUI<PopupDataSave>();
}

// A null button fails the test but leaves only this helper, so the caller goes on to its next
// line.
void Tap(BootedGame& game, engine::Button* button) {
  ASSERT_NE(button, nullptr);
  button->OnClick().Invoke();
  game.Frames(40);
}

// The open message's yes, and the half second its action waits.
void Yes(BootedGame& game) {
  // Looked up on every call, because the load asks twice and each yes must go to the message open
  // at that time.
  PopupMessage* message = game.Root().UISystem().GetUI<PopupMessage>();
  ASSERT_TRUE(message != nullptr && message->IsOpen());
  message->YesBtn->OnClick().Invoke();
  game.boot.Frames(1.0f);
  game.Frames(40);
}

// Empty when no message is open, so a comparison with an expected text simply fails.
std::string MessageText(BootedGame& game) {
  PopupMessage* message = game.Root().UISystem().GetUI<PopupMessage>();
  return message != nullptr && message->IsOpen() ? message->textMessage->String() : std::string();
}

// The player's account and the cloud, as another device of theirs would find them.
FolderFiles AccountAndCloud(const std::filesystem::path& folder) {
  FolderFiles files;
  for (const auto& [name, bytes] : event_shop_testing::ReadFolder(folder)) {
    // The cloud store is matched by prefix, since SQLite may keep side files next to a database:
    // for a store "x.db" this also takes "x.db-wal". The play save is left behind, so the second
    // game can get it only from the cloud.
    if (name == services::LocalSignInService::kFileName ||
        name.rfind(services::SqliteCloudStore::kFileName, 0) == 0) {
      files[name] = bytes;
    }
  }
  return files;
}

TEST(DataSaveRoundTrip, ASaveMadeOnAnotherDataFolderComesBackWhole) {
  FolderFiles shared;
  std::string userId;
  {
    BootedGame first;
    ASSERT_TRUE(first.booted);
    first.User().Cash.Set(kGems);
    first.User().mainData->Money().Set(engine::BigInteger(kMoney));
    first.User().Tutorial.push_back("9");
    PopupDataSave* popup = OpenPopup(first);
    ASSERT_NE(popup, nullptr);
    Tap(first, popup->GoogleLoginBtn.Get());
    ASSERT_TRUE(first.Root().PluginSystem().LoginProp->fUser.has_value());
    userId = first.Root().PluginSystem().LoginProp->fUser->userId;
    Tap(first, popup->SaveBtn.Get());
    // The files may be copied only after this message, which tells that the upload is done.
    ASSERT_EQ(MessageText(first), UiTables::Text("str_data_save_complete"));
    // Read while the first game is still alive, as its folder belongs to it.
    shared = AccountAndCloud(first.boot.data.Path());
  }
  ASSERT_FALSE(shared.empty());

  BootedGame second(&shared);
  ASSERT_TRUE(second.booted);
  // If a new game already started with this amount, finding it after the load would prove nothing.
  ASSERT_NE(second.User().Cash.Value(), kGems) << "a fresh install";
  PopupDataSave* popup = OpenPopup(second);
  ASSERT_NE(popup, nullptr);
  Tap(second, popup->GoogleLoginBtn.Get());
  ASSERT_TRUE(second.Root().PluginSystem().LoginProp->fUser.has_value());
  // The same user id on both sides is what lets the second game find the first one's copy.
  EXPECT_EQ(second.Root().PluginSystem().LoginProp->fUser->userId, userId);

  Tap(second, popup->LoadBtn.Get());
  Yes(second);  // load the copy
  ASSERT_EQ(MessageText(second), UiTables::Text("str_data_load_complete"));
  Yes(second);  // and play it
  // Time for the reload to finish; reading earlier could still meet the old state.
  second.boot.Frames(3.0f);
  second.Frames(120);

  UserDataSystem& user = second.User();
  EXPECT_EQ(user.Cash.Value(), kGems);
  EXPECT_EQ(user.mainData->Money().Value(), engine::BigInteger(kMoney));
  EXPECT_NE(std::find(user.Tutorial.begin(), user.Tutorial.end(), "9"), user.Tutorial.end());
  EXPECT_FALSE(std::filesystem::exists(user.GetBackUpSaveFilePath())) << "promoted, not kept";
  EXPECT_EQ(second.Root().CurGameType, GameType::Main);
  // The old pointer is only compared, never followed, as its screen may be gone by now.
  EXPECT_NE(second.Root().UISystem().GetUI<PopupDataSave>(), popup)
      << "every screen is made anew after the reload";
  EXPECT_FALSE(second.Root().Loading->Owner().ActiveSelf()) << "the cover is down again";
}

}  // namespace
