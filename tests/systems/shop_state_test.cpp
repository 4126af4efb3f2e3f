/*
 * Drives the shop of a booted game through its suitcase and package rules: which suitcases can be
 * opened, how long the ad suitcase waits, and which package each category offers. Changes of keys,
 * saved stamps and purchases go in through the player's data, and the openable list, the notice
 * position and the remaining time are read back. Time comes from the fixture's clock, so a test
 * advances it and then calls Update or AssignPackage before it expects time-dependent state to
 * move. The package test also replaces the shop's tables with its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "event_shop_fixture.h"
#include "masterdata/general_tables.h"
#include "masterdata/shop_tables.h"
#include "masterdata/table_builder.h"
#include "masterdata/tables.h"

namespace {

using event_shop_testing::BootedGame;
using Varnholt::testing::AddRows;

constexpr int kItem = static_cast<int>(Config::RewardType::Item);
constexpr int kAd = ShopSystem::AD_SUITCASE;
// Shipped offers: suitcase 2 opens with key 1, suitcase 4 is the event's and opens with key 3.
constexpr int kSilverKey = 1;
constexpr int kSilverSuitcase = 2;
constexpr int kEventKey = 3;
constexpr int kEventSuitcase = 4;

class ShopState : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game.booted); }
  // Copies the list in its own order, so the comparisons below check the order of the suitcases as
  // well as which ones are there.
  std::vector<int> Openable() {
    return std::vector<int>(game.Shop().EnableOpenBox.begin(), game.Shop().EnableOpenBox.end());
  }
  int Cooltime() { return game.Shop().shop_ad_suitcase_cooltime; }
  // SetReward adds to what the player holds, so a negative count takes keys away: 2 and then -2
  // cancel out.
  void Keys(int key, int count) {
    game.User().SetReward(kItem, key, engine::BigInteger(count), false);
  }

  BootedGame game;
};

TEST_F(ShopState, TheAdSuitcaseIsOpenableAtFirstAndAgainWhenItsCooldownEnds) {
  EXPECT_EQ(Openable(), std::vector<int>{kAd});
  EXPECT_EQ(game.User().ShopData.ADRemainTimeProperty.Value(), -1);
  // The property holds a position in the openable list, not a suitcase number: 0 is the first
  // entry and -1 means the list is empty.
  EXPECT_EQ(game.Shop().EnableOpenBoxProperty.Value(), 0);

  // The stamp alone must close the suitcase and set the remaining time; no Update runs before the
  // checks.
  game.Shop().SetAdsViewTime(game.Now());
  EXPECT_EQ(Openable(), std::vector<int>{});
  EXPECT_EQ(game.Shop().EnableOpenBoxProperty.Value(), -1);
  EXPECT_EQ(game.User().ShopData.ADRemainTimeProperty.Value(), Cooltime());
  // One second short of the end, Cooltime() - (Cooltime() - 1) leaves 1, and the suitcase must
  // still be closed.
  game.boot.clock.AdvanceSeconds(Cooltime() - 1);
  game.Shop().Update(0.0f);
  EXPECT_EQ(game.User().ShopData.ADRemainTimeProperty.Value(), 1);
  EXPECT_EQ(Openable(), std::vector<int>{});
  game.boot.clock.AdvanceSeconds(1);
  game.Shop().Update(0.0f);
  EXPECT_EQ(Openable(), std::vector<int>{kAd});
  game.boot.clock.AdvanceSeconds(5);
  game.Shop().Update(0.0f);
  // The remaining time runs on below zero, so readers must take zero and anything less as over.
  EXPECT_EQ(game.User().ShopData.ADRemainTimeProperty.Value(), -5);
  EXPECT_EQ(Openable(), std::vector<int>{kAd});
}

TEST_F(ShopState, ARestartFindsTheAdSuitcaseOpenableOnceItsCooldownIsOverIncludingExactlyNow) {
  struct Case {
    int secondsAgo;
    bool openable;
  };
  const int cool = Cooltime();
  // The time left is cool minus secondsAgo, here 1, 0 and -60, and the suitcase opens from 0
  // downwards.
  for (const Case c : {Case{cool - 1, false}, Case{cool, true}, Case{cool + 60, true}}) {
    SCOPED_TRACE(c.secondsAgo);
    // Emptied so that an entry found after Init was put there by Init and not left by the boot or
    // the case before.
    game.Shop().EnableOpenBox.Clear();
    game.User().ShopData.AdCreateTime = game.Now().AddSeconds(-c.secondsAgo);
    game.Shop().Init();
    EXPECT_EQ(Openable() == std::vector<int>{kAd}, c.openable);
    // Later frames leave it as the start found it.
    game.Shop().Update(0.0f);
    EXPECT_EQ(Openable() == std::vector<int>{kAd}, c.openable);
  }
}

TEST_F(ShopState, AReloadRebuildsTheOpenableListFromTheReloadedDataAlone) {
  Keys(kSilverKey, 2);
  ASSERT_EQ(Openable(), (std::vector<int>{kAd, kSilverSuitcase}));
  // The reloaded save: no keys, and an ad suitcase opened a moment ago.
  game.User().ItemData.Clear();
  game.User().ShopData.AdCreateTime = game.Now().AddSeconds(-1);
  // Init has to drop both old entries: no silver key is left, and a stamp one second old leaves
  // Cooltime() - 1 to wait.
  game.Shop().Init();
  EXPECT_EQ(Openable(), std::vector<int>{});
  EXPECT_EQ(game.Shop().EnableOpenBoxProperty.Value(), -1);
  EXPECT_EQ(game.User().ShopData.ADRemainTimeProperty.Value(), Cooltime() - 1);
}

TEST_F(ShopState, KeysMakeSuitcasesOpenableAndTheNoticeCyclesThroughThem) {
  Keys(kSilverKey, 2);
  // Event keys count only while the event can be entered, so this must hold before the key is
  // given.
  ASSERT_TRUE(game.Events().isEnableEnter());
  Keys(kEventKey, 1);
  EXPECT_EQ(Openable(), (std::vector<int>{kAd, kSilverSuitcase, kEventSuitcase}));
  std::vector<int> shown;
  // Each pass adds 3.01 s, and the position may move only on the last 0.01. The move must also
  // reset the count to zero: with 0.01 s carried over, the next pass would reach 3.01 on its third
  // frame and move too early.
  for (int i = 0; i < 4; ++i) {
    shown.push_back(game.Shop().EnableOpenBoxProperty.Value());
    game.Shop().Update(1.0f);
    game.Shop().Update(1.0f);
    game.Shop().Update(1.0f);
    EXPECT_EQ(game.Shop().EnableOpenBoxProperty.Value(), shown.back()) << "3 s is not more";
    game.Shop().Update(0.01f);
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));

  // The last silver key used: its suitcase goes, the notice stays on a suitcase that is there.
  game.Shop().Update(2.0f);
  // The fourth pass moved the notice from 0 to 1, which is the silver suitcase, so the entry it
  // stands on is the one removed.
  Keys(kSilverKey, -2);
  EXPECT_EQ(Openable(), (std::vector<int>{kAd, kEventSuitcase}));
  EXPECT_GE(game.Shop().EnableOpenBoxProperty.Value(), 0);
  EXPECT_LT(game.Shop().EnableOpenBoxProperty.Value(), 2);
  // The 2 s gathered just before the key change must be gone, or the next move would come after
  // little more than 1 s.
  EXPECT_EQ(game.Shop().deltaTime, 0.0f) << "a key change restarts the 3 s";
}

TEST_F(ShopState, AnEventSuitcaseNeedsTheEventToBeEnterable) {
  game.Events().CurOpenedEventIdx.Set(-1);
  Keys(kEventKey, 1);
  EXPECT_EQ(Openable(), std::vector<int>{kAd});
  // Repeated calls with the same inputs leave the list alone.
  game.Shop().UpdateBoxNoti(kEventKey, 1);
  EXPECT_EQ(Openable(), std::vector<int>{kAd});
}

// The step counts finished openings in threes: 0, 1, 2 and back to 0. The clock is not moved past
// the cooldown between steps, so OpenAdSuitcase itself does not wait for it.
TEST_F(ShopState, TheAdSuitcaseStepsOpenFreeTwiceThenNeedAnAdUnlessNoAdsIsOwned) {
  const auto* offers = Varnholt::Tables::Instance()->GetTable<Varnholt::ShopSuitCase>();
  ASSERT_NE(offers, nullptr);
  const Varnholt::ShopSuitCaseData* adOffer = offers->GetData(kAd);
  ASSERT_NE(adOffer, nullptr) << "the shipped offers must have the ad suitcase's row";
  EXPECT_EQ(adOffer->price_type(), 2) << "the ad suitcase is priced by watching an ad";
  struct Step {
    bool noAds;
    int step;
    bool opensAtOnce;
  };
  // With no-ads the ad wrapper answers "watched" on the next frame.
  const Step steps[] = {{false, 0, true}, {false, 1, true}, {true, 2, false},
                        {false, 0, true}, {false, 1, true}, {false, 2, false}};
  int suitcase = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.step);
    game.Shop().NoAds = s.noAds;
    ASSERT_EQ(game.Shop().AdSuitcaseStep(kAd), s.step);
    int opened = 0;
    // The callback reports the drawn suitcase. It runs inside this call for a free step, and
    // within the next two frames when no-ads stands in for the ad.
    game.Shop().OpenAdSuitcase(kAd, [&](int drawn) {
      ++opened;
      suitcase = drawn;
    });
    EXPECT_EQ(opened, s.opensAtOnce ? 1 : 0);
    if (s.noAds) {
      game.Frames(2);
      EXPECT_EQ(opened, 1);
    }
    if (opened == 1) {
      EXPECT_EQ(Openable(), std::vector<int>{}) << "the cooldown has started";
    }
  }
  // The sixth step opens nothing, so the last draw seen is the fifth one, made at step 1.
  EXPECT_EQ(suitcase, 100001) << "step 1 draws from \"shop_ad_suitcase_idx2\"";
  // Without no-ads the third step waits for the ad and counts nothing meanwhile.
  EXPECT_EQ(game.Shop().AdSuitcaseStep(kAd), 2);
}

// Small package tables: category 1 has two plain packages, category 2 a daily one, category 3
// an event package unlocked by stage upgrade 4 from event stage 10001.
Varnholt::ShopPackageData Package(int idx, int type, int category, int order) {
  Varnholt::ShopPackageData row;
  row.idx(idx);
  row.package_type(type);
  row.package_category(category);
  row.order(order);
  return row;
}

TEST_F(ShopState, EachCategoryOffersItsFirstPackageStillForSale) {
  Varnholt::Tables tables;
  // Package 11 is added ahead of 10 although its order is later, so offering 10 first proves that
  // the order column decides.
  AddRows<Varnholt::ShopPackage>(tables, {Package(11, 1, 1, 2), Package(10, 1, 1, 1),
                                          Package(20, 2, 2, 1), Package(30, 3, 3, 1)});
  Varnholt::ContentsOpenData unlock;
  unlock.idx(static_cast<int>(Config::ContentsOpenType::eventpackage));
  unlock.open_stage(10001);
  unlock.open_upgrade_order(4);
  AddRows<Varnholt::ContentsOpen>(tables, {unlock});
  ASSERT_TRUE(tables.BuildLookups().empty());
  game.Shop().SetTables(&tables);
  const auto offered = [this] {
    std::vector<int> ids;
    for (const auto* row : game.Shop().ActivePackages) {
      ids.push_back(row->idx());
    }
    return ids;
  };
  game.Shop().AssignPackage();
  // Category 3 adds no entry at all while its package is locked; the list simply gets shorter.
  EXPECT_EQ(offered(), (std::vector<int>{10, 20}));

  game.User().ShopData.PurchasePackages.Add(10);
  // The purchase alone moves category 1 on to package 11, without a call to AssignPackage.
  EXPECT_EQ(offered(), (std::vector<int>{11, 20}));
  game.User().ShopData.DailyBuyTime.Set(game.Now());
  game.User().ShopData.PurchasePackages.Add(20);
  EXPECT_EQ(offered(), (std::vector<int>{11}));
  // A full day reaches the next date from any hour. Only the daily package returns; 10 stays sold,
  // so category 1 still offers 11.
  game.boot.clock.AdvanceSeconds(86'400);
  game.Shop().AssignPackage();
  EXPECT_EQ(offered(), (std::vector<int>{11, 20})) << "tomorrow the daily one is back";

  game.User().eventData->GetStageData().StageIdx = 10001;
  game.User().eventData->UpdatedData().Add(4);
  game.Shop().AssignPackage();
  EXPECT_EQ(offered(), (std::vector<int>{11, 20, 30}));
  // The tables are local to this test while the shop belongs to the fixture, so the pointer is
  // taken back before they are destroyed.
  game.Shop().SetTables(nullptr);
}

}  // namespace
