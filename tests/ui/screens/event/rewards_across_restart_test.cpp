// What the event and helper screens grant stays granted once when the game is closed and
// started again from its save: the mission and pass rewards, the pass itself, and the day's
// helper gifts.

#include <gtest/gtest.h>

#include "engine/ui/widgets/button.h"
#include "masterdata/event_tables.h"
#include "playerdata/records/event_data.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "restaurant/flow/in_game_system.h"
#include "systems/event_shop_fixture.h"
#include "systems/helper_system.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/event/event_popups.h"
#include "ui/screens/event/page_season_pass.h"
#include "ui/screens/helper/popup_helped_offline.h"

namespace {

using event_shop_testing::BootedGame;
using event_shop_testing::FolderFiles;

// The same theme number as in the other event tests; it is also the first key of the mission table
// lookup.
constexpr int kTheme = 101;

// Takes the game as an argument because each test here boots two of them, one after the other. A
// closed screen counts as absent, as does one that was never created.
template <class T>
T* OpenNow(BootedGame& game) {
  T* screen = game.Root().UISystem().GetUI<T>();
  return screen != nullptr && screen->IsOpen() ? screen : nullptr;
}

// Both tutorials are marked as seen before the change of mode, or their masks would hold the
// screens. It waits a fixed 60 frames and reports nothing, so the caller checks the data state
// itself.
void EnterEvent(BootedGame& game) {
  game.User().Tutorial.push_back("6");
  game.User().Tutorial.push_back("7");
  game.Root().InGameSystem().ChangeInGameMode(GameType::Event, false, {});
  game.Frames(60);
}

TEST(RewardsAcrossRestart, MissionAndPassRewardsAreGrantedOnceAcrossARestart) {
  // The saved files and the gem count are declared outside the inner block because they must
  // outlive the first game. That game is destroyed at the end of the block, before the second one
  // boots.
  FolderFiles saved;
  int gems = 0;
  {
    BootedGame game;
    ASSERT_TRUE(game.booted);
    EnterEvent(game);
    ASSERT_EQ(game.User().GetDataState(), DataState::Event);
    const auto& mission =
        *Varnholt::Tables::Instance()->GetTable<Varnholt::EventMission>()->GetData(kTheme, 1);
    const int before = game.User().Cash.Value();
    (**game.User().CurMode->GetStageData().SlotState.Find(mission.mission_target()))
        .LevelProperty.Set(mission.mission_count());
    game.Frames(60);
    auto* clear = OpenNow<PopupEventMissionClear>(game);
    ASSERT_NE(clear, nullptr);
    clear->Hide();
    game.Frames(60);
    auto* pass = OpenNow<PageSeasonPass>(game);
    ASSERT_NE(pass, nullptr);
    // The button's click event is raised directly, without a tap on the screen, and the frames
    // after it let the purchase complete.
    pass->PurchaseBtn->OnClick().Invoke();
    game.boot.Frames(2.0f);
    game.Frames(60);
    ASSERT_TRUE(game.User().userEventData.PremiumPassProperty.Value());
    gems = game.User().Cash.Value();
    EXPECT_EQ(gems, before + mission.normal_element_count() + mission.premium_element_count());
    game.User().Save(true);
    // The folder is read after Save, so it holds the rewards and the pass, and while the game
    // still exists, since the path belongs to its data folder.
    saved = event_shop_testing::ReadFolder(game.boot.data.Path());
  }

  BootedGame again(&saved);
  ASSERT_TRUE(again.booted);
  // Start-up gets time to run before the checks, so a reward granted again on loading would
  // already show in the balance.
  again.Frames(120);
  UserDataSystem& user = again.User();
  EXPECT_EQ(again.Root().CurGameType, GameType::Event) << "the event is played on";
  EXPECT_EQ(user.userEventData.MissionOrderProperty.Value(), 1);
  EXPECT_TRUE(user.userEventData.PremiumPassProperty.Value());
  EXPECT_EQ(user.Cash.Value(), gems) << "nothing granted again at the start";
  EXPECT_EQ(OpenNow<PopupEventMissionClear>(again), nullptr);
  again.Root().UISystem().OpenUI<PageSeasonPass>(
      [](PageSeasonPass* page) { page->SetList(false); });
  again.Frames(60);
  PageSeasonPass* pass = OpenNow<PageSeasonPass>(again);
  ASSERT_NE(pass, nullptr);
  // Checked through the whole hierarchy, so the button also counts as gone when one of its parents
  // is switched off.
  EXPECT_FALSE(pass->PurchaseBtn->Owner().ActiveInHierarchy()) << "not sold twice";
  EXPECT_FALSE(PageSeasonPass::GrantPass());
  EXPECT_EQ(user.Cash.Value(), gems);
}

TEST(RewardsAcrossRestart, TheDaysHelperGiftsDoNotComeBackAfterARestart) {
  FolderFiles saved;
  int gems = 0;
  {
    BootedGame game;
    ASSERT_TRUE(game.booted);
    game.User().CurMode->GetStageData().StageIdx = 8;  // past the helper feature's opening
    // Run again after the stage index was set, so that the helper system starts from a stage where
    // the feature is open.
    game.Root().HelperSystem().Init();
    // A default time lies far in the past, so no help counts as received today and gifts are due.
    game.User().LastHelpedTime = engine::DateTime();
    game.Root().screens.openHelpedOffline({});
    game.Frames(60);
    auto* gifts = OpenNow<PopupHelpedOffline>(game);
    ASSERT_NE(gifts, nullptr);
    // Without a gift on offer, the rest of the test would pass without proving anything.
    ASSERT_GT(gifts->GiftsLeft(), 0);
    gifts->Hide();  // closed without taking them: forfeited
    game.Frames(60);
    // Taken after the popup is closed, so the comparison after the restart covers the state that
    // was saved.
    gems = game.User().Cash.Value();
    game.User().Save(true);
    saved = event_shop_testing::ReadFolder(game.boot.data.Path());
  }

  BootedGame again(&saved);
  ASSERT_TRUE(again.booted);
  again.Frames(120);
  EXPECT_EQ(OpenNow<PopupHelpedOffline>(again), nullptr) << "the same day brings no new gifts";
  // The first check covers the automatic opening at the start, this one a direct request. Both
  // must respect the saved day.
  again.Root().screens.openHelpedOffline({});
  again.Frames(60);
  EXPECT_EQ(OpenNow<PopupHelpedOffline>(again), nullptr) << "even when asked for";
  EXPECT_EQ(again.User().Cash.Value(), gems);
}

}  // namespace
