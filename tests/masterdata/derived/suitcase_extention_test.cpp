/*
 * Checks how a suitcase turns a draw into a costume grade, and how a whole opening combines a
 * suitcase row, the costume table and a random generator. Grade picking is tested alone with
 * chosen draws, so its thresholds can be pinned exactly. Openings run against small tables that
 * the fixture fills and indexes before each test, and compare the sets of grades and costumes that
 * come out.
 */
#include "masterdata/derived/suitcase_extention.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>

#include "masterdata/table_builder.h"

namespace Varnholt {
namespace {

// Weights run from grade 1 upward. A shorter brace list leaves the remaining grades at 0, so {0,
// 50, 0, 50} gives weight to grades 2 and 4 only.
SuitcaseData Box(int idx, std::array<int, 11> weights) {
  SuitcaseData box;
  box.idx(idx);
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
  return box;
}

// Weights add up to running thresholds, and the first grade whose threshold exceeds the draw wins.
// With {0, 50, 0, 50} the sum is 50 at grade 2 and 100 at grade 4, so 49 gives grade 2 and 50
// gives grade 4. With no weight at all the result is grade 1.
TEST(SuitcaseDraw, WeightWalkPicksTheLowestGradeAboveTheDraw) {
  struct Case {
    const char* name;
    std::array<int, 11> weights;
    long long r;
    int grade;
  };
  const Case cases[] = {
      {"first weighted grade from 0", {0, 50, 0, 50}, 0, 2},
      {"last draw of grade 2", {0, 50, 0, 50}, 49, 2},
      {"first draw of grade 4", {0, 50, 0, 50}, 50, 4},
      {"last draw of grade 4", {0, 50, 0, 50}, 99, 4},
      {"all weights 0", {}, 0, 1},
      {"only the top grade", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}, 4, 11},
      {"grade 1 and grade 7", {10, 0, 0, 0, 0, 0, 90}, 9, 1},
      {"grade 1 and grade 7, just past grade 1", {10, 0, 0, 0, 0, 0, 90}, 10, 7},
      {"negative weight gets no threshold", {-5, 10}, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SuitcaseExtention::PickGrade(Box(1, c.weights), c.r), c.grade);
  }
}

class SuitcaseOpening : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<CostumeInfoData> costumeRows(3);
    for (int i = 0; i < 3; ++i)
      costumeRows[static_cast<std::size_t>(i)].idx(101 + i);
    testing::AddRows<CostumeInfo>(tables_, costumeRows);
    testing::AddRows<Suitcase>(tables_, {Box(1, {0, 50, 0, 50}), Box(2, {})});
    // A costume table without rows sits in a second set, so the other tests still have costumes to
    // draw.
    testing::AddRows<CostumeInfo>(empty_, {});
    ASSERT_TRUE(tables_.BuildLookups().empty());
    ASSERT_TRUE(empty_.BuildLookups().empty());
  }

  const Suitcase& Boxes() { return *tables_.GetTable<Suitcase>(); }
  const CostumeInfo& Costumes() { return *tables_.GetTable<CostumeInfo>(); }

  Tables tables_;
  Tables empty_;
};

TEST_F(SuitcaseOpening, DrawnGradesFollowTheWeights) {
  struct Case {
    const char* name;
    int boxIdx;
    // Both -1 and 0 leave the grade to the weights; 7 forces it.
    int fixedGrade;
    std::set<int> grades;
  };
  const Case cases[] = {
      {"weights 0, 50, 0, 50", 1, -1, {2, 4}},
      {"all weights 0", 2, 0, {1}},
      {"forced grade wins over the weights", 1, 7, {7}},
      {"forced grade needs no suitcase row", 99, 7, {7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixed seed repeats the same draws on every run, which the exact set comparisons below
    // rely on.
    engine::Random random(20240611);
    std::set<int> grades;
    std::set<int> costumes;
    for (int i = 0; i < 200; ++i) {
      const auto drawn =
          SuitcaseExtention::RandomBoxGacha(Boxes(), Costumes(), c.boxIdx, c.fixedGrade, random);
      ASSERT_TRUE(drawn.has_value());
      EXPECT_EQ(drawn->CostumeLevel, 1);
      grades.insert(drawn->CostumeGrade);
      costumes.insert(drawn->CostumeIdx);
    }
    EXPECT_EQ(grades, c.grades);
    // Any costume can come from any suitcase.
    EXPECT_EQ(costumes, (std::set<int>{101, 102, 103}));
  }
}

// Both generators advance in step, so a draw depending on anything but its generator and arguments
// could make the pairs differ.
TEST_F(SuitcaseOpening, SameSeedSameCostumes) {
  engine::Random first(7);
  engine::Random second(7);
  for (int i = 0; i < 20; ++i) {
    const auto a = SuitcaseExtention::RandomBoxGacha(Boxes(), Costumes(), 1, -1, first);
    const auto b = SuitcaseExtention::RandomBoxGacha(Boxes(), Costumes(), 1, -1, second);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->CostumeIdx, b->CostumeIdx);
    EXPECT_EQ(a->CostumeGrade, b->CostumeGrade);
  }
}

TEST_F(SuitcaseOpening, MissingRowsGiveNothing) {
  engine::Random random(1);
  EXPECT_FALSE(SuitcaseExtention::RandomBoxGacha(Boxes(), Costumes(), 99, -1, random));
  // The suitcase exists and the grade is forced, which leaves the empty costume table as the only
  // reason for no result.
  EXPECT_FALSE(
      SuitcaseExtention::RandomBoxGacha(Boxes(), *empty_.GetTable<CostumeInfo>(), 1, 7, random));
}

}  // namespace
}  // namespace Varnholt
