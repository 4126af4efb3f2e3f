/*
 * Checks frame pacing without waiting in real time. The limiter receives its clock and its sleep
 * as functions, and both act on one FakeTime: a test adds the frame's work to the time, Wait moves
 * it further by sleeping, and the recorded sleeps or the final time reveal the schedule.
 */
#include "engine/window/frame_limiter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace engine {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// A clock that only moves when the frame "works" or the limiter sleeps.
struct FakeTime {
  nanoseconds now{0};
  std::vector<nanoseconds> sleeps;

  // Both lambdas keep a pointer to this object, so it must outlive the limiter and stay where it
  // is.
  FrameLimiter Limiter(int fps) {
    return FrameLimiter(
        fps, [this] { return now; },
        [this](nanoseconds d) {
          sleeps.push_back(d);
          now += d;
        });
  }
};

// Slots lie 20 ms apart. With work of 25 and 5, the first frame misses slot 20 and the second ends
// at 30, so it sleeps 10 to reach slot 40. With 70 and 5, the schedule restarts at 70, and the
// frame ending at 75 sleeps 15 to reach 90.
struct PaceCase {
  const char* what;
  std::vector<int> workMs;            // time each frame takes before Wait
  std::vector<double> expectSleepMs;  // what each Wait sleeps (0 for none)
};

// At 50 fps the period is 20 ms.
const PaceCase kPaceCases[] = {
    {"short frames sleep out the rest", {5, 12, 0}, {15, 8, 20}},
    {"a slightly late frame is made up by the next", {25, 5}, {0, 10}},
    {"a very late frame restarts the schedule", {70, 5}, {0, 15}},
};

TEST(FrameLimiter, SleepsToTheNextSlot) {
  for (const auto& c : kPaceCases) {
    FakeTime time;
    FrameLimiter limiter = time.Limiter(50);
    std::vector<double> slept;
    for (const int work : c.workMs) {
      time.now += milliseconds(work);
      // A late frame may record no sleep, so a growing count tells a fresh entry from a stale one.
      const std::size_t before = time.sleeps.size();
      limiter.Wait();
      slept.push_back(time.sleeps.size() > before
                          ? std::chrono::duration<double, std::milli>(time.sleeps.back()).count()
                          : 0.0);
    }
    ASSERT_EQ(slept.size(), c.expectSleepMs.size()) << c.what;
    for (std::size_t i = 0; i < slept.size(); ++i) {
      EXPECT_NEAR(slept[i], c.expectSleepMs[i], 1e-6) << c.what << " frame " << i;
    }
  }
}

TEST(FrameLimiter, SixtyByDefaultAndNeverZero) {
  EXPECT_EQ(FrameLimiter().Period(), nanoseconds(16'666'666));
  FakeTime time;
  EXPECT_EQ(time.Limiter(0).Period(), nanoseconds(std::chrono::seconds(1)));
}

TEST(FrameLimiter, KeepsTheAverageRateOverManyFrames) {
  FakeTime time;
  FrameLimiter limiter = time.Limiter(60);
  for (int frame = 0; frame < 600; ++frame) {
    time.now += milliseconds(frame % 3 == 0 ? 10 : 2);
    limiter.Wait();
  }
  // 600 frames at 60 fps: ten seconds to within one period.
  EXPECT_NEAR(std::chrono::duration<double>(time.now).count(), 10.0, 1.0 / 60.0);
}

TEST(FrameLimiter, ANewRateHoldsFromTheNextFrame) {
  FakeTime time;
  FrameLimiter limiter = time.Limiter(60);
  // This puts the time on a slot. No work follows, so the second Wait sleeps exactly one new
  // period.
  limiter.Wait();
  limiter.SetFramesPerSecond(30);
  const nanoseconds before = time.now;
  limiter.Wait();
  EXPECT_EQ(time.now - before, nanoseconds(33'333'333));
}

}  // namespace
}  // namespace engine
