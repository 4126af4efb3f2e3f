// The costume rules over small tables of their own: grades, the level curve, merge recipes and
// suitcase odds.

#include <gtest/gtest.h>

#include <array>
#include <map>

#include "masterdata/costume_tables.h"
#include "masterdata/derived/costume_upgrade_extention.h"
#include "masterdata/derived/suitcase_extention.h"
#include "masterdata/table_builder.h"
#include "masterdata/tables.h"
#include "playerdata/records/costume_data.h"
#include "ui/screens/collection/costume_system.h"

namespace {

using Varnholt::SuitcaseData;

// Checks the costume arithmetic without booting the game: grade looks, suitcase odds and
// guarantees, level costs and merge recipes. The suitcase tests build one row here, with
// weights[0] for grade 1 up to weights[10] for grade 11, and hand it straight to the rules. The
// curve and recipe tests share a small set of tables, filled and linked in SetUp before a rule
// reads them. Expected values are worked out by hand or by a plain count, apart from the code
// under test.
SuitcaseData Box(std::array<int, 11> weights, int fixedCount = 0, int fixedGrade = 0) {
  SuitcaseData box;
  box.idx(1);
  box.grade1_ratio(weights[0]);
  box.grade2_ratio(weights[1]);
  box.grade3_ratio(weights[2]);
  box.grade4_ratio(weights[3]);
  box.grade5_ratio(weights[4]);
  box.grade6_ratio(weights[5]);
  box.grade7_ratio(weights[6]);
  box.grade8_ratio(weights[7]);
  box.grade9_ratio(weights[8]);
  box.grade10_ratio(weights[9]);
  box.grade11_ratio(weights[10]);
  box.fixed_count(fixedCount);
  box.fixed_grade(fixedGrade);
  return box;
}

TEST(CostumeGrades, NamedGradeStarsFrameAndColourOfEveryGrade) {
  struct Case {
    int grade;
    const char* colour;
    int stars;
    int frame;
  };
  // Stars count the steps above the grade at which a colour starts, and the frame is one less than
  // the stars, with -1 for no frame. Grade 9 is two above grade 7, so it has 2 stars and frame 1.
  // Grade 0 lies outside the range and looks like grade 1.
  const Case cases[] = {
      {1, "CostumeBg_Common", 0, -1},    {2, "CostumeBg_UnCommon", 0, -1},
      {3, "CostumeBg_Rare", 0, -1},      {4, "CostumeBg_Epic", 0, -1},
      {5, "CostumeBg_Epic", 1, 0},       {6, "CostumeBg_Epic", 2, 1},
      {7, "CostumeBg_Legendary", 0, -1}, {8, "CostumeBg_Legendary", 1, 0},
      {9, "CostumeBg_Legendary", 2, 1},  {10, "CostumeBg_Legendary", 3, 2},
      {11, "CostumeBg_Mystic", 0, -1},   {0, "CostumeBg_Common", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grade);
    EXPECT_EQ(CostumeSystem::GradeColorKey(c.grade), c.colour);
    EXPECT_EQ(CostumeSystem::StarCount(c.grade), c.stars);
    EXPECT_EQ(CostumeSystem::FrameIndex(c.grade), c.frame);
  }
  EXPECT_FALSE(CostumeSystem::UsesRevolutionIcon(3));
  EXPECT_TRUE(CostumeSystem::UsesRevolutionIcon(4));
}

// Every r of [0, W) walked through the weights: each grade is picked exactly its weight's
// number of times, and the odds shown are those shares.
TEST(SuitcaseOdds, EveryDrawOfTheRangeLandsOnTheGradesByWeight) {
  // Weights not written out are zero, so the first table has shares for grades 1 to 3 only.
  const std::array<std::array<int, 11>, 4> tables = {{
      {70, 25, 5},
      {0, 3, 0, 2, 0, 0, 5},
      {1, 1, 1},
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9},
  }};
  for (const auto& weights : tables) {
    const SuitcaseData box = Box(weights);
    long long total = 0;
    for (int w : weights)
      total += w;
    std::map<int, int> picked;
    // Each r is tried once, so the result is an exact count and needs no random tolerance. For the
    // first table 100 draws must give 70, 25 and 5.
    for (long long r = 0; r < total; ++r) {
      ++picked[Varnholt::SuitcaseExtention::PickGrade(box, r)];
    }
    const auto odds = CostumeSystem::Odds(box);
    std::size_t row = 0;
    for (int grade = 1; grade <= 11; ++grade) {
      SCOPED_TRACE(grade);
      const int weight = weights[static_cast<std::size_t>(grade - 1)];
      // Indexing the map adds a missing grade with a count of 0, so a grade without weight is
      // checked as never picked.
      EXPECT_EQ(picked[grade], weight);
      if (weight > 0) {
        // Odds leaves out grades without weight and keeps the rest in rising order, so row moves
        // on only for a positive weight. The second table gives three rows: grade 2 at 30%, grade
        // 4 at 20% and grade 7 at 50%.
        ASSERT_LT(row, odds.size());
        EXPECT_EQ(odds[row].grade, grade);
        EXPECT_FLOAT_EQ(odds[row].percent, 100.0f * weight / static_cast<float>(total));
        ++row;
      }
    }
    // Catches rows left over after the last weighted grade.
    EXPECT_EQ(row, odds.size());
  }
  EXPECT_TRUE(CostumeSystem::Odds(Box({})).empty());
}

TEST(SuitcaseOdds, PercentTextShowsADecimalOnlyForAFraction) {
  EXPECT_EQ(CostumeSystem::PercentText(70.0f), "70%");
  EXPECT_EQ(CostumeSystem::PercentText(5.0f), "5%");
  EXPECT_EQ(CostumeSystem::PercentText(100.0f / 3.0f), "33.3%");
  EXPECT_EQ(CostumeSystem::PercentText(2.5f), "2.5%");
  // 150 of 1000 in float arithmetic lands a hair above 15: still a whole number to the player.
  EXPECT_EQ(CostumeSystem::PercentText(150.0f / 1000.0f * 100.0f), "15%");
}

TEST(SuitcaseGuarantee, EveryFixedCountthOpeningIsTheGuaranteedOne) {
  constexpr int kFixed = 10;
  const SuitcaseData box = Box({1}, kFixed, 4);
  // Over three rounds: the opening made after `openings` earlier ones is guaranteed exactly
  // when it is the 10th, 20th or 30th.
  for (int openings = 0; openings < 3 * kFixed; ++openings) {
    SCOPED_TRACE(openings);
    // After 9 openings 1 remains and the next one is guaranteed; after 10 the count is back at 10.
    // It never reaches 0 while a guarantee exists.
    const int remaining = CostumeSystem::GuaranteeRemaining(kFixed, openings);
    EXPECT_EQ(remaining, kFixed - openings % kFixed);
    const bool guaranteed = (openings + 1) % kFixed == 0;
    EXPECT_EQ(CostumeSystem::NextFixedGrade(box, openings), guaranteed ? 4 : -1);
  }
  // A fixed count of 0 means no guarantee, even with a fixed grade set, and must not be used as a
  // divisor.
  EXPECT_EQ(CostumeSystem::GuaranteeRemaining(0, 9), 0);
  EXPECT_EQ(CostumeSystem::NextFixedGrade(Box({1}, 0, 4), 9), -1);
}

TEST(AdSuitcase, TheStepCyclesThroughThree) {
  for (int openings = 0; openings < 9; ++openings) {
    EXPECT_EQ(CostumeSystem::AdStep(openings), openings % 3);
  }
}

// Tables with one upgrade row, for grade 2, and four merge rows, so that every other grade can
// stand for missing data.
class CostumeCurve : public ::testing::Test {
 protected:
  void SetUp() override {
    Varnholt::CostumeUpgradeData row;
    row.grade(2);
    row.max_level(6);
    row.value(10);
    row.value_add(5);
    row.upgrade_cost(10);
    row.upgrade_cost_add(5);
    Varnholt::testing::AddRows<Varnholt::CostumeUpgrade>(tables, {row});
    std::vector<Varnholt::CostumeMergeData> merges;
    // Each array holds step, ingredient type, ingredient grade and count. Steps 1 and 2 ask for
    // one and two ingredients, while 3 and 4 lie just outside what a recipe may ask for.
    for (const auto& [step, type, grade, count] :
         {std::array{1, 2, 1, 1}, std::array{2, 1, 2, 2}, std::array{3, 7, 3, 3},
          std::array{4, 2, 4, 0}}) {
      Varnholt::CostumeMergeData merge;
      merge.step(step);
      merge.ingredient_costume_type(type);
      merge.costume_type_grade(grade);
      merge.costume_count(count);
      merges.push_back(merge);
    }
    Varnholt::testing::AddRows<Varnholt::CostumeMerge>(tables, merges);
    // The order matters: rows first, then the lookups over them, then the level curve worked out
    // from the upgrade row. A rule that asks for a level's price or bonus relies on that last
    // step.
    ASSERT_TRUE(tables.BuildLookups().empty());
    ASSERT_EQ(Varnholt::CostumeUpgradeExtention::CalculateUpgradeTable(
                  *tables.GetTable<Varnholt::CostumeUpgrade>()),
              std::nullopt);
  }
  Varnholt::Tables tables;
};

TEST_F(CostumeCurve, TheGemsOfEveryLevelComeBack) {
  // Cost 10, then 15, 20, 25, 30: the gems paid to reach a level.
  const std::array<long long, 7> spent{0, 0, 10, 25, 45, 70, 100};
  for (int level = 1; level <= 6; ++level) {
    SCOPED_TRACE(level);
    // The index is the level itself and entry 0 is only filler. Level 3 has paid for two steps, 10
    // + 15 = 25.
    EXPECT_EQ(CostumeSystem::SpentOnLevels(tables, 2, level),
              spent[static_cast<std::size_t>(level)]);
  }
  EXPECT_EQ(CostumeSystem::LevelPrice(tables, 2, 1), 10);
  // The bonus starts at 10 and grows by 5 a level, so level 3 gives 10 + 2 * 5 = 20.
  EXPECT_EQ(CostumeSystem::BuffValue(tables, 2, 3), 20);
  EXPECT_EQ(CostumeSystem::MaxLevel(tables, 2), 6);
  // Outside the curve: no price, no bonus, nothing spent on unknown levels.
  EXPECT_EQ(CostumeSystem::LevelPrice(tables, 2, 7), -1);
  EXPECT_EQ(CostumeSystem::BuffValue(tables, 9, 1), 0);
  EXPECT_EQ(CostumeSystem::MaxLevel(tables, 9), 0);
}

TEST_F(CostumeCurve, AMergeOfL5AndL3GivesBack95) {
  // Both are grade 2. Level 5 has cost 10 + 15 + 20 + 25 = 70 and level 3 has cost 25, and the
  // refund covers the target as well as the ingredient.
  const std::vector<std::shared_ptr<CostumeData>> chosen{std::make_shared<CostumeData>(1, 1, 2, 5),
                                                         std::make_shared<CostumeData>(2, 1, 2, 3)};
  EXPECT_EQ(CostumeSystem::MergeRefund(tables, chosen), 95);
}

TEST_F(CostumeCurve, ARecipeTheCardRowCannotHoldIsNoRecipe) {
  // The number passed to Recipe is matched with the row's step, while the type and count come from
  // that row.
  const auto first = CostumeSystem::Recipe(tables, 1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->ingredientType, 2);
  EXPECT_EQ(first->count, 1);
  const auto second = CostumeSystem::Recipe(tables, 2);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->ingredientType, 1);
  EXPECT_EQ(second->count, 2);
  EXPECT_FALSE(CostumeSystem::Recipe(tables, 3)) << "three ingredients";
  EXPECT_FALSE(CostumeSystem::Recipe(tables, 4)) << "no ingredient";
  EXPECT_FALSE(CostumeSystem::Recipe(tables, 5)) << "no row";
  EXPECT_FALSE(CostumeSystem::Recipe(tables, 11)) << "the top grade";
}

}  // namespace
