/*
 * Follows the helper cycle: a list is drawn, one helper is chosen and stays, a cooldown runs, and
 * a new list is drawn. InviteHelper holds the state, either a helper's index or one of two
 * negative markers, and Tick moves the cycle on second by second. The tests also restart the game
 * or set its clock back in mid-cycle and check that the remaining time stays right.
 */
#include <algorithm>
#include <vector>

#include "economy_fixture.h"
#include "masterdata/general_tables.h"

namespace {

using economy_testing::EconomyTest;

// Shipped tuning: a stay of 600 s, then 1800 s of cooldown. The feature is open past stage 3.
constexpr int kStay = 600;
constexpr int kCooldown = 1800;
constexpr int kOpenStage = 4;
// Values of InviteHelper while no helper is present; otherwise it holds the chosen helper's index.
constexpr int kListReady = -2;
constexpr int kCooling = -1;

class HelperSystemTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    // The stage must be set before the restart, because the first list is drawn during it and
    // needs the feature to be open.
    Mode().GetStageData().StageIdx = kOpenStage;
    OpenMachines(1, 1);
    // A returning player on an open stage: the root's Init draws the first list.
    Restart(0);
    ASSERT_EQ(User().HelperData.InviteHelper, kListReady);
  }

  int FirstOffered() { return User().HelperData.InviteList.front().Index; }
  int State() { return User().HelperData.InviteHelper; }
  // Seconds left of the stay or of the cooldown. It is brought up to date by a tick, so the tests
  // tick once after a restart before reading it.
  int Left() { return Helpers().ResetTimeProperty.Value(); }
};

TEST_F(HelperSystemTest, TheFirstListIsDrawnByTierWithTheHighestTierFirst) {
  const auto& list = User().HelperData.InviteList;
  const auto* helpers = Tables().GetTable<Varnholt::Helper>();
  // The shipped draw: tier 3 0..1, tier 2 1..2, tier 1 2..3 helpers.
  ASSERT_GE(list.size(), 3u);
  ASSERT_LE(list.size(), 6u);
  // One above the top tier, so the first entry passes whichever tier it has.
  int previousTier = 4;
  std::vector<int> seen;
  for (const HelperInfoData& entry : list) {
    const Varnholt::HelperData* row = helpers->GetData(entry.Index);
    ASSERT_NE(row, nullptr);
    EXPECT_LE(row->tier(), previousTier);
    previousTier = row->tier();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), entry.Index), 0);
    seen.push_back(entry.Index);
    ASSERT_EQ(entry.EquipCostumes.size(), 3u);
    EXPECT_EQ(entry.EquipCostumes[0]->CostumeIdx, row->costume_head());
    for (const auto& costume : entry.EquipCostumes) {
      EXPECT_GE(costume->CostumeGrade, 1);
      EXPECT_LE(costume->CostumeGrade, 10);
      EXPECT_GE(costume->CostumeLevel, 1);
    }
  }
  EXPECT_TRUE(Helpers().EnableInvite());
  EXPECT_NE(User().LastHelpedTime.Ticks(), 0);
}

// The second that brings the stay to 0 also starts the cooldown and stamps ResetTime. After 1799
// more seconds one is left, and the next draws a new list.
TEST_F(HelperSystemTest, AHelperStaysItsTimeThenCoolsDown) {
  ASSERT_TRUE(Helpers().CreateHelper(FirstOffered()));
  EXPECT_EQ(Left(), kStay);
  EXPECT_EQ(State(), FirstOffered());
  Tick();
  EXPECT_EQ(Left(), kStay - 1);
  Tick(kStay - 1);
  EXPECT_EQ(Left(), 0);
  EXPECT_EQ(State(), kCooling);
  EXPECT_EQ(User().HelperData.ResetTime, Now());
  EXPECT_FALSE(Helpers().EnableInvite());
  Tick(kCooldown - 1);
  EXPECT_EQ(Left(), 1);
  EXPECT_EQ(State(), kCooling);
  Tick();
  EXPECT_EQ(State(), kListReady);
  EXPECT_TRUE(Helpers().EnableInvite());
  EXPECT_FALSE(User().HelperData.InviteList.empty());
}

// The list holds at least three helpers, so a second one exists. Being on the list is not enough,
// as a choice is accepted only while a list is ready.
TEST_F(HelperSystemTest, ASecondChoiceIsRefused) {
  const auto& list = User().HelperData.InviteList;
  const int first = list[0].Index;
  const int second = list[1].Index;
  ASSERT_TRUE(Helpers().CreateHelper(first));
  EXPECT_FALSE(Helpers().CreateHelper(second));
  EXPECT_EQ(State(), first);
  // Nor during the cooldown.
  Tick(kStay);
  ASSERT_EQ(State(), kCooling);
  EXPECT_FALSE(Helpers().CreateHelper(second));
  EXPECT_EQ(State(), kCooling);
}

TEST_F(HelperSystemTest, AHelperNotOnTheListIsRefused) {
  EXPECT_FALSE(Helpers().CreateHelper(9999));
  EXPECT_EQ(State(), kListReady);
}

TEST_F(HelperSystemTest, TheCycleCarriesOnAcrossRestarts) {
  struct Case {
    const char* name;
    int offline;        // seconds away after 100 s of stay
    int state;          // after the restart
    int leftAfterTick;  // ResetTimeProperty after one more second
  };
  // A state of 0 stands for the chosen helper, whose index is known only at run time. With the 100
  // seconds before and the tick after, 200 away makes 301, leaving 299 of the stay. 700 away makes
  // 801, which is 201 into the cooldown and leaves 1599. The last case has no time left to
  // compare.
  const std::vector<Case> cases = {
      {"restart during the stay keeps its end", 200, 0, kStay - 301},
      {"restart in the cooldown counts it from the stay's end", 700, kCooling,
       kCooldown - (801 - kStay)},
      {"restart after the whole cycle has a list ready", kStay + kCooldown, kListReady, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart(kStay + kCooldown + 10);  // any earlier cycle is over: a list is ready
    Tick();
    ASSERT_EQ(State(), kListReady);
    const int helper = FirstOffered();
    ASSERT_TRUE(Helpers().CreateHelper(helper));
    Tick(100);
    Restart(c.offline);
    EXPECT_EQ(State(), c.state == 0 ? helper : c.state);
    Tick();
    if (c.state != kListReady) {
      EXPECT_EQ(Left(), c.leftAfterTick);
    } else {
      EXPECT_TRUE(Helpers().EnableInvite());
    }
  }
}

// Time counts from the latest moment seen. After 50 seconds the clock goes back 500 and 3 pass, so
// 550 stay left until 497 more have caught up. Another 549 then leave 1.
TEST_F(HelperSystemTest, AClockSetBackNeitherLengthensTheStayNorEndsTheCooldownEarly) {
  ASSERT_TRUE(Helpers().CreateHelper(FirstOffered()));
  Tick(50);
  SetBack(500);
  Tick(3);
  EXPECT_EQ(Left(), kStay - 50);
  // The stay goes on once the clock is past the latest moment seen again.
  Tick(497 + kStay - 51);
  EXPECT_EQ(Left(), 1);
  Tick();
  ASSERT_EQ(State(), kCooling);
  Tick();
  const int cooling = Left();
  EXPECT_EQ(cooling, kCooldown - 1);
  // Going back further than the whole cooldown must freeze the remaining time, neither adding to
  // it nor ending it.
  SetBack(kCooldown * 2);
  Tick(5);
  EXPECT_EQ(State(), kCooling);
  EXPECT_EQ(Left(), cooling);
}

TEST_F(HelperSystemTest, AClockSetBackAcrossARestartKeepsTheStayWithinItsLength) {
  ASSERT_TRUE(Helpers().CreateHelper(FirstOffered()));
  Tick(50);
  // A negative time away starts the game with its clock behind the saved one. The 50 seconds
  // already used still count, so 550 are left.
  Restart(-100000);
  EXPECT_EQ(State(), FirstOffered());
  Tick();
  EXPECT_EQ(Left(), kStay - 50);
}

TEST_F(HelperSystemTest, TheInvitedHelpersCostumesAreBuffsForItsStay) {
  // Tier-2 and tier-3 helpers wear grade 3 and more, so their specials count.
  const auto& list = User().HelperData.InviteList;
  const auto strong = std::find_if(list.begin(), list.end(), [](const HelperInfoData& entry) {
    return entry.EquipCostumes[0]->CostumeGrade >= 3;
  });
  // The draw has at least one tier-2 helper, so a match is expected on any list.
  ASSERT_NE(strong, list.end());
  const auto helperBuffs = [this] {
    return std::count_if(
        Buffs().BuffList().begin(), Buffs().BuffList().end(),
        [](const BuffSystem::BuffPtr& b) { return b->BuffIdx == BuffSystem::Helper; });
  };
  EXPECT_EQ(helperBuffs(), 0);
  ASSERT_TRUE(Helpers().CreateHelper(strong->Index));
  EXPECT_GT(helperBuffs(), 0);
  // The buffs must go in the same tick that ends the stay, not when the cooldown is over.
  Tick(kStay);
  EXPECT_EQ(helperBuffs(), 0);
}

TEST_F(HelperSystemTest, HelperGradesFollowThePlayersButStayBelowTheTop) {
  Wear(101, 11, 1);  // hair at the top grade
  Restart(kStay + kCooldown + 10);
  // Puts the cycle at the exact end of a cooldown, so the next tick draws a new list with the worn
  // hair already in place.
  User().HelperData.InviteHelper = kCooling;
  User().HelperData.ResetTime = Now().AddSeconds(-kCooldown);
  Tick();
  ASSERT_EQ(State(), kListReady);
  for (const HelperInfoData& entry : User().HelperData.InviteList) {
    // One below the player's 11, for helpers of whichever tier. Just the first costume is checked
    // because only hair is worn.
    EXPECT_EQ(entry.EquipCostumes[0]->CostumeGrade, 10);
  }
}

}  // namespace
