/*
 * Checks the badges that tell the player something can be done, from opening a machine to
 * collecting the other mode's offline reward. Create builds the entries from the current player
 * data, and changes to money, costumes, items or buffs then switch them on and off. Where a test
 * alters machines directly it asks for an update or a rebuild itself, and time-based badges move
 * with Tick. Entries are looked up by category and target, and a rebuild replaces them.
 */
#include <memory>
#include <vector>

#include "core/project_utility_rewards.h"
#include "economy_fixture.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "playerdata/records/item_data.h"
#include "restaurant/flow/in_game_system.h"

namespace {

using economy_testing::EconomyTest;
using Category = GameNotificationSystem::NotificationCategory;

// Stage 1: machines 1 to 4 cost 0, 355, 1065 and 3196 to open; stage upgrades 1 and 2 cost 45
// and 64; the top machine level is 25.
constexpr int kTopLevel = 25;

// Machine 1 is open and machines 2 to 4 are closed when a test starts. Create comes last in SetUp
// so that the badges are built from this prepared stage.
class BadgeTest : public EconomyTest {
 public:
  void SetUp() override {
    EconomyTest::SetUp();
    OpenMachines(0, 1);
    (*Mode().GetStageData().SlotState.Find(1))->OpenSlot(1);
    Restart(0);
    Badges().Create();
  }
  // Categories without a target use -1. A missing entry fails the test but reads as off instead of
  // crashing, and the lookup is repeated on each call, so it still works after a rebuild.
  bool On(Category category, int target = -1) {
    GameNotificationSystem::NotificationData* entry = Badges().GetData(category, target, -1);
    EXPECT_NE(entry, nullptr);
    return entry != nullptr && entry->on.Value();
  }
  void SetMoney(long money) { Mode().Money().Set(engine::BigInteger(money)); }
  SlotData& Slot(int number) { return **Mode().GetStageData().SlotState.Find(number); }
};

// Before Create a lookup gives null for the whole range of categories, not an entry that is off,
// so callers have to expect null.
TEST(BadgeModelTest, BeforeTheFirstBuildNothingIsThere) {
  const GameNotificationSystem model;
  for (int c = 0; c < GameNotificationSystem::kCategoryCount; ++c) {
    EXPECT_EQ(model.GetData(static_cast<Category>(c), -1, -1), nullptr);
  }
}

// Null comes back for a per-machine or per-item category asked without a target, for machine 9,
// which the stage does not have, and for a third argument of 0 where the entry is stored under -1.
TEST_F(BadgeTest, EntriesExistPerMachineAndItemAndAreReplacedByARebuild) {
  EXPECT_EQ(Badges().GetData(Category::SlotGroupOpen, -1, -1), nullptr);
  EXPECT_EQ(Badges().GetData(Category::EnableSlotUpgrade, -1, -1), nullptr);
  EXPECT_EQ(Badges().GetData(Category::HaveItem, -1, -1), nullptr);
  EXPECT_EQ(Badges().GetData(Category::EnableSlotUpgrade, 9, -1), nullptr);
  EXPECT_EQ(Badges().GetData(Category::NextStageOpen, -1, 0), nullptr);
  auto* before = Badges().GetData(Category::EnableSlotUpgrade, 2, -1);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(Badges().GetData(Category::EnableSlotUpgrade, 2, -1), before);
  EXPECT_NE(Badges().GetData(Category::HaveItem, 1, -1), nullptr);
  Badges().Create();
  // The old pointer is compared but not read, because the rebuild has replaced its entry.
  EXPECT_NE(Badges().GetData(Category::EnableSlotUpgrade, 2, -1), before);
}

// Having exactly the price is enough: 355 lights machine 2 and 354 does not.
TEST_F(BadgeTest, MachineOpeningFollowsTheMoney) {
  SetMoney(355);
  EXPECT_TRUE(On(Category::SlotGroupOpen, 2));
  EXPECT_FALSE(On(Category::SlotGroupOpen, 3));
  SetMoney(354);
  EXPECT_FALSE(On(Category::SlotGroupOpen, 2));
  SetMoney(1065);
  EXPECT_TRUE(On(Category::SlotGroupOpen, 3));
  // Every machine open: all off, and money no longer touches them.
  for (int number = 2; number <= 4; ++number) {
    Slot(number).OpenSlot(1);
  }
  // The slots were opened directly, so the update is requested by hand. Afterwards 100000 would
  // cover even machine 4's 3196, yet an open machine has nothing left to open.
  Badges().UpdateNotification(Category::SlotGroupOpen);
  EXPECT_FALSE(On(Category::SlotGroupOpen, 3));
  SetMoney(100000);
  EXPECT_FALSE(On(Category::SlotGroupOpen, 4));
}

TEST_F(BadgeTest, MachineLevelsFollowTheMoneyUpToTheTopLevel) {
  const auto* machines = Tables().GetTable<Varnholt::StageMachine>();
  // The price comes from the shipped table. The exact amount lights the badge, and one less turns
  // it off.
  const engine::BigInteger price =
      Varnholt::StageMachineExtention::GetUpgradeData(*machines, 1, 1)->UpgradePrice;
  Mode().Money().Set(price);
  EXPECT_TRUE(On(Category::EnableSlotUpgrade, 1));
  Mode().Money().Set(price - 1);
  EXPECT_FALSE(On(Category::EnableSlotUpgrade, 1));
  Slot(1).IncreaseLevel(kTopLevel);
  // Far more than an upgrade costs, so the top level alone is what keeps the badge off.
  SetMoney(1000000000);
  EXPECT_FALSE(On(Category::EnableSlotUpgrade, 1));
}

TEST_F(BadgeTest, NextStageWhenEveryMachineIsAtTheTop) {
  EXPECT_FALSE(On(Category::NextStageOpen));
  for (auto& [number, slot] : Mode().GetStageData().SlotState) {
    slot->IncreaseLevel(kTopLevel);
  }
  Badges().UpdateNotification(Category::NextStageOpen);
  EXPECT_TRUE(On(Category::NextStageOpen));
  // With no machines left, none is below the top, so the badge is on for an empty stage.
  Mode().GetStageData().SlotState.Clear();
  Badges().Create();
  EXPECT_TRUE(On(Category::NextStageOpen));
}

TEST_F(BadgeTest, StageUpgradesFollowMoneyPurchasesAndThePriceBuff) {
  // 45 is the price of the cheapest upgrade, so 44 buys nothing.
  SetMoney(45);
  EXPECT_TRUE(On(Category::EnableStageUpgrade));
  SetMoney(44);
  EXPECT_FALSE(On(Category::EnableStageUpgrade));
  // Bought rows never count: with every row but the second bought, 63 is short of 64.
  const auto* upgrades = Tables().GetTable<Varnholt::StageUpgrade>();
  SetMoney(63);
  // Purchases are recorded by the row's order. Leaving out order 2 makes its price of 64 the one
  // that counts.
  for (const auto& row : upgrades->DataList()) {
    if (row.stage() == 1 && row.order() != 2) {
      Mode().UpdatedData().Add(row.order());
    }
  }
  EXPECT_FALSE(On(Category::EnableStageUpgrade));
  // A 10 % price buff takes the price to 58.
  Buffs().AddBuff(BuffSystem::BuffType::StageUpgradePrice, BuffSystem::Costume, 10.0f,
                  BuffSystem::BuffTarget::None, 1, 0);
  // 64 less 10 % is 57.6, taken as 58, which 63 covers. The money has not changed, so the buff
  // itself must refresh the badge.
  EXPECT_TRUE(On(Category::EnableStageUpgrade));
  // The last open row is now bought, and with nothing left to buy the money no longer matters.
  Mode().UpdatedData().Add(2);
  EXPECT_FALSE(On(Category::EnableStageUpgrade));
}

TEST_F(BadgeTest, TheBoostBadgeShowsWhileNoBoostRuns) {
  EXPECT_TRUE(On(Category::BoostEnabled));
  Boost().AddEndTime();
  EXPECT_FALSE(On(Category::BoostEnabled));
  // One second more than the boost has left, so that it has surely run out.
  Tick(Boost().RemainBoostTime.Value() + 1);
  EXPECT_TRUE(On(Category::BoostEnabled));
}

// The badge is compared with ProjectUtility::isEnableMerge after each costume added or removed, so
// the test does not fix how many copies a merge needs, just that three of grade 3 are enough.
TEST_F(BadgeTest, TheMergeBadgeFollowsTheOwnedCostumes) {
  EXPECT_FALSE(On(Category::EnableCostumeMerge));
  std::vector<std::shared_ptr<CostumeData>> added;
  for (int i = 0; i < 3; ++i) {
    added.push_back(std::make_shared<CostumeData>(0, 101, 3, 1));
    User().AddCostume(added.back());
    EXPECT_EQ(On(Category::EnableCostumeMerge), ProjectUtility::isEnableMerge(3, 101));
  }
  EXPECT_TRUE(On(Category::EnableCostumeMerge));
  while (!added.empty()) {
    User().CostumeData.Remove(added.back());
    added.pop_back();
    // Once the last copy is gone the badge must be off whatever the rule function answers.
    EXPECT_EQ(On(Category::EnableCostumeMerge),
              !added.empty() && ProjectUtility::isEnableMerge(3, 101));
  }
}

// No costume is added or removed by the grade-up, so the badge has to follow a change inside an
// owned costume. The two answers must differ, or the test would pass without a recompute.
TEST_F(BadgeTest, AGradeUpRecomputesTheMergeBadge) {
  auto costume = std::make_shared<CostumeData>(0, 101, 2, 1);
  User().AddCostume(costume);
  User().AddCostume(std::make_shared<CostumeData>(0, 101, 3, 1));
  User().AddCostume(std::make_shared<CostumeData>(0, 101, 3, 1));
  const bool before = On(Category::EnableCostumeMerge);
  costume->GradeUp();  // now three of grade 3
  const bool after = ProjectUtility::isEnableMerge(3, 101);
  EXPECT_NE(before, after);
  EXPECT_EQ(On(Category::EnableCostumeMerge), after);
}

// Grade counts before level: a grade 2 hair at level 9 does not beat grade 3 at level 5, while
// level 6 beats level 5 within a grade. For a body part with nothing worn, owning a piece is
// enough, even a grade 1 hand.
TEST_F(BadgeTest, BetterCostumeCases) {
  struct Owned {
    int row;
    int grade;
    int level;
    bool worn;
  };
  struct Case {
    const char* name;
    std::vector<Owned> costumes;
    bool on;
  };
  // Rows: 101 and 103 hair, 112 body, 123 hand.
  const std::vector<Case> cases = {
      {"a better hair of the same grade", {{101, 3, 5, true}, {103, 3, 6, false}}, true},
      {"a worse hair and nothing for the free parts",
       {{101, 3, 5, true}, {103, 3, 4, false}},
       false},
      {"three worn, none bettered",
       {{101, 3, 5, true}, {112, 3, 5, true}, {123, 3, 5, true}, {103, 2, 9, false}},
       false},
      {"hair and body worn, a hand owned",
       {{101, 3, 5, true}, {112, 3, 5, true}, {123, 1, 1, false}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taking off the first costume until none is left works while the list shrinks. It comes
    // before the clear, so no worn costume outlives its owned entry.
    while (!User().EquipCostumes.Empty()) {
      User().UnEquipCostume(User().EquipCostumes[0]);
    }
    User().CostumeData.Clear();
    Badges().Create();
    for (const Owned& o : c.costumes) {
      auto costume = std::make_shared<CostumeData>(0, o.row, o.grade, o.level);
      User().AddCostume(costume);
      if (o.worn) {
        User().EquipCostume(costume->Idx);
      }
    }
    EXPECT_EQ(On(Category::BetterCostume), c.on);
  }
}

TEST_F(BadgeTest, KeyItemsLightWhileHeld) {
  EXPECT_FALSE(On(Category::HaveItem, 1));
  ASSERT_TRUE(User().SetReward(2, 1, engine::BigInteger(2), false));
  EXPECT_TRUE(On(Category::HaveItem, 1));
  EXPECT_FALSE(On(Category::HaveItem, 2));
  // Taking the same 2 away brings the count to 0, and the badge goes off with it.
  ASSERT_TRUE(User().SetReward(2, 1, engine::BigInteger(-2), false));
  EXPECT_FALSE(On(Category::HaveItem, 1));
  ASSERT_TRUE(User().SetReward(2, 2, engine::BigInteger(1), false));
  Badges().Create();
  EXPECT_TRUE(On(Category::HaveItem, 2));
  // The key just added is the last entry. Removing the whole entry must turn the badge off just as
  // a count of 0 does.
  User().ItemData.RemoveAt(User().ItemData.Count() - 1);
  EXPECT_FALSE(On(Category::HaveItem, 2));
}

TEST_F(BadgeTest, TheOtherModesOfflineBadge) {
  // Main play with no event to enter: off.
  EXPECT_FALSE(On(Category::OppositeGameTypeOfflineBoost));
  // In event play the main game's last login counts.
  const int maxTime =
      Tables().GetTable<Varnholt::Define>()->GetData("offline_reward_max_time")->value();
  Root().InGameSystem().ChangeInGameMode(GameType::Event, false, {});
  // The switch takes several frames. The limit of 120 keeps a switch that never finishes from
  // hanging the test, and the assertion below then reports it.
  for (int frame = 0; frame < 120 && Root().CurGameType != GameType::Event; ++frame) {
    boot.Frame();
  }
  ASSERT_EQ(Root().CurGameType, GameType::Event);
  // A default last login means there was none, so it must not be taken for an enormous time away.
  User().mainData->SetLastLoginTime(engine::DateTime());
  Badges().Create();
  EXPECT_FALSE(On(Category::OppositeGameTypeOfflineBoost));
  // Five seconds short of the maximum: four ticks still leave one second missing, and the fifth
  // reaches the maximum and lights the badge.
  User().mainData->SetLastLoginTime(Now().AddSeconds(-(maxTime - 5)));
  Badges().Create();
  EXPECT_FALSE(On(Category::OppositeGameTypeOfflineBoost));
  Tick(4);
  EXPECT_FALSE(On(Category::OppositeGameTypeOfflineBoost));
  Tick();
  EXPECT_TRUE(On(Category::OppositeGameTypeOfflineBoost));
}

}  // namespace
