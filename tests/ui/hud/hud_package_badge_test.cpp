// The HUD's package badge and the day's package offer of the start of play, through the booted
// game.

#include <gtest/gtest.h>

#include "core/time/time_system.h"
#include "masterdata/shop_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/shop_data.h"
#include "support/quiet_start_of_play.h"
#include "systems/shop_system.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_fixture.h"
#include "ui/hud/hud_package_component.h"
#include "ui/screens/collection/page_package.h"

namespace {

using hud_testing::HudTotalTest;

// The badge follows the shop with a delay, so tests here change shop or user data, let frames pass
// and only then read the badge component.
class HudPackageBadge : public HudTotalTest {
 protected:
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      boot.Frame();
    }
  }
  // Play starts where the packages are open, with the day's offer made already.
  HUDTotal* StartWithoutOffer(int stage = 5) {
    // Time and index count as a pair: a time from today with another index would still leave an
    // offer due, so the index is that of the package which comes first, 1.
    User().ShopData.LoginShowPopupTime = TimeSystem::GetCurTime();
    User().ShopData.LoginShowPopupLastIdx = 1;
    HUDTotal* hud = StartPlay(stage);
    boot.Root().ShopSystem().AssignPackage();
    Frames(2);
    return hud;
  }
  HudPackageComponent* Badge(HUDTotal& hud) {
    return hud.PackageArea ? hud.PackageArea->GetComponent<HudPackageComponent>() : nullptr;
  }
  const Varnholt::ShopPackageData* Row(int idx) {
    return Varnholt::Tables::Instance()->GetTable<Varnholt::ShopPackage>()->GetData(idx);
  }
  // Replaces the shop's whole list with the given rows, in the given order. They are pointers into
  // the master table, and the two frames let the badge catch up.
  void Offer(std::initializer_list<int> rows) {
    ShopSystem& shop = boot.Root().ShopSystem();
    shop.ActivePackages.Clear();
    for (int idx : rows) {
      shop.ActivePackages.Add(Row(idx));
    }
    Frames(2);
  }
};

TEST_F(HudPackageBadge, OffersTheFirstHudPackageByOrderAndOpensItsPage) {
  HUDTotal* hud = StartWithoutOffer();
  ASSERT_NE(hud, nullptr);
  HudPackageComponent* badge = Badge(*hud);
  ASSERT_NE(badge, nullptr);
  hud->ShowPackageArea(true);
  Frames(2);
  EXPECT_TRUE(badge->Owner().ActiveSelf());
  EXPECT_EQ(badge->PackageIdx, 1);
  EXPECT_FALSE(badge->LimitTimeObj->ActiveSelf()) << "no time limit";

  badge->OnClickPackage();
  // The page loads over several frames, so looking it up right after the click would be too early.
  Frames(40);
  PagePackage* page = boot.Root().UISystem().GetUI<PagePackage>();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->IsOpen());
  EXPECT_EQ(page->PackageIdx, 1);
  // The badge opens the page under the same purchase location as the offer made at the start of
  // play.
  EXPECT_EQ(page->Location, ShopSystem::InAppPurchaseLocation::popup);
}

TEST_F(HudPackageBadge, EventPackagesComeFirstInEventPlayOnly) {
  HUDTotal* hud = StartWithoutOffer();
  ASSERT_NE(hud, nullptr);
  HudPackageComponent* badge = Badge(*hud);
  ASSERT_NE(badge, nullptr);
  hud->ShowPackageArea(true);
  Offer({1, 4});  // 4 is the event package, of a larger order
  EXPECT_EQ(badge->PackageIdx, 1);
  // Only the game type is switched and no event floor is entered, so the badge is redrawn by hand.
  // With the same two packages on sale it moves from 1 to 4.
  boot.Root().CurGameType = GameType::Event;
  badge->DrawPackageInfo();
  EXPECT_EQ(badge->PackageIdx, 4);
  EXPECT_TRUE(badge->LimitTimeObj->ActiveSelf());
  boot.Root().CurGameType = GameType::Main;
}

TEST_F(HudPackageBadge, BuyingTheOfferSwitchesTheBadgeOnOrHidesIt) {
  HUDTotal* hud = StartWithoutOffer();
  ASSERT_NE(hud, nullptr);
  HudPackageComponent* badge = Badge(*hud);
  hud->ShowPackageArea(true);
  Frames(2);
  ASSERT_EQ(badge->PackageIdx, 1);
  // Package 1 bought: the shop rebuilds its offers, the badge follows a frame later.
  User().ShopData.PurchasePackages.Add(1);
  Frames(2);
  // What follows package 1 depends on the shipped tables, so either outcome passes: another index
  // while the badge is up, or -1 once it is hidden.
  const bool anotherHudOffer = badge->Owner().ActiveSelf();
  if (anotherHudOffer) {
    EXPECT_NE(badge->PackageIdx, 1);
  } else {
    EXPECT_EQ(badge->PackageIdx, -1);
  }
  // Nothing of the HUD kind on sale: hidden.
  Offer({2});
  badge->DrawPackageInfo();
  EXPECT_FALSE(badge->Owner().ActiveSelf());
}

TEST_F(HudPackageBadge, ShowingTheBadgeAgainAndAgainHoldsTheSameSubscriptions) {
  HUDTotal* hud = StartWithoutOffer();
  ASSERT_NE(hud, nullptr);
  HudPackageComponent* badge = Badge(*hud);
  Offer({1, 4});
  boot.Root().CurGameType = GameType::Event;
  hud->ShowPackageArea(true);
  badge->DrawPackageInfo();
  ASSERT_EQ(badge->PackageIdx, 4);
  // The reference count, taken with package 4 showing. If hiding released nothing, the next show
  // would bind on top of it and give twice this number.
  const std::size_t held = badge->HeldSubscriptions();
  EXPECT_GT(held, 0u);
  for (int show = 0; show < 4; ++show) {
    hud->ShowPackageArea(false);
    EXPECT_EQ(badge->HeldSubscriptions(), 0u);
    hud->ShowPackageArea(true);
    badge->DrawPackageInfo();
    EXPECT_EQ(badge->HeldSubscriptions(), held);
  }
  boot.Root().CurGameType = GameType::Main;
}

TEST_F(HudPackageBadge, TheStartOfPlayOffersThePackageOnceItsPageIsUpAndThenShowsTheArea) {
  // An empty date lies on another day than now, which makes the offer due whatever index is
  // stored.
  User().ShopData.LoginShowPopupTime = engine::DateTime();
  testing_support::CountHelpedRewardAsGiven(User());
  HUDTotal* hud = StartPlay(5);
  ASSERT_NE(hud, nullptr);
  Frames(120);
  PagePackage* page = boot.Root().UISystem().GetUI<PagePackage>();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->IsOpen());
  EXPECT_EQ(page->Location, ShopSystem::InAppPurchaseLocation::popup);
  EXPECT_EQ(User().ShopData.LoginShowPopupLastIdx, page->PackageIdx);
  EXPECT_EQ(User().ShopData.LoginShowPopupTime.StartOfDay(), TimeSystem::GetCurTime().StartOfDay());
  EXPECT_EQ(User().GetRecordCount(Config::RecordCountKeys::ViewPackagePopup), 1);
  // The area is switched off first, so the last check passes only if the icon's arrival turns it
  // on again.
  hud->ShowPackageArea(false);
  page->Hide();
  // The package's icon flies to the HUD, which then shows the package area.
  Frames(180);
  EXPECT_TRUE(hud->PackageArea->ActiveSelf());
}

}  // namespace
