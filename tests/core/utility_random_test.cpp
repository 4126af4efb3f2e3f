/*
 * Checks draws of distinct integers, taken either from an inclusive range or from a caller's list.
 * The order of a draw comes from the engine's shared random source, so the tests seed it first and
 * then mostly compare sorted results or check properties that hold for any order. The last test
 * compares orders directly, which works because reseeding replays the same sequence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/utility.h"
#include "engine/random/random.h"

namespace {

using Varnholt::Utility;

// Works on a copy, so the drawn order in the caller's vector is left as it was.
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
  engine::SeedRandom(42);
  for (const auto& c : cases) {
    const auto drawn = Utility::GetRandListExceptDuplication(c.min, c.max, c.count);
    EXPECT_EQ(Sorted(drawn), c.expectedSorted) << c.min << ".." << c.max << " x" << c.count;
  }
}

TEST(UtilityDistinctDraw, PartialDrawHasNoRepeats) {
  engine::SeedRandom(7);
  for (int round = 0; round < 50; ++round) {
    auto drawn = Utility::GetRandListExceptDuplication(1, 20, 6);
    ASSERT_EQ(drawn.size(), 6u);
    // Sorting puts equal values side by side, so adjacent_find catches a repeat, and front and
    // back become the smallest and largest value drawn.
    drawn = Sorted(drawn);
    EXPECT_EQ(std::adjacent_find(drawn.begin(), drawn.end()), drawn.end());
    EXPECT_GE(drawn.front(), 1);
    EXPECT_LE(drawn.back(), 20);
  }
}

TEST(UtilityDistinctDraw, ListOverloadConsumesTheCallersList) {
  engine::SeedRandom(3);
  const std::vector<int> original{10, 20, 30, 40, 50};
  std::vector<int> list = original;
  const auto drawn = Utility::GetRandListExceptDuplication(list, 2);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_NE(drawn[0], drawn[1]);
  for (int v : drawn)
    EXPECT_NE(std::find(original.begin(), original.end(), v), original.end()) << v;
  EXPECT_TRUE(list.empty());

  // Asking for more than the list holds yields everything in it, and the list is still emptied.
  std::vector<int> shortList{1, 2};
  EXPECT_EQ(Sorted(Utility::GetRandListExceptDuplication(shortList, 5)), (std::vector<int>{1, 2}));
  EXPECT_TRUE(shortList.empty());
}

TEST(UtilityDistinctDraw, SameSeedSameOrderAndSuccessiveDrawsDiffer) {
  engine::SeedRandom(99);
  const auto a = Utility::GetRandListExceptDuplication(0, 9, 10);
  const auto next = Utility::GetRandListExceptDuplication(0, 9, 10);
  engine::SeedRandom(99);
  const auto b = Utility::GetRandListExceptDuplication(0, 9, 10);
  // A fresh generator per call would give one order every time; the shared source moves on.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, next);
  // Holds the range 0..9 in ascending order, so with the same seed both overloads must produce the
  // same order.
  std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  engine::SeedRandom(99);
  EXPECT_EQ(Utility::GetRandListExceptDuplication(list, 10), a);
}

}  // namespace
