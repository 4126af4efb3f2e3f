/*
 * Checks the timed cycle of a main food pick: it runs for its time, cools down, and can then be
 * picked again. SelectFood holds the picked number while a pick runs, -1 during the cooldown and
 * -2 when a new pick is possible, and ResetTimeProperty holds the seconds left. The tests move the
 * clock by ticks, restarts and a set-back, and also change the stage, the play mode and the
 * upgrades that decide whether the feature is open.
 */
#include "economy_fixture.h"
#include "playerdata/records/main_food_data.h"
#include "restaurant/flow/in_game_system.h"
#include "systems/event_system.h"

namespace {

using economy_testing::EconomyTest;

// Shipped tuning: a pick lasts 300 s, then 900 s of cooldown. The feature is open past stage 2
// and opens on stage 2 with its sixth stage upgrade.
constexpr int kActive = 300;
constexpr int kCooldown = 900;
constexpr int kOpenStage = 3;
constexpr int kOpeningStage = 2;
constexpr int kOpeningOrder = 6;

class MainFoodTest : public EconomyTest {
 public:
  void SetUp() override {
    EconomyTest::SetUp();
    // The stage is set before Create, so that the feature is open and a pick is possible when a
    // test begins.
    Mode().GetStageData().StageIdx = kOpenStage;
    OpenMachines(1, 1);
    Restart(0);
    MainFood().Create();
    ASSERT_TRUE(MainFood().EnableSelectMainFood());
  }
  MainFoodData& Food() { return Mode().GetMainFoodData(); }
  int Left() { return MainFood().ResetTimeProperty.Value(); }
};

TEST_F(MainFoodTest, APickRunsItsTimeThenCoolsDown) {
  MainFood().SelectMainFood(1);
  EXPECT_FALSE(MainFood().EnableSelectMainFood());
  Tick();
  EXPECT_EQ(Left(), kActive - 1);
  // One tick has gone by already, so 299 more end the pick at 300. The cooldown is counted the
  // same way: 899 ticks are not enough, the 900th is.
  Tick(kActive - 1);
  EXPECT_EQ(Left(), 0);
  EXPECT_EQ(Food().SelectFood, -1);
  EXPECT_EQ(Food().ResetTime, Now());
  Tick(kCooldown - 1);
  EXPECT_FALSE(MainFood().EnableSelectMainFood());
  Tick();
  EXPECT_EQ(Food().SelectFood, -2);
  EXPECT_TRUE(MainFood().EnableSelectMainFood());
}

TEST_F(MainFoodTest, StoppingEarlyStartsTheFullCooldown) {
  MainFood().SelectMainFood(1);
  Tick(10);
  MainFood().EndMainFood();
  Tick();
  // The 290 unused seconds do not change the cooldown: one tick after the stop, 899 are left.
  EXPECT_EQ(Left(), kCooldown - 1);
}

TEST_F(MainFoodTest, ARestartCatchesUpThePick) {
  struct Case {
    const char* name;
    int offline;  // after 100 s of the pick
    int select;
    int leftAfterTick;
  };
  // With the 100 s already played, 100 offline and one tick make 201, leaving 99 of 300. 300
  // offline ends 100 s into the cooldown, leaving 799 after the tick. 1200 offline passes the
  // whole 1200 s cycle.
  for (const Case c : {Case{"still active", 100, 1, kActive - 201},
                       Case{"cooldown counts from the pick's end", 300, -1, kCooldown - 101},
                       Case{"whole cycle over: selectable", kActive + kCooldown, -2, 0}}) {
    SCOPED_TRACE(c.name);
    Restart(0);
    MainFood().Create();
    MainFood().SelectMainFood(1);
    Tick(100);
    Restart(c.offline);
    EXPECT_EQ(Food().SelectFood, c.select);
    if (c.select == -2) {
      EXPECT_TRUE(MainFood().EnableSelectMainFood());
      continue;
    }
    Tick();
    EXPECT_EQ(Left(), c.leftAfterTick);
  }
}

TEST_F(MainFoodTest, AClockSetBackNeitherLengthensNorShortensThePick) {
  MainFood().SelectMainFood(1);
  Tick(20);
  SetBack(10000);
  Tick(2);
  // The 20 ticks before the set-back left 280, and the two after it must not change that.
  EXPECT_EQ(Left(), kActive - 20);
  EXPECT_EQ(Food().SelectFood, 1);
  Restart(-100000);
  Tick();
  EXPECT_EQ(Food().SelectFood, 1);
  EXPECT_LE(Left(), kActive);
}

TEST_F(MainFoodTest, APlayModeChangeEvaluatesTheOpeningForTheNewMode) {
  // The event's stage is below the opening stage: the feature is closed there. The event is
  // the one already entered, so the switch keeps that stage.
  User().eventData->GetStageData().StageIdx = 1;
  User().userEventData.EventIdx = Root().EventSystem().CurOpenedEventIdx.Value();
  Root().InGameSystem().ChangeInGameMode(GameType::Event, false, {});
  // The switch takes some frames. The limit turns one that never ends into a failed assertion
  // instead of a hang.
  for (int frame = 0; frame < 120 && User().CurMode != User().eventData.get(); ++frame) {
    boot.Frame();
  }
  ASSERT_EQ(User().CurMode, User().eventData.get());
  EXPECT_FALSE(MainFood().EnableSelectMainFood());
  EXPECT_FALSE(MainFood().IsOpened());
  Root().InGameSystem().ChangeInGameMode(GameType::Main, false, {});
  for (int frame = 0; frame < 120 && User().CurMode != User().mainData.get(); ++frame) {
    boot.Frame();
  }
  EXPECT_TRUE(MainFood().EnableSelectMainFood());
}

TEST_F(MainFoodTest, TheOpeningUpgradeOpensTheFeature) {
  struct Case {
    const char* name;
    int copies;
    bool selectableAtOnce;
  };
  for (const Case c : {Case{"a machine has copies", 1, true}, Case{"no machine yet", 0, false}}) {
    SCOPED_TRACE(c.name);
    Mode().GetStageData().StageIdx = kOpeningStage;
    // Drops the upgrades the previous case added, which would otherwise have the feature open too
    // early.
    Mode().UpdatedData().Clear();
    OpenMachines(c.copies, 1);
    MainFood().Create();
    EXPECT_FALSE(MainFood().EnableSelectMainFood());
    Mode().UpdatedData().Add(kOpeningOrder - 1);
    EXPECT_FALSE(MainFood().IsOpened());
    Mode().UpdatedData().Add(kOpeningOrder);
    EXPECT_TRUE(MainFood().IsOpened());
    EXPECT_EQ(MainFood().EnableSelectMainFood(), c.selectableAtOnce);
    if (!c.selectableAtOnce) {
      // A cooldown runs, and runs again while no machine has copies.
      Tick(kCooldown);
      EXPECT_FALSE(MainFood().EnableSelectMainFood());
      OpenMachines(1, 1);
      Tick(kCooldown);
      EXPECT_TRUE(MainFood().EnableSelectMainFood());
    }
  }
}

}  // namespace
