// A cleared mission's popups and the mission pass: what is shown, and that every reward is
// granted once, the premium ones only with the pass.

#include <gtest/gtest.h>

#include "ui/screens/event/event_screens_fixture.h"

namespace event_screens_testing {
namespace {

using MissionPass = EventScreens;

TEST_F(MissionPass, AClearedMissionOpensItsPopupThenThePassAndTheChainGoesOn) {
  EnterEvent();
  ASSERT_TRUE(Events().IsWatchingMission());
  // Taken before the level is raised, because the reward is granted as soon as the mission counts
  // as cleared.
  const int gems = User().Cash.Value();
  // The mission names the machine and the level it wants, so setting exactly that level clears it.
  // For the first mission this is machine 1 at level 5. Writing the level directly costs nothing
  // and leaves the gem sums below undisturbed.
  EventSlot(Mission(1).mission_target()).LevelProperty.Set(Mission(1).mission_count());
  Settle();

  auto* clear = OpenNow<PopupEventMissionClear>();
  ASSERT_NE(clear, nullptr) << "the event system opened no mission-clear popup";
  EXPECT_TRUE(Shown(clear->ClearRoot.Get()));
  EXPECT_FALSE(clear->ClearMissionText->String().empty());
  const std::vector<ItemArticle*> cells = clear->ShownCells();
  ASSERT_EQ(cells.size(), 1u) << "without the pass only the normal reward";
  EXPECT_EQ(cells[0]->Count(), engine::BigInteger(Mission(1).normal_element_count()));
  // The reward is already in the balance while the popup is still open. The popup only shows it,
  // so closing it must not add anything.
  EXPECT_EQ(User().Cash.Value(), gems + Mission(1).normal_element_count())
      << "the normal reward, and no premium one without the pass";

  clear->Hide();
  Settle();
  auto* pass = OpenNow<PageSeasonPass>();
  ASSERT_NE(pass, nullptr) << "closing the popup opens the pass";
  EXPECT_TRUE(pass->bShowCheckEffect);
  EXPECT_EQ(pass->MissionStatusText->String(), "1/" + std::to_string(kMissions));
  ASSERT_NE(pass->Row(1), nullptr);
  EXPECT_TRUE(Shown(pass->Row(1)->NormalCheck.Get())) << "checked at the end of the show";
  EXPECT_FALSE(Shown(pass->Row(1)->PremiumCheck.Get()));
  EXPECT_TRUE(Shown(pass->Row(1)->PremiumLock.Get()));
  // Row 2 is the next mission and is still dark when the page has settled. It brightens during the
  // time run below, while row 3 must stay dark.
  EXPECT_TRUE(pass->Row(2)->Dimmed()) << "the next row fades after a while";
  boot.Frames(3.0f);
  EXPECT_FALSE(pass->Row(2)->Dimmed());
  EXPECT_TRUE(pass->Row(3)->Dimmed()) << "later missions stay dark";

  // The missions form a chain: watching resumes only when the pass page is closed, so no second
  // clear popup can come up over it.
  EXPECT_FALSE(Events().IsWatchingMission()) << "the next mission waits for the pass to close";
  Tap(pass->HideBtn.Get());
  Settle();
  EXPECT_FALSE(pass->IsOpen());
  EXPECT_TRUE(Events().IsWatchingMission());
  EXPECT_EQ(User().Cash.Value(), gems + Mission(1).normal_element_count()) << "granted once";
}

TEST_F(MissionPass, ThePassGrantsThePremiumRewardsOfClearedMissionsOnceWhateverIsTapped) {
  EnterEvent();
  Cleared(2);
  PageSeasonPass* pass = OpenPass(false);
  ASSERT_NE(pass, nullptr);
  ASSERT_TRUE(Shown(pass->PurchaseBtn.Get()));
  EXPECT_FALSE(Shown(pass->EnterBtn.Get())) << "already in event play";
  // Read after the missions were marked as cleared, so that the difference below holds the pass
  // rewards alone.
  const int gems = User().Cash.Value();
  int premium = 0;
  for (int order = 1; order <= 2; ++order) {
    // The sum is compared with the gem balance, which makes sense only if both premium rewards are
    // gems. The assertions stop the test if the table says otherwise.
    ASSERT_EQ(Mission(order).premium_element_type(),
              static_cast<int>(Config::RewardType::Currency));
    ASSERT_EQ(Mission(order).premium_element_idx(), kGem);
    premium += Mission(order).premium_element_count();
  }

  Tap(pass->PurchaseBtn.Get());
  Tap(pass->PurchaseBtn.Get());  // a second tap while the store works
  // Gives the store time to finish both taps, so a second grant would have arrived before the
  // balance is read.
  boot.Frames(2.0f);
  Settle();
  EXPECT_TRUE(Progress().PremiumPassProperty.Value());
  EXPECT_EQ(User().Cash.Value(), gems + premium);
  EXPECT_FALSE(Shown(pass->PurchaseBtn.Get()));
  EXPECT_TRUE(Shown(pass->PassObj.Get()));
  EXPECT_FALSE(Shown(pass->Row(1)->PremiumLock.Get()));
  EXPECT_TRUE(Shown(pass->Row(2)->PremiumCheck.Get()));
  EXPECT_FALSE(Shown(pass->Row(3)->PremiumCheck.Get()));

  auto* summary = OpenNow<PopupEventMissionClear>();
  ASSERT_NE(summary, nullptr) << "the banner's animation ends in the reward summary";
  // The same popup serves as clear notice and as reward summary, and the hidden clear part tells
  // them apart. Its two cells are the premium rewards of missions 1 and 2.
  EXPECT_FALSE(Shown(summary->ClearRoot.Get()));
  EXPECT_EQ(summary->ShownCells().size(), 2u);

  // Owned now: nothing sells it again, and a late second grant gives nothing.
  pass->OnClickPurchase();
  boot.Frames(2.0f);
  // GrantPass reports whether it gave anything. False with an unchanged balance shows that the
  // grant itself refuses a second time, even without the button in between.
  EXPECT_FALSE(PageSeasonPass::GrantPass());
  EXPECT_EQ(User().Cash.Value(), gems + premium);
}

TEST_F(MissionPass, WithThePassAClearedMissionGivesBothRewards) {
  EnterEvent();
  // Owned before the mission is cleared, so both rewards come with the clear itself and not
  // through the later grant made by a purchase.
  Progress().PremiumPassProperty.Set(true);
  const int gems = User().Cash.Value();
  EventSlot(Mission(1).mission_target()).LevelProperty.Set(Mission(1).mission_count());
  Settle();
  auto* clear = OpenNow<PopupEventMissionClear>();
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->ShownCells().size(), 2u);
  EXPECT_EQ(User().Cash.Value(),
            gems + Mission(1).normal_element_count() + Mission(1).premium_element_count());
}

// Event play is deliberately not entered. The entrance takes the place of the purchase, and no row
// is dimmed, unlike in event play where missions to come are dark.
TEST_F(MissionPass, InMainPlayThePassIsAPreviewWithTheWayIn) {
  PageSeasonPass* pass = OpenPass(false);
  ASSERT_NE(pass, nullptr);
  EXPECT_TRUE(Shown(pass->EnterBtn.Get()));
  EXPECT_FALSE(Shown(pass->PurchaseBtn.Get()));
  EXPECT_EQ(pass->MissionStatusText->String(), "0/" + std::to_string(kMissions));
  ASSERT_EQ(pass->Rows().size(), static_cast<std::size_t>(kMissions));
  for (ItemSeasonPass* row : pass->Rows()) {
    EXPECT_FALSE(row->Dimmed()) << "row " << row->Order;
  }
  EXPECT_FALSE(pass->SeasonalRemainTime->String().empty());
  Tap(pass->EnterBtn.Get());
  ASSERT_TRUE(WaitForMode(GameType::Event));
}

// Without the pass, closing leads to the offer instead of the hand-over to the next theme.
TEST_F(MissionPass, ClosingAFullyClearedThemeWithoutThePassOffersItEachTime) {
  EnterEvent();
  Cleared(kMissions);
  PageSeasonPass* pass = OpenPass(false);
  // The second round taps the same button on the page that stayed open. It shows that the offer
  // returns after being dismissed and is not limited to one showing.
  for (int time = 0; time < 2; ++time) {
    Tap(pass->HideBtn.Get());
    Settle();
    EXPECT_TRUE(pass->IsOpen()) << "the pass page stays under the offer";
    auto* promo = OpenNow<PopupEventClearPromo>();
    ASSERT_NE(promo, nullptr);
    EXPECT_NE(promo->descText->String().find(UiTables::Text("str_event_theme_101")),
              std::string::npos);
    promo->Hide();
    Settle();
  }
}

}  // namespace
}  // namespace event_screens_testing
