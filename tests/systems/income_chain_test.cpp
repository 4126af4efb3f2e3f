/*
 * Takes one dish through the income rules, from its cooked value to the price, the tip and the
 * money added, and compares each step with fixed numbers. A table of cases changes a freshly
 * restarted game through costumes, a helper, boosts, buffs and abilities, and one parameterised
 * test runs them. The dish value feeds both the price and the tip, so a boost on the price leaves
 * the tip alone. Two more tests cover the smallest tip and offline income.
 */
#include <functional>
#include <string>
#include <vector>

#include "core/project_utility_rewards.h"
#include "economy_fixture.h"
#include "masterdata/define.h"
#include "masterdata/shop_tables.h"
#include "systems/income_rules.h"

namespace {

using economy_testing::EconomyTest;

// The shipped hair costume 101: base bonus by grade and level, 202 +5 %, 203 3 % critical,
// 305 3 % direct make, and code 101 at grade 11.
constexpr int kHair101 = 101;
// Grade 5 level 1 gives a base bonus of 25 % (exact in single precision).
constexpr int kGrade5 = 5;
constexpr float kProductionTime = 2.0f;  // trunc(100 / (2 + 10)) = 8 percent of the value tips

class IncomeChainTest : public EconomyTest {
 public:
  void SetUp() override {
    EconomyTest::SetUp();
    // A returning player: the root rebuilds the buff store and the derived tables itself.
    OpenMachines(1, 1);
    Restart(0);
  }

  // Records the product as owned without going through the store, then has the boost system update
  // its multiplier before its boost value.
  void BuyDoubleRevenue() {
    User().BuyInappIds.push_back("plumet_permanent_revenuex2");
    Boost().UpdateMultiRevenue();
    Boost().UpdateBoostValue();
  }

  // Replaces the invite list with a single helper: the entry's index and the value set on the
  // property are both 1, and the list is filled before the property is set.
  void InviteHelperWearing(int costumeRow, int grade) {
    HelperInfoData entry;
    entry.Index = 1;
    entry.EquipCostumes.push_back(std::make_shared<CostumeData>(0, costumeRow, grade, 1));
    User().HelperData.InviteList = {entry};
    User().HelperData.InviteHelperProperty.Set(1);
  }

  int Define(const char* key) {
    return Tables().GetTable<Varnholt::Define>()->GetData(key)->value();
  }
};

struct ChainCase {
  std::string name;
  std::function<void(IncomeChainTest&)> setup;
  bool critical = false;
  bool tipCritical = false;
  int criticalRatio = 0;  // the own cat's whole-percent chance
  // For a base value of 1000: what cooking yields, then the price after boosts, then the tip,
  // which is worked out from the dish value and not from the price.
  long dish = 0;
  long price = 0;
  long tip = 0;
};

const std::vector<ChainCase>& ChainCases() {
  static const std::vector<ChainCase> cases = {
      {"no modifier", [](IncomeChainTest&) {}, false, false, 0, 1000, 1000, 80},
      {"costume base 25 %", [](IncomeChainTest& t) { t.Wear(kHair101, kGrade5, 1); }, false, false,
       3, 1250, 1250, 100},
      {"critical dish doubles the value, the tip follows the value",
       [](IncomeChainTest& t) { t.Wear(kHair101, kGrade5, 1); }, true, false, 3, 2500, 2500, 200},
      {"helper costume: its 203 counts for every cat, no base bonus",
       [](IncomeChainTest& t) { t.InviteHelperWearing(kHair101, kGrade5); }, false, false, 3, 1000,
       1000, 80},
      {"tokens 200 % and 300 % give x6",
       [](IncomeChainTest& t) {
         // Tokens multiply each other: 2 x 3 = 6, so 1000 sells for 6000, while the tip stays at 8
         // percent of 1000.
         t.Boost().AddTookenEndTime(1);
         t.Boost().AddTookenEndTime(2);
       },
       false, false, 0, 1000, 6000, 80},
      {"a 150 % token gives x1.5",
       [](IncomeChainTest& t) {
         t.Row<Varnholt::ShopBoost>(1).boost_multiple(150);
         t.Boost().AddTookenEndTime(1);
       },
       false, false, 0, 1000, 1500, 80},
      {"ad boost 200 + BoosterValue 10 is 2.1, truncated in single precision to 209",
       [](IncomeChainTest& t) {
         t.OwnAbility(AbilitySystem::AbilityType::BoosterValue, 1);
         t.Boost().AddEndTime();
       },
       false, false, 0, 1000, 2090, 80},
      {"ad boost 200 + BoosterValue 20",
       [](IncomeChainTest& t) {
         t.OwnAbility(AbilitySystem::AbilityType::BoosterValue, 2);
         t.Boost().AddEndTime();
       },
       false, false, 0, 1000, 2200, 80},
      {"double revenue doubles the ad boost",
       [](IncomeChainTest& t) {
         t.OwnAbility(AbilitySystem::AbilityType::BoosterValue, 2);
         // The doubling covers the ability's share too: (200 + 20) x 2 = 440 percent, so 4400.
         t.BuyDoubleRevenue();
         t.Boost().AddEndTime();
       },
       false, false, 0, 1000, 4400, 80},
      {"customer price 10.5 % on x2 takes 210 %, not 210.5 %",
       [](IncomeChainTest& t) {
         t.BuyDoubleRevenue();
         // The buff adds to the boost instead of multiplying it: 200 + 10.5 = 210.5, cut to 210,
         // where 2 x 1.105 would give 2210.
         t.Buffs().AddBuff(BuffSystem::BuffType::CostomerPrice, BuffSystem::Costume, 10.5f,
                           BuffSystem::BuffTarget::SlotGroupAll, 99, 0);
       },
       false, false, 0, 1000, 2100, 80},
      {"tip-value ability 110 %",
       [](IncomeChainTest& t) { t.OwnAbility(AbilitySystem::AbilityType::TipValue, 1); }, false,
       false, 0, 1000, 1000, 88},
      {"critical tip times costume_ability204_value", [](IncomeChainTest&) {}, false, true, 0, 1000,
       1000, 240},
  };
  return cases;
}

// IncomeChainTest already derives from the test base class, so the parameter comes from
// WithParamInterface; TestWithParam would bring in that base a second time.
class IncomeChainTableTest : public IncomeChainTest,
                             public ::testing::WithParamInterface<std::size_t> {};

TEST_P(IncomeChainTableTest, OneDishFromCookToTipThroughTheSystems) {
  const ChainCase& c = ChainCases()[GetParam()];
  SCOPED_TRACE(c.name);
  c.setup(*this);
  // Whether the dish is critical is passed in, not rolled, so the result is fixed: 1000 x 1.25 =
  // 1250 with the costume, and 2500 when critical.
  const engine::BigInteger dish = IncomeRules::DishValue(
      Buffs(), engine::BigInteger(1000), c.critical, Define("costume_ability403_value"));
  EXPECT_EQ(dish, engine::BigInteger(c.dish));
  EXPECT_EQ(IncomeRules::CriticalRatio(Buffs(), true, false), c.criticalRatio);
  const engine::BigInteger price = IncomeRules::SalePrice(Buffs(), dish);
  EXPECT_EQ(price, engine::BigInteger(c.price));
  EXPECT_EQ(IncomeRules::Tip(Abilities(), dish, kProductionTime, c.tipCritical,
                             Define("costume_ability204_value")),
            engine::BigInteger(c.tip));
  // What the serving pays goes into the mode's money unchanged.
  const engine::BigInteger before = Mode().Money().Value();
  ASSERT_TRUE(User().SetReward(1, 1, price, true));
  EXPECT_EQ(Mode().Money().Value() - before, price);
}

INSTANTIATE_TEST_SUITE_P(Chain, IncomeChainTableTest,
                         ::testing::Range<std::size_t>(0, ChainCases().size()));

// 8 percent of 3 is 0.24, which would truncate to 0; the tip is raised to 1.
TEST_F(IncomeChainTest, TheSmallestTipIsOne) {
  EXPECT_EQ(IncomeRules::Tip(Abilities(), engine::BigInteger(3), kProductionTime, false, 300),
            engine::BigInteger(1));
}

// The plain value is taken before the costume goes on. For the offline value the test checks the
// direction of the change, not its size.
TEST_F(IncomeChainTest, OfflineIncomeFollowsTheCostumeBase) {
  const engine::BigInteger plain = ProjectUtility::GetOfflineValue(3600);
  Wear(kHair101, kGrade5, 1);
  EXPECT_FLOAT_EQ(Buffs().GetValueForAllStaff(), 1.25f);
  EXPECT_GT(ProjectUtility::GetOfflineValue(3600), plain);
}

}  // namespace
