/*
 * Checks how ad boosts and token boosts count down, stack and survive restarts or clock changes on
 * a booted game. Grants go in through AddTookenEndTime for tokens and AddEndTime for ads, and the
 * resulting factor is read from the boost system and from the buff store that tips use. Tick moves
 * time by one-second frames, while Restart saves, shifts the device clock and boots again.
 * Remaining times are whole seconds and factors are multipliers, so 1 means no boost.
 */
#include <limits>
#include <string>
#include <vector>

#include "economy_fixture.h"
#include "masterdata/master_data_check.h"
#include "masterdata/shop_tables.h"
#include "systems/shop_system.h"

namespace {

using economy_testing::EconomyTest;

// Shipped tokens: row 1 is 200 % for 1800 s, row 2 300 % for 3600 s; one ad gives 900 s.
constexpr int kToken200 = 1;
constexpr int kToken300 = 2;
constexpr int kToken200Seconds = 1800;
constexpr int kAdSeconds = 900;

class BoostSystemTest : public EconomyTest {
 protected:
  const BoostTokenData& Token(int idx) {
    for (const auto& token : User().BoostTokenData) {
      if (token->TokenIdx == idx) {
        return *token;
      }
    }
    ADD_FAILURE() << "no token " << idx;
    // ADD_FAILURE records the failure but does not leave the function, so a reference still has to
    // be returned. The first record serves for that, which needs a non-empty list.
    return *User().BoostTokenData[0];
  }
  bool HasBoostBuff() {
    return Buffs().HasBuff(BuffSystem::BuffType::Boost, BuffSystem::BuffTarget::SlotGroupAll);
  }
};

TEST_F(BoostSystemTest, NothingRunningLeavesNoBoostBuff) {
  Buffs().Create();
  EXPECT_FLOAT_EQ(Boost().BoostIncreamentValue.Value(), 1.0f);
  EXPECT_FALSE(HasBoostBuff());
  EXPECT_FLOAT_EQ(Buffs().GetValueForTip(), 1.0f);
  // Every token kind of the shop has an idle record.
  EXPECT_EQ(Token(kToken200).RemainTimeProperty.Value(), -1);
  EXPECT_FALSE(Token(kToken300).TokenBoostOn.Value());
  EXPECT_EQ(Boost().RemainBoostTime.Value(), -1);
}

// A multiple is a percentage, and dividing it as a whole number would turn 150 into 1 instead of
// 1.5. Tokens running together multiply: 2.5 * 3 = 7.5, not 5.5.
TEST_F(BoostSystemTest, TokenFactorsMultiplyWithARealDivision) {
  struct Case {
    const char* name;
    int multiple1;
    int multiple2;
    bool both;
    float factor;
  };
  const std::vector<Case> cases = {
      {"200 and 300", 200, 300, true, 6.0f},
      {"150 alone is x1.5", 150, 300, false, 1.5f},
      {"250 and 300", 250, 300, true, 7.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This comes before the row edits, because the boot replaces the tables and would discard
    // them.
    Restart(0);
    Row<Varnholt::ShopBoost>(kToken200).boost_multiple(c.multiple1);
    Row<Varnholt::ShopBoost>(kToken300).boost_multiple(c.multiple2);
    Buffs().Create();
    Boost().AddTookenEndTime(kToken200);
    if (c.both) {
      Boost().AddTookenEndTime(kToken300);
    }
    EXPECT_FLOAT_EQ(Boost().BoostIncreamentValue.Value(), c.factor);
    EXPECT_FLOAT_EQ(Buffs().GetValueForTip(), c.factor);
    // Spent in a later restart.
    Restart(2 * 3600 + 1);
  }
}

TEST_F(BoostSystemTest, TheCheckRejectsTokenMultiplesTheShopCannotShow) {
  struct Case {
    int multiple;
    bool accepted;
  };
  for (const Case c : {Case{200, true}, Case{300, true}, Case{150, false}, Case{100, false},
                       Case{99, false}, Case{0, false}}) {
    SCOPED_TRACE(c.multiple);
    Row<Varnholt::ShopBoost>(kToken200).boost_multiple(c.multiple);
    bool flagged = false;
    for (const Varnholt::TableError& error : Varnholt::CheckMasterData(Tables())) {
      // Error rows count from 0, so row 0 is the entry of token 1. Matching file, column and row
      // keeps an error elsewhere from passing as this one.
      flagged = flagged || (error.file == "ShopBoost.json" && error.column == "boost_multiple" &&
                            error.row == 0);
    }
    EXPECT_EQ(flagged, !c.accepted);
  }
  // Money packs (type 1) keep their 100.
  Row<Varnholt::ShopBoost>(kToken200).boost_multiple(200);
  // An empty result covers all the checked tables, so it also shows that the rows holding 100 are
  // accepted.
  EXPECT_TRUE(Varnholt::CheckMasterData(Tables()).empty());
}

TEST_F(BoostSystemTest, DoubleRevenueAloneKeepsABoostBuffOfTwo) {
  Buffs().Create();
  User().BuyInappIds.push_back("plumet_permanent_revenuex2");
  // The purchase is pushed straight into the player data, so the test runs both updates itself,
  // the revenue factor first and the total after it. No timer is running, so the factor of 2 comes
  // from the purchase alone.
  Boost().UpdateMultiRevenue();
  Boost().UpdateBoostValue();
  EXPECT_FLOAT_EQ(Boost().BoostIncreamentValue.Value(), 2.0f);
  EXPECT_TRUE(HasBoostBuff());
  EXPECT_FLOAT_EQ(Buffs().GetValueForSlotIdx(1), 2.0f);
}

TEST_F(BoostSystemTest, AnAdExtendsTheTimeLeftAndAnEndedBoostStartsAfresh) {
  Boost().AddEndTime();
  EXPECT_EQ(Boost().RemainBoostTime.Value(), kAdSeconds);
  EXPECT_TRUE(Boost().IsBoost.Value());
  Tick(800);
  EXPECT_EQ(Boost().RemainBoostTime.Value(), 100);
  Boost().AddEndTime();
  EXPECT_EQ(Boost().RemainBoostTime.Value(), 100 + kAdSeconds);
  // One second past the end: 1000 s were left, and 1001 ticks pass.
  Tick(100 + kAdSeconds + 1);
  EXPECT_FALSE(Boost().IsBoost.Value());
  EXPECT_FLOAT_EQ(Boost().BoostIncreamentValue.Value(), 1.0f);
  // The UI value stays at 2 after the boost has ended, while the value used for income is back at
  // 1.
  EXPECT_FLOAT_EQ(Boost().BoostIncreamentValueUI.Value(), 2.0f);
  Boost().AddEndTime();
  // The new time counts from now and not from the end already passed, so the full 900 s are there.
  EXPECT_EQ(Boost().RemainBoostTime.Value(), kAdSeconds);
  EXPECT_EQ(boot.EventNames().back(), "m_booster_reward");
}

TEST_F(BoostSystemTest, TimersCarryOnAcrossARestart) {
  Boost().AddTookenEndTime(kToken200);
  Boost().AddEndTime();
  Tick(100);
  // 100 s of play and 500 s offline both count: the token has 1800 - 600 = 1200 s left and the ad
  // 900 - 600 = 300 s.
  Restart(500);
  EXPECT_EQ(Token(kToken200).RemainTimeProperty.Value(), kToken200Seconds - 600);
  EXPECT_TRUE(Token(kToken200).TokenBoostOn.Value());
  EXPECT_EQ(Boost().RemainBoostTime.Value(), kAdSeconds - 600);
  EXPECT_TRUE(Boost().IsBoost.Value());
  // The root's own rebuild picked the running boost up: token x2 and ad x2.
  EXPECT_FLOAT_EQ(Buffs().GetValueForTip(), 4.0f);

  Tick(kAdSeconds - 600 + 1);
  EXPECT_FALSE(Boost().IsBoost.Value());
  EXPECT_FLOAT_EQ(Buffs().GetValueForTip(), 2.0f);

  // The token has 1200 - 301 = 899 s left here, so 1800 s offline run past its end.
  Restart(kToken200Seconds);
  EXPECT_FALSE(Token(kToken200).TokenBoostOn.Value());
  EXPECT_LT(Token(kToken200).RemainTimeProperty.Value(), 0);
  EXPECT_FALSE(HasBoostBuff());
  EXPECT_FLOAT_EQ(Buffs().GetValueForTip(), 1.0f);
}

TEST_F(BoostSystemTest, AClockSetBackNeverAddsBoostTime) {
  Boost().AddTookenEndTime(kToken200);
  Boost().AddEndTime();
  Tick(10);
  SetBack(5000);
  // The clock stands far behind the time already reached, so these three ticks take nothing off
  // and the 10 s played before stay spent.
  Tick(3);
  EXPECT_EQ(Token(kToken200).RemainTimeProperty.Value(), kToken200Seconds - 10);
  EXPECT_EQ(Boost().RemainBoostTime.Value(), kAdSeconds - 10);
  // Granting while the clock is behind still extends from the real end.
  Boost().AddEndTime();
  EXPECT_EQ(Boost().RemainBoostTime.Value(), 2 * kAdSeconds - 10);
}

TEST_F(BoostSystemTest, AClockSetBackAcrossARestartNeverAddsBoostTime) {
  Boost().AddTookenEndTime(kToken200);
  Boost().AddEndTime();
  Tick(10);
  // The moment the game went to the background is the floor.
  Restart(-100000);
  EXPECT_EQ(Token(kToken200).RemainTimeProperty.Value(), kToken200Seconds - 10);
  EXPECT_EQ(Boost().RemainBoostTime.Value(), kAdSeconds - 10);
  EXPECT_TRUE(Boost().IsBoost.Value());
}

TEST_F(BoostSystemTest, AClockFarAheadEndsEveryTimerWithoutOverflow) {
  Boost().AddTookenEndTime(kToken200);
  Boost().AddEndTime();
  // The 64-bit literal keeps the product from overflowing: 200 * 365 * 86400 is 6,307,200,000,
  // about three times what a 32-bit int holds.
  Restart(std::int64_t{200} * 365 * 86400);
  EXPECT_FALSE(Boost().IsBoost.Value());
  EXPECT_FALSE(Token(kToken200).TokenBoostOn.Value());
  // The time past the end does not fit an int, so it is clamped to the lowest value instead of
  // wrapping round to a positive remaining time.
  EXPECT_EQ(Boost().RemainBoostTime.Value(), std::numeric_limits<int>::min());
  EXPECT_FLOAT_EQ(Boost().BoostIncreamentValue.Value(), 1.0f);
  // A new grant starts from the far-ahead now.
  Boost().AddTookenEndTime(kToken200);
  EXPECT_EQ(Token(kToken200).RemainTimeProperty.Value(), kToken200Seconds);
}

TEST_F(BoostSystemTest, NoAdsMakesTheAdBoostEndless) {
  Root().ShopSystem().NoAds = true;
  Boost().SetInfiniteBoost();
  EXPECT_TRUE(Boost().IsBoost.Value());
  EXPECT_EQ(Boost().RemainBoostTime.Value(), BoostSystem::kEndless);
  // The length of one ad becomes endless too, so the next AddEndTime adds an endless time to an
  // endless end.
  EXPECT_EQ(Boost().BoostIncreamentTime.Value(), BoostSystem::kEndless);
  // An ad on top of an endless boost cannot overflow the end.
  Boost().AddEndTime();
  EXPECT_TRUE(Boost().IsBoost.Value());
  EXPECT_EQ(Boost().RemainBoostTime.Value(), BoostSystem::kEndless);
}

TEST_F(BoostSystemTest, BoosterTimeAbilityLengthensEachAd) {
  OwnAbility(AbilitySystem::AbilityType::BoosterTime, 1);  // 110 %
  EXPECT_EQ(Boost().BoostIncreamentTime.Value(), kAdSeconds * 110 / 100);
  Boost().AddEndTime();
  EXPECT_EQ(Boost().RemainBoostTime.Value(), kAdSeconds * 110 / 100);
}

}  // namespace
