#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/utility.h"

namespace {

using Varnholt::Utility;

// A seeded source standing in for the game's random source.
Utility::PickIndex SeededPicker(std::mt19937& engine) {
  return [&engine](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(engine); };
}

std::vector<int> Sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(UtilityDistinctDraw, RangeGivesMinOfCountAndCandidatesDistinctValues) {
  struct Case {
    int min, max, count;
    std::vector<int> expectedSorted;
  };
  const Case cases[] = {
      {0, 4, 10, {0, 1, 2, 3, 4}},
      {0, 4, 5, {0, 1, 2, 3, 4}},
      {-2, 2, 5, {-2, -1, 0, 1, 2}},
      {7, 7, 3, {7}},
      {5, 4, 3, {}},
      {0, 4, 0, {}},
      {0, 4, -1, {}},
  };
  std::mt19937 engine(42);
  for (const auto& c : cases) {
    const auto drawn =
        Utility::GetRandListExceptDuplication(c.min, c.max, c.count, SeededPicker(engine));
    EXPECT_EQ(Sorted(drawn), c.expectedSorted) << c.min << ".." << c.max << " x" << c.count;
  }
}

TEST(UtilityDistinctDraw, PartialDrawHasNoRepeats) {
  std::mt19937 engine(7);
  for (int round = 0; round < 50; ++round) {
    auto drawn = Utility::GetRandListExceptDuplication(1, 20, 6, SeededPicker(engine));
    ASSERT_EQ(drawn.size(), 6u);
    drawn = Sorted(drawn);
    EXPECT_EQ(std::adjacent_find(drawn.begin(), drawn.end()), drawn.end());
    EXPECT_GE(drawn.front(), 1);
    EXPECT_LE(drawn.back(), 20);
  }
}

TEST(UtilityDistinctDraw, ListOverloadConsumesTheCallersList) {
  std::mt19937 engine(3);
  const std::vector<int> original{10, 20, 30, 40, 50};
  std::vector<int> list = original;
  const auto drawn = Utility::GetRandListExceptDuplication(list, 2, SeededPicker(engine));
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_NE(drawn[0], drawn[1]);
  for (int v : drawn)
    EXPECT_NE(std::find(original.begin(), original.end(), v), original.end()) << v;
  EXPECT_TRUE(list.empty());

  std::vector<int> shortList{1, 2};
  EXPECT_EQ(Sorted(Utility::GetRandListExceptDuplication(shortList, 5, SeededPicker(engine))),
            (std::vector<int>{1, 2}));
  EXPECT_TRUE(shortList.empty());
}

TEST(UtilityDistinctDraw, SameSeedSameOrderAndSuccessiveDrawsDiffer) {
  std::mt19937 first(99);
  std::mt19937 second(99);
  const auto a = Utility::GetRandListExceptDuplication(0, 9, 10, SeededPicker(first));
  const auto b = Utility::GetRandListExceptDuplication(0, 9, 10, SeededPicker(second));
  EXPECT_EQ(a, b);
  // One shared source keeps advancing, so the next draw is a different order.
  const auto c = Utility::GetRandListExceptDuplication(0, 9, 10, SeededPicker(first));
  EXPECT_NE(a, c);
}

}  // namespace
