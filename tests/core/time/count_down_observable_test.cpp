/*
 * Steps a fixed-rate runtime to check which values a count-down delivers, on which frames, and
 * when it completes. Callbacks write into shared fixture members, which the tests read after
 * running frames. A count emits its start value at once, then one less per second while the result
 * stays above zero.
 */
#include "core/time/count_down_observable.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/time/time_system.h"
#include "engine/core/runtime.h"

namespace {

constexpr float kStep = 0.1f;
// Must stay equal to 1 / kStep, so that this many frames make one second.
constexpr int kFramesPerSecond = 10;

class CountDownTest : public ::testing::Test {
 protected:
  // Subscribes and records every value with the frame it came in.
  engine::Subscription Watch(float countTime) {
    return TimeSystem().CreateCountDownObservable(countTime).Subscribe(
        [this](float v) {
          values.push_back(v);
          frames.push_back(runtime.GetTime().frameCount);
        },
        [this] { ++completions; });
  }

  engine::Runtime runtime;
  std::vector<float> values;
  std::vector<std::int64_t> frames;
  int completions = 0;
};

TEST_F(CountDownTest, DeliversEachSecondWhileAboveZeroThenCompletes) {
  // Moves off frame zero, so timing from the runtime's start would show up as a failure.
  runtime.RunFixed(3, kStep);
  const std::int64_t start = runtime.GetTime().frameCount;
  engine::Subscription watching = Watch(3);
  EXPECT_EQ(values, std::vector<float>{3});  // the first value comes at once

  runtime.RunFixed(kFramesPerSecond * 5, kStep);
  EXPECT_EQ(values, (std::vector<float>{3, 2, 1}));
  EXPECT_EQ(completions, 1);
  // One second apart, counted from the subscription.
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0], start);
  // One frame of slack, as summed 0.1f steps can cross a whole second a frame early or late.
  EXPECT_NEAR(static_cast<double>(frames[1] - frames[0]), kFramesPerSecond, 1.0);
  EXPECT_NEAR(static_cast<double>(frames[2] - frames[0]), 2 * kFramesPerSecond, 1.0);
}

TEST_F(CountDownTest, EdgeCountsAndFractions) {
  struct Case {
    float countTime;
    std::vector<float> values;
  };
  const Case cases[] = {
      {1, {1}},
      {0, {}},
      {-2, {}},
      {2.5f, {2.5f, 1.5f, 0.5f}},
  };
  // 2.5 stops after 0.5 because the next value would be -0.5; 0 and -2 deliver nothing but still
  // complete.
  for (const auto& c : cases) {
    values.clear();
    completions = 0;
    engine::Subscription watching = Watch(c.countTime);
    runtime.RunFixed(kFramesPerSecond * 5, kStep);
    EXPECT_EQ(values, c.values) << c.countTime;
    EXPECT_EQ(completions, 1) << c.countTime;
  }
}

TEST_F(CountDownTest, EachSubscriptionRunsItsOwnAndDisposingStopsIt) {
  engine::Subscription first = Watch(3);
  runtime.RunFixed(kFramesPerSecond, kStep);
  EXPECT_EQ(values, (std::vector<float>{3, 2}));

  std::vector<float> second;
  engine::Subscription other = TimeSystem().CreateCountDownObservable(3).Subscribe(
      [&second](float v) { second.push_back(v); });
  first.Dispose();
  runtime.RunFixed(kFramesPerSecond * 5, kStep);
  EXPECT_EQ(values, (std::vector<float>{3, 2}));
  // Disposing ends the stream without reporting completion.
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(second, (std::vector<float>{3, 2, 1}));
}

}  // namespace
