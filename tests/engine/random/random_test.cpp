/*
 * Pins Random and RandomStreams to exact numbers for fixed seeds, then checks the range,
 * percentage, floating-point and shuffle calls built on them. Generators are seeded with
 * constants, so even the statistical tests give the same result on each run. The seed-42 words are
 * reused for the streams, which ties the gameplay stream and the process-wide one to a plain
 * Random.
 */
#include "engine/random/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <numeric>
#include <vector>

namespace engine {
namespace {

struct GoldenCase {
  std::uint64_t seed;
  std::array<std::uint64_t, 5> first;
};

// Published xoshiro256** with splitmix64 seeding; a change here breaks every recorded replay.
const GoldenCase kGolden[] = {
    {0,
     {0x99ec5f36cb75f2b4ULL, 0xbf6e1f784956452aULL, 0x1a5f849d4933e6e0ULL, 0x6aa594f1262d2d2cULL,
      0xbba5ad4a1f842e59ULL}},
    {42,
     {0x15780b2e0c2ec716ULL, 0x6104d9866d113a7eULL, 0xae17533239e499a1ULL, 0xecb8ad4703b360a1ULL,
      0xfde6dc7fe2ec5e64ULL}},
};

TEST(RandomSequence, MatchesGoldenNumbersForSeed) {
  for (const auto& c : kGolden) {
    Random random(c.seed);
    for (std::size_t i = 0; i < c.first.size(); ++i)
      EXPECT_EQ(random.NextU64(), c.first[i]) << "seed " << c.seed << " draw " << i;
  }
}

TEST(RandomSequence, BoundedDrawsAreFixedForSeed) {
  // Derived from the seed-42 words above: none falls in the rejected zone for these bounds.
  Random digits(42);
  std::vector<int> got;
  for (int i = 0; i < 5; ++i)
    got.push_back(digits.Range(0, 10));
  // These are the last digits of the percent draws 42, 2, 9, 93 and 76 listed below, as a bounded
  // draw is the word modulo the width.
  EXPECT_EQ(got, (std::vector<int>{2, 2, 9, 3, 6}));

  // The width is 6 - (-5) = 11. The first word is divisible by 11, so its remainder 0 gives the
  // minimum, -5.
  Random shifted(42);
  got.clear();
  for (int i = 0; i < 5; ++i)
    got.push_back(shifted.Range(-5, 6));
  EXPECT_EQ(got, (std::vector<int>{-5, 2, -3, 0, 0}));

  // Percent draws 42, 2, 9, 93, 76 against 10%.
  Random chance(42);
  // A draw hits when it is below the percentage, so 2 and 9 hit at 10% and the other three miss.
  std::vector<bool> hits;
  for (int i = 0; i < 5; ++i)
    hits.push_back(chance.Chance(10));
  EXPECT_EQ(hits, (std::vector<bool>{false, true, true, false, false}));
}

TEST(RandomSequence, ReseedRestartsTheSequence) {
  Random random(7);
  const auto first = random.NextU64();
  // Moves the state on once more, so Seed has to discard it for the next word to match the first.
  random.NextU64();
  random.Seed(7);
  EXPECT_EQ(random.NextU64(), first);
}

struct RangeCase {
  int min;
  int max;
};

TEST(RandomRange, StaysWithinBoundsAndReachesBothEnds) {
  const RangeCase cases[] = {
      {0, 1}, {0, 2}, {-3, 3}, {5, 9}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 3, INT_MAX}};
  Random random(1234);
  for (const auto& c : cases) {
    // Both trackers start at the opposite end, so the checks after the loop pass only if the draws
    // really reached min and max - 1. The widest range has six values, for which 400 draws are
    // plenty.
    int lowest = c.max;
    int highest = c.min;
    for (int i = 0; i < 400; ++i) {
      const int v = random.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
    EXPECT_EQ(lowest, c.min) << c.min << ".." << c.max;
    EXPECT_EQ(highest, c.max - 1) << c.min << ".." << c.max;
  }
}

// The width here is 2^32 - 1, which does not fit an int, so the subtraction has to be done in a
// wider or unsigned type.
TEST(RandomRange, FullIntSpanDoesNotOverflow) {
  Random random(99);
  bool negative = false;
  bool positive = false;
  for (int i = 0; i < 200; ++i) {
    const int v = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(RandomRange, EmptyOrReversedRangeGivesMinWithoutDrawing) {
  const RangeCase cases[] = {{3, 3}, {5, 2}, {0, 0}, {INT_MAX, INT_MIN}};
  for (const auto& c : cases) {
    Random random(5);
    EXPECT_EQ(random.Range(c.min, c.max), c.min);
    // Had the range used a draw, this word would be the second of the sequence and differ from a
    // fresh generator's first. Replays depend on such calls leaving the state alone.
    EXPECT_EQ(random.NextU64(), Random(5).NextU64()) << "an empty range must not use a draw";
  }
}

TEST(RandomChance, ExtremesAreCertain) {
  Random random(8);
  for (int i = 0; i < 500; ++i) {
    // Percentages at or below 0 never hit and those at or above 100 always do, so callers need not
    // clamp.
    EXPECT_FALSE(random.Chance(0));
    EXPECT_FALSE(random.Chance(-20));
    EXPECT_TRUE(random.Chance(100));
    EXPECT_TRUE(random.Chance(250));
  }
}

// The margin of 400 is about six standard deviations.
TEST(RandomChance, HitRateFollowsPercent) {
  Random random(2024);
  int hits = 0;
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i)
    hits += random.Chance(30) ? 1 : 0;
  // 30% of 20000 is 6000 with a standard deviation near 65.
  EXPECT_NEAR(hits, 6000, 400);
}

TEST(RandomBelow, LargeBoundIsUnbiased) {
  // A bound just above 2^63 makes naive modulo hit the low half twice as often.
  const std::uint64_t bound = (std::uint64_t{1} << 63) + (std::uint64_t{1} << 62);
  Random random(77);
  int low = 0;
  constexpr int kDraws = 6000;
  for (int i = 0; i < kDraws; ++i) {
    const std::uint64_t v = random.Below(bound);
    ASSERT_LT(v, bound);
    low += v < bound / 2 ? 1 : 0;
  }
  // The bound is three quarters of 2^64. Plain modulo would give the lowest third of the results
  // twice the weight and put 62.5% of the draws, about 3750, in the low half, well outside this
  // margin.
  EXPECT_NEAR(low, kDraws / 2, 300);
}

TEST(RandomFloat, StaysInHalfOpenUnitInterval) {
  Random random(3);
  double sum = 0;
  for (int i = 0; i < 10000; ++i) {
    const float f = random.NextFloat01();
    const double d = random.NextDouble01();
    ASSERT_GE(f, 0.0f);
    // Rounding matters here: a value just below 1 narrowed to float could become exactly 1.0f.
    ASSERT_LT(f, 1.0f);
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    sum += d;
  }
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

TEST(RandomHelpers, PickIndexAndShuffle) {
  Random random(11);
  // An empty collection also gives index 0, so a caller must check for emptiness before using it.
  EXPECT_EQ(random.PickIndex(0), 0u);
  EXPECT_EQ(random.PickIndex(1), 0u);

  std::vector<int> items(20);
  std::iota(items.begin(), items.end(), 0);
  auto shuffled = items;
  random.Shuffle(std::span<int>(shuffled));
  // Checks that the order changed; the sorted comparison below then shows that nothing was lost or
  // doubled.
  EXPECT_NE(shuffled, items);
  auto sorted = shuffled;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, items) << "a shuffle keeps every item exactly once";

  // Same seed, same order.
  Random again(11);
  // Repeats the two earlier calls so that the shuffle starts from the same state, whether or not
  // they draw.
  again.PickIndex(0);
  again.PickIndex(1);
  auto replay = items;
  again.Shuffle(std::span<int>(replay));
  EXPECT_EQ(replay, shuffled);
}

TEST(RandomStreams, GameplayEqualsPlainSeedAndCosmeticIsDistinct) {
  RandomStreams streams(42);
  Random plain(42);
  EXPECT_EQ(streams.Gameplay().NextU64(), plain.NextU64());
  // The cosmetic stream is seed 42 jumped 2^128 draws ahead.
  EXPECT_EQ(streams.Cosmetic().NextU64(), 0x50086ef83cbf4f4aULL);
  EXPECT_EQ(streams.Cosmetic().NextU64(), 0xba285ec21347d703ULL);
}

TEST(RandomStreams, CosmeticDrawsNeverShiftGameplay) {
  RandomStreams quiet(9);
  RandomStreams busy(9);
  for (int i = 0; i < 50; ++i) {
    // Between 0 and 6 cosmetic draws come before each gameplay draw, an uneven pattern that would
    // show up at once if the streams shared state.
    for (int k = 0; k < i % 7; ++k)
      busy.Cosmetic().Range(0, 1000);
    ASSERT_EQ(quiet.Gameplay().Range(0, 1000), busy.Gameplay().Range(0, 1000)) << i;
  }
}

TEST(RandomStreams, ProcessWideStreamsFollowSeedRandom) {
  SeedRandom(42);
  EXPECT_EQ(GameRandom().NextU64(), 0x15780b2e0c2ec716ULL);
  EXPECT_EQ(CosmeticRandom().NextU64(), 0x50086ef83cbf4f4aULL);
  // Both streams have moved on by now, so this shows that seeding restarts them. The state is
  // process-wide and stays after the test, so code that relies on it must seed first.
  SeedRandom(42);
  EXPECT_EQ(GameRandom().NextU64(), 0x15780b2e0c2ec716ULL);
}

}  // namespace
}  // namespace engine
