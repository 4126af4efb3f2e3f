#include <functional>
#include <vector>

#include "core/project_utility_rewards.h"
#include "economy_fixture.h"
#include "restaurant/floor/in_game_mode.h"
#include "restaurant/flow/in_game_system.h"
#include "systems/shop_system.h"

namespace {

using economy_testing::EconomyTest;
using Status = AdSupplySystem::Status;

// Shipped tuning: hidden 240 ticks, shown 30, money worth 300 s of offline income, or 3 gems.
constexpr int kCooltime = 240;
constexpr int kHoldtime = 30;
constexpr int kMoneySeconds = 300;
constexpr int kGems = 3;
// The bubble opens from stage 2.
constexpr int kOpenStage = 2;

class AdSupplyTest : public EconomyTest {
 protected:
  // The order matters: the floor is gone and the stage and machine are set before Create() starts
  // the cycle, so every test begins hidden with a full cooldown ahead.
  void SetUp() override {
    EconomyTest::SetUp();
    // The bubble's money is what these tests count: no floor may earn beside it, however far
    // its stage got loading.
    InGameSystem& flow = Root().InGameSystem();
    // The floor may still be loading, so frames run until it appears, but at most 300 so that a
    // floor that never comes cannot hang the test.
    for (int frame = 0; frame < 300 && flow.CurInGame.Get() == nullptr; ++frame) {
      boot.Frame();
    }
    if (InGameMode* floor = flow.CurInGame.Get()) {
      floor->UnLoad();
    }
    // Clears the current floor after the unload, so the flow no longer points at it.
    flow.CurInGame = {};
    PrimeTicks();
    Mode().GetStageData().StageIdx = kOpenStage;
    OpenMachines(1, 1);
    // Ads answer through a hand we hold: the test decides when and how often.
    AdSupply().SetAdShower([this](std::function<void(bool)> answer) {
      ++adRequests;
      pendingAnswer = std::move(answer);
    });
    AdSupply().Create();
  }

  // Needs a full cooldown ahead, as after Create(); with less left, these ticks would also run
  // into the hold time.
  void UntilShown() {
    Tick(kCooltime);
    ASSERT_EQ(AdSupply().AdSupplyProperty.Value(), Status::Show);
  }

  engine::BigInteger Money() { return Mode().Money().Value(); }

  int adRequests = 0;
  // Holds the latest answer only: a new ad request replaces the one before.
  std::function<void(bool)> pendingAnswer;
};

TEST_F(AdSupplyTest, ShowsAfterTheCooldownAndHidesAfterTheHoldTime) {
  // 239 of the 240 ticks leave one on the timer, so the next tick alone must show the bubble.
  Tick(kCooltime - 1);
  EXPECT_EQ(AdSupply().AdSupplyProperty.Value(), Status::Hide);
  EXPECT_EQ(AdSupply().RemainTimeProperty.Value(), 1);
  Tick();
  EXPECT_EQ(AdSupply().AdSupplyProperty.Value(), Status::Show);
  ASSERT_TRUE(AdSupply().AdSupplyReward.has_value());
  EXPECT_EQ(AdSupply().AdSupplyReward->rewardIdx, 1);
  EXPECT_EQ(AdSupply().AdSupplyReward->rewardValue, ProjectUtility::GetOfflineValue(kMoneySeconds));
  EXPECT_GT(AdSupply().AdSupplyReward->rewardValue, engine::BigInteger(0));
  Tick(kHoldtime - 1);
  EXPECT_EQ(AdSupply().AdSupplyProperty.Value(), Status::Show);
  // Taken just before the tick that hides the bubble, to show that an offer that runs out pays
  // nothing.
  const engine::BigInteger before = Money();
  Tick();
  EXPECT_EQ(AdSupply().AdSupplyProperty.Value(), Status::Hide);
  EXPECT_EQ(AdSupply().RemainTimeProperty.Value(), kCooltime);
  EXPECT_EQ(Money(), before);
}

TEST_F(AdSupplyTest, AWatchedAdGrantsOnceAndStartsTheCooldown) {
  UntilShown();
  // Copied now, because the offer is emptied once it is paid.
  const engine::BigInteger reward = AdSupply().AdSupplyReward->rewardValue;
  const engine::BigInteger before = Money();
  AdSupply().ShowAd();
  // A second tap while the ad plays asks for no second ad.
  AdSupply().ShowAd();
  EXPECT_EQ(adRequests, 1);
  ASSERT_TRUE(pendingAnswer);
  // A copy, so the same answer can be called a second time below.
  auto answer = pendingAnswer;
  answer(true);
  EXPECT_EQ(Money(), before + reward);
  EXPECT_EQ(AdSupply().AdSupplyProperty.Value(), Status::Hide);
  EXPECT_EQ(AdSupply().RemainTimeProperty.Value(), kCooltime);
  EXPECT_FALSE(AdSupply().AdSupplyReward.has_value());
  // A late second success (a service answering twice) grants nothing more.
  answer(true);
  EXPECT_EQ(Money(), before + reward);
  EXPECT_EQ(boot.EventNames().back(), "m_adsupply_reward");
  // The next offer comes a full cooldown later.
  Tick(kCooltime - 1);
  EXPECT_EQ(AdSupply().AdSupplyProperty.Value(), Status::Hide);
  Tick();
  EXPECT_EQ(AdSupply().AdSupplyProperty.Value(), Status::Show);
}

TEST_F(AdSupplyTest, AFailedAdChangesNothingAndCanBeRetried) {
  UntilShown();
  const engine::BigInteger before = Money();
  AdSupply().ShowAd();
  // A failure must also end the pending state, otherwise the second ShowAd() below would ask for
  // no ad.
  pendingAnswer(false);
  EXPECT_EQ(Money(), before);
  EXPECT_EQ(AdSupply().AdSupplyProperty.Value(), Status::Show);
  EXPECT_TRUE(AdSupply().AdSupplyReward.has_value());
  AdSupply().ShowAd();
  EXPECT_EQ(adRequests, 2);
}

TEST_F(AdSupplyTest, TappingAHiddenBubbleDoesNothing) {
  AdSupply().ShowAd();
  EXPECT_EQ(adRequests, 0);
}

TEST_F(AdSupplyTest, AnAdWatchedPastTheHoldStillPaysTheOfferedReward) {
  UntilShown();
  const engine::BigInteger reward = AdSupply().AdSupplyReward->rewardValue;
  const engine::BigInteger before = Money();
  AdSupply().ShowAd();
  // The hold time runs out while the ad is still unanswered. The bubble hides, yet the reward
  // offered at the tap is still owed.
  Tick(kHoldtime);
  EXPECT_EQ(AdSupply().AdSupplyProperty.Value(), Status::Hide);
  pendingAnswer(true);
  EXPECT_EQ(Money(), before + reward);
}

TEST_F(AdSupplyTest, TheGemRatioDecidesGemsOrMoney) {
  // Cumulative: each case adds its ability to the ones before.
  struct Case {
    int gemRatioLevel;  // 0: not owned; 5 + 2 per level above 1
    int moneyLevel;     // 0: not owned; 110 + 10 per level above 1
    bool gems;
    int seconds;
  };
  // Money level 5 gives 110 + 10 x 4 = 150 percent, so 300 seconds become 450. Gem level 49 gives
  // 5 + 2 x 48 = 101, past a hundred, so every roll must give gems.
  for (const Case c : {Case{0, 0, false, kMoneySeconds},
                       Case{0, 5, false, kMoneySeconds * 150 / 100}, Case{49, 0, true, 0}}) {
    SCOPED_TRACE(c.gemRatioLevel);
    if (c.gemRatioLevel > 0) {
      OwnAbility(AbilitySystem::AbilityType::AdSupplyGemRatio, c.gemRatioLevel);
    }
    if (c.moneyLevel > 0) {
      OwnAbility(AbilitySystem::AbilityType::AdSupplyMoneyValue, c.moneyLevel);
    }
    // Repeated because the kind of reward is rolled: one lucky roll would prove nothing.
    for (int roll = 0; roll < 20; ++roll) {
      AdSupply().SetReward();
      ASSERT_TRUE(AdSupply().AdSupplyReward.has_value());
      if (c.gems) {
        EXPECT_EQ(AdSupply().AdSupplyReward->rewardIdx, 2);
        EXPECT_EQ(AdSupply().AdSupplyReward->rewardValue, engine::BigInteger(kGems));
      } else {
        EXPECT_EQ(AdSupply().AdSupplyReward->rewardIdx, 1);
        EXPECT_EQ(AdSupply().AdSupplyReward->rewardValue,
                  ProjectUtility::GetOfflineValue(c.seconds));
      }
    }
  }
}

// Create() is called again while the bubble is shown, and must drop back to hidden with all 240
// ticks to go.
TEST_F(AdSupplyTest, AStageChangeRestartsTheCooldown) {
  UntilShown();
  AdSupply().Create();
  EXPECT_EQ(AdSupply().AdSupplyProperty.Value(), Status::Hide);
  EXPECT_EQ(AdSupply().RemainTimeProperty.Value(), kCooltime);
}

TEST_F(AdSupplyTest, TheFirstMachineBoughtDuringPlayStartsAFullCooldown) {
  OpenMachines(0, 1);
  AdSupply().Create();
  EXPECT_FALSE(AdSupply().bPossible);
  // More ticks than a whole cooldown, and the timer has not moved: without an open machine it
  // stands still.
  Tick(kCooltime + 5);
  EXPECT_EQ(AdSupply().RemainTimeProperty.Value(), kCooltime);
  (*Mode().GetStageData().SlotState.Find(1))->OpenSlot(1);
  // Opening the slot is enough to start the cycle; Create() is not called again.
  EXPECT_TRUE(AdSupply().bPossible);
  Tick(kCooltime - 1);
  EXPECT_EQ(AdSupply().AdSupplyProperty.Value(), Status::Hide);
  Tick();
  EXPECT_EQ(AdSupply().AdSupplyProperty.Value(), Status::Show);
}

TEST_F(AdSupplyTest, ThroughThePlatformWithNoAdsTheRewardComesAtOnce) {
  AdSupply().SetAdShower({});
  Root().ShopSystem().NoAds = true;
  UntilShown();
  const engine::BigInteger reward = AdSupply().AdSupplyReward->rewardValue;
  const engine::BigInteger before = Money();
  AdSupply().ShowAd();
  // The answer may arrive on a later frame, so a few are run before the money is counted.
  for (int frame = 0; frame < 5; ++frame) {
    boot.Frame();
  }
  EXPECT_EQ(Money(), before + reward);
  // The request must be closed as well as paid, or the next tap would be taken for a second one.
  EXPECT_FALSE(AdSupply().IsAdPending());
}

// Remote values that would stop the cycle keep the shipped periods, with a log line.
TEST(AdSupplyRemoteTest, PeriodsOfZeroFromTheRemoteConfigurationAreRefused) {
  game_root_testing::RootBoot::Options options;
  // One period is zero, one negative, and the third belongs to the helper system, so both systems
  // are checked for keeping their own defaults.
  options.remoteConfigJson =
      R"({"supply_ad_appear_cooltime": 0, "supply_ad_appear_holdtime": -5, "invite_appear_timer": 0})";
  game_root_testing::RootBoot boot(options);
  ASSERT_TRUE(boot.Boot());
  EXPECT_EQ(boot.Root().AdSupplySystem().supply_ad_appear_cooltime, kCooltime);
  EXPECT_EQ(boot.Root().AdSupplySystem().supply_ad_appear_holdtime, kHoldtime);
  EXPECT_EQ(boot.Root().HelperSystem().invite_appear_timer, 600);
}

}  // namespace
