/*
 * Checks what the buff store holds as costumes are worn, levelled and taken off, and how its
 * readers combine the stored values. Wear puts a costume into the player data and equips it; the
 * store then holds its base bonus and the specials its grade has unlocked, tagged with the
 * costume's owned id. The tests look at the list itself or at the GetValue readers, where
 * multipliers start from 1 and plain bonuses from 0. Timed buffs run out through the root's tick.
 */
#include <algorithm>
#include <vector>

#include "economy_fixture.h"
#include "masterdata/derived/costume_upgrade_extention.h"

namespace {

using economy_testing::EconomyTest;
using Type = BuffSystem::BuffType;
using Target = BuffSystem::BuffTarget;

// Hair costume 101: specials 202 (5), 203 (3), 305 (3), and code 101 at grade 11.
constexpr int kHair101 = 101;

class BuffSystemTest : public EconomyTest {
 public:
  void SetUp() override {
    EconomyTest::SetUp();
    OpenMachines(1, 1);
    // The restart saves the machines just opened and boots again, so the systems start from data
    // that already contains them.
    Restart(0);
  }
  long BuffsOf(int costumeIdx) {
    return std::count_if(Buffs().BuffList().begin(), Buffs().BuffList().end(),
                         [costumeIdx](const BuffSystem::BuffPtr& b) {
                           // Both parts are needed: the id is the owned one that Wear returns, and
                           // a buff from another source could carry the same number.
                           return b->BuffIdx == BuffSystem::Costume && b->TargetIdx == costumeIdx;
                         });
  }
  // The table holds percent, and the cast before the division keeps the fraction. The lookup
  // result is used directly, so grade and level must exist in the table.
  float Base(int grade, int level) {
    return static_cast<float>(Varnholt::CostumeUpgradeExtention::GetUpgradeData(
                                  *Tables().GetTable<Varnholt::CostumeUpgrade>(), grade, level)
                                  ->BuffValue) /
           100.0f;
  }
};

TEST(BuffStoreTest, AnEmptyStoreGivesTheNeutralValues) {
  const BuffSystem empty;
  EXPECT_FLOAT_EQ(empty.GetValueForTip(), 1.0f);
  EXPECT_FLOAT_EQ(empty.GetValue(Type::Boost, Target::SlotGroupAll, -1), 1.0f);
  EXPECT_FLOAT_EQ(empty.GetValueForAllStaff(), 1.0f);
  EXPECT_FLOAT_EQ(empty.GetValueForStaffProductionTime(Config::StaffType::Chef, true, false), 1.0f);
  EXPECT_FLOAT_EQ(empty.GetValueForStaffSpeed(Config::StaffType::Cashier, false, true), 0.0f);
  EXPECT_FLOAT_EQ(empty.GetValueForSlotUpgrade(), 0.0f);
  EXPECT_FLOAT_EQ(empty.GetValueForSlotIdx(3), 1.0f);
  // With no such buff stored the reader falls back to 1. A booted game gives 0 instead, because
  // there the entry exists with the value 0.
  EXPECT_FLOAT_EQ(empty.GetValue(Type::CustomerSpeed, Target::AllCostumer, -1), 1.0f);
}

TEST_F(BuffSystemTest, EachGradeStepAddsASpecialAbility) {
  struct Case {
    int grade;
    long buffs;
  };
  // One buff is the base bonus and the rest are specials: grade 2 has the base alone, grade 11 has
  // it plus all four codes.
  for (const Case c : {Case{2, 1}, Case{3, 2}, Case{6, 3}, Case{7, 4}, Case{11, 5}}) {
    SCOPED_TRACE(c.grade);
    const int idx = Wear(kHair101, c.grade, 1);
    EXPECT_EQ(BuffsOf(idx), c.buffs);
    User().UnEquipCostume(idx);
    EXPECT_EQ(BuffsOf(idx), 0);
  }
}

TEST_F(BuffSystemTest, TheTopGradeCodeCountsTheBaseBonusTwice) {
  Wear(kHair101, 11, 1);
  const float base = Base(11, 1);
  // The two equal bonuses are added, not multiplied: a base of 0.1 would give 1.2, not 1.21.
  EXPECT_FLOAT_EQ(Buffs().GetValueForAllStaff(), 1.0f + base + base);
  long onAllStaff = 0;
  for (const auto& buff : Buffs().BuffList()) {
    onAllStaff += buff->BuffType == Type::StaffObjectValue && buff->TargetType == Target::AllStaff;
  }
  EXPECT_EQ(onAllStaff, 2);
}

TEST_F(BuffSystemTest, SpecialAbilitiesAreStoredByType) {
  struct Case {
    Type type;
    float stored;
    Target target;
  };
  for (const Case c : {Case{Type::MyStaffProductSpeed, 0.2f, Target::MyStaff},
                       Case{Type::MyStaffDirectProduct, 20.0f, Target::MyStaff},
                       Case{Type::TipCritical, 20.0f, Target::None},
                       Case{Type::StageUpgradePrice, 0.2f, Target::None},
                       Case{Type::ChefMoveSpeed, 0.2f, Target::Chef}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Each call passes 20 and MyStaff, and the type decides what is kept: speeds and prices become
    // the fraction 0.2, chances stay 20, and the target may be replaced. A duration of 0 means the
    // buff has no end.
    Buffs().AddBuff(c.type, BuffSystem::Costume, 20.0f, Target::MyStaff, 77, 0);
    const auto& last = Buffs().BuffList()[Buffs().BuffList().Count() - 1];
    EXPECT_EQ(last->TargetType, c.target);
    EXPECT_FLOAT_EQ(last->Value, c.stored);
    EXPECT_TRUE(last->Infinity);
  }
}

TEST_F(BuffSystemTest, UnequippingRemovesOnlyThatCostumesBuffs) {
  const int hair = Wear(kHair101, 5, 1);
  const int body = Wear(112, 5, 1);
  User().UnEquipCostume(hair);
  EXPECT_EQ(BuffsOf(hair), 0);
  EXPECT_EQ(BuffsOf(body), 3);
  // The hair's buffs are gone, so this price buff comes from the body costume.
  EXPECT_TRUE(Buffs().HasBuff(Type::CostomerPrice, Target::SlotGroupAll));
}

TEST_F(BuffSystemTest, LevellingAnEquippedCostumeRefreshesItsBonus) {
  const int idx = Wear(kHair101, 5, 1);
  EXPECT_FLOAT_EQ(Buffs().GetValueForAllStaff(), 1.0f + Base(5, 1));
  for (const auto& owned : User().CostumeData) {
    if (owned->Idx == idx) {
      owned->LevelUp();
    }
  }
  EXPECT_FLOAT_EQ(Buffs().GetValueForAllStaff(), 1.0f + Base(5, 2));
  // The count stays at 3, so the levelled bonus replaces the old one instead of joining it.
  EXPECT_EQ(BuffsOf(idx), 3);
}

TEST_F(BuffSystemTest, AnAddedBuffKeepsItsValueAndOnlyMovesItsEnd) {
  Buffs().AddBuff(Type::TipCritical, 1, 10.0f, Target::None, 5, 0);
  const std::size_t count = Buffs().BuffList().Count();
  // Type, source, target and id are the same as before, so the existing entry is reused and the 99
  // is dropped.
  Buffs().AddBuff(Type::TipCritical, 1, 99.0f, Target::None, 5, 0);
  EXPECT_EQ(Buffs().BuffList().Count(), count);
  EXPECT_FLOAT_EQ(Buffs().GetCostumeValue(Type::TipCritical, Target::None), 10.0f);
}

TEST_F(BuffSystemTest, ATimedBuffEndsAfterItsTime) {
  Buffs().AddBuff(Type::TipCritical, 1, 10.0f, Target::None, 5, 3);
  // The end second still belongs to the buff: it is there after 3 s and gone after the fourth.
  Tick(3);
  EXPECT_TRUE(Buffs().HasBuff(Type::TipCritical, Target::None));
  Tick();
  EXPECT_FALSE(Buffs().HasBuff(Type::TipCritical, Target::None));
}

TEST_F(BuffSystemTest, TheCustomerSpeedAbilityIsAlwaysThere) {
  EXPECT_FLOAT_EQ(Buffs().GetValue(Type::CustomerSpeed, Target::AllCostumer, -1), 0.0f);
  OwnAbility(AbilitySystem::AbilityType::CustomerSpeed, 2);  // 105 + 5
  EXPECT_FLOAT_EQ(Buffs().GetValue(Type::CustomerSpeed, Target::AllCostumer, -1), 110.0f);
}

TEST_F(BuffSystemTest, TheOwnCatAndTheHelperReadTheirOwnSpecials) {
  Wear(102, 4, 1);  // 303 cashier move 10 %, 402 own-cat move 10 %
  // The own cat working as cashier gets both specials, 0.1 + 0.1. With that flag off the own-cat
  // part drops out and 0.1 is left.
  EXPECT_FLOAT_EQ(Buffs().GetValueForStaffSpeed(Config::StaffType::Cashier, true, false), 0.2f);
  EXPECT_FLOAT_EQ(Buffs().GetValueForStaffSpeed(Config::StaffType::Cashier, false, true), 0.1f);
  EXPECT_FLOAT_EQ(Buffs().GetValueForStaffSpeed(Config::StaffType::Chef, false, false), 0.0f);
}

}  // namespace
