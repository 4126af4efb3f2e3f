/*
 * Checks how owned abilities turn into buff values, and how those values reach the tip roll and
 * the booster. Each test gives the player abilities through the economy fixture, then reads the
 * result from the ability or boost system.
 */
#include "economy_fixture.h"

namespace {

using economy_testing::EconomyTest;
using Ability = AbilitySystem::AbilityType;

class AbilitySystemTest : public EconomyTest {
 public:
  // Returns the stored entry itself, so a test can raise its level later and watch what follows.
  AbilityData& Own(Ability type, int level) {
    OwnAbility(type, level);
    // The ability just added is the last in the collection.
    return *User().AbilityData[User().AbilityData.Count() - 1];
  }
};

TEST_F(AbilitySystemTest, NothingOwnedReadsZeroAndNeverTips) {
  for (int type = 1; type <= 9; ++type) {
    EXPECT_FLOAT_EQ(Abilities().GetAbilityBuffValue(static_cast<Ability>(type)), 0.0f);
  }
  for (int roll = 0; roll < 50; ++roll) {
    EXPECT_FALSE(Abilities().isThrowTip());
  }
}

TEST_F(AbilitySystemTest, LevelsAddTheirStepAndTwoTypesReadAsFactors) {
  // Shipped rows: BoosterValue 10 + 10 a level, OfflineRewardValue and OfflineTime 110 + 10.
  struct Case {
    Ability type;
    int level;
    float value;
  };
  // Level 1 is the base, so level 5 adds four steps: TipRatio 5 + 2 x 4 = 13, and the offline ones
  // 110 + 10 x 4 = 150. OfflineRewardValue reads that as the factor 1.5, OfflineTime as plain 150.
  for (const Case c :
       {Case{Ability::BoosterValue, 1, 10.0f}, Case{Ability::TipRatio, 5, 13.0f},
        Case{Ability::OfflineRewardValue, 5, 1.5f}, Case{Ability::OfflineTime, 5, 150.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Own(c.type, c.level);
    EXPECT_FLOAT_EQ(Abilities().GetAbilityBuffValue(c.type), c.value);
  }
}

TEST_F(AbilitySystemTest, ALevelUpReachesItsDependantsAtOnce) {
  Boost().AddEndTime();
  AbilityData& value = Own(Ability::BoosterValue, 1);
  AbilityData& time = Own(Ability::BoosterTime, 1);
  EXPECT_FLOAT_EQ(Boost().BoostIncreamentValueUI.Value(), 2.1f);
  EXPECT_EQ(Boost().BoostIncreamentTime.Value(), 990);
  // Level 2 makes the booster value 20, which lifts the boost from 2.1 to 2.2. Level 5 makes the
  // time 150 percent, so 900 becomes 1350. Nothing is refreshed by hand between the change and the
  // reads.
  value.LevelProperty.Set(2);
  time.LevelProperty.Set(5);
  EXPECT_FLOAT_EQ(Boost().BoostIncreamentValueUI.Value(), 2.2f);
  EXPECT_FLOAT_EQ(Boost().BoostIncreamentValue.Value(), 2.2f);
  EXPECT_EQ(Boost().BoostIncreamentTime.Value(), 900 * 150 / 100);
}

TEST_F(AbilitySystemTest, ATipRatioOfAHundredAlwaysTips) {
  Own(Ability::TipRatio, 49);  // 5 + 2 x 48 = 101
  for (int roll = 0; roll < 50; ++roll) {
    EXPECT_TRUE(Abilities().isThrowTip());
  }
}

}  // namespace
