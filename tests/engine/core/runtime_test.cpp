/*
 * Drives a runtime by hand, one tick at a time, and checks what a frame does to time, tweens,
 * component callbacks and posted actions. The tests pass fixed steps, so results don't depend on
 * the real clock. Actions are posted from the test's own thread or from workers, but they run
 * inside a tick on the ticking thread, which is why the result vectors need no lock. The last
 * tests follow which runtime counts as current while several are alive.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "log_capture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

struct TimeCase {
  const char* name;
  float scale;
  float step;
  int frames;
  double expectedScaled;
  float expectedDelta;
};

TEST(RuntimeTime, ScaledAndUnscaledTimeFollowTheScale) {
  // Steps of 0.25 and 0.125 are exact in binary, so the sums can be compared closely: in the last
  // row a frame is 0.125 * 2 = 0.25 scaled, and eight of them give 2.0.
  const TimeCase cases[] = {
      {"normal", 1.0f, 0.25f, 8, 2.0, 0.25f},
      {"paused", 0.0f, 0.25f, 8, 0.0, 0.0f},
      {"double", 2.0f, 0.125f, 8, 2.0, 0.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime runtime;
    runtime.SetTimeScale(c.scale);
    runtime.RunFixed(c.frames, c.step);
    const FrameTime& time = runtime.GetTime();
    EXPECT_EQ(time.frameCount, c.frames);
    EXPECT_DOUBLE_EQ(time.time, c.expectedScaled);
    EXPECT_DOUBLE_EQ(time.unscaledTime, c.step * c.frames);
    EXPECT_FLOAT_EQ(time.deltaTime, c.expectedDelta);
    EXPECT_FLOAT_EQ(time.unscaledDeltaTime, c.step);
  }
}

TEST(RuntimeTime, BadDeltasAndScalesAreRefused) {
  testing::LogCapture log;
  Runtime runtime;
  // A refused delta still counts as a frame but adds no time. NaN needs its own case because a
  // plain check for less than zero lets it through.
  runtime.Tick(-1.0f);
  runtime.Tick(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(runtime.GetTime().frameCount, 2);
  EXPECT_EQ(runtime.GetTime().unscaledTime, 0.0);
  runtime.SetTimeScale(-2.0f);
  EXPECT_EQ(runtime.GetTime().timeScale, 1.0f);
  EXPECT_TRUE(log.Contains("time scale"));
}

TEST(RuntimeFrame, TweensFollowScaledTimeUnlessAskedForRealTime) {
  Runtime runtime;
  runtime.SetTimeScale(0.0f);
  float scaled = 0.0f;
  float unscaled = 0.0f;
  runtime.GetTweens().To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f);
  runtime.GetTweens()
      .To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetTimeMode(TimeMode::Unscaled);
  // 90 frames of 1/60 make 1.5 seconds, well past the one-second tween, so rounding in the sum
  // cannot leave it short of its end.
  runtime.RunFixed(90, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(scaled, 0.0f);  // the game is paused
  EXPECT_FLOAT_EQ(unscaled, 1.0f);
}

TEST(RuntimeFrame, StepsRunInTheirFixedOrder) {
  struct Probe : Component {
    std::vector<std::string>* journal = nullptr;
    void OnStart() override { journal->push_back("start"); }
    void Update(float) override {
      journal->push_back("update");
      auto& timers = GetRuntime().GetTimers();
      // The Destroy below takes effect after the end-of-frame callbacks, so capturing this still
      // works here.
      timers.AtEndOfFrame([this] { journal->push_back("end of frame"); });
      // Runs next frame, after this component is gone: it must not capture this.
      GetRuntime().Post([notes = journal] { notes->push_back("posted"); });
      Destroy(Owner());
    }
    void LateUpdate(float) override { journal->push_back("late"); }
    void OnDestroy() override { journal->push_back("destroy"); }
  };
  std::vector<std::string> journal;
  Runtime runtime;
  // The journal can be set after AddComponent because the first hook that uses it, OnStart, waits
  // for the tick.
  runtime.CreateObject("probe").AddComponent<Probe>().journal = &journal;
  runtime.Tick(0.25f);
  runtime.Tick(0.25f);
  EXPECT_THAT(journal, ElementsAre("start", "update", "late", "end of frame", "destroy", "posted"));
}

TEST(RuntimeQueue, PostedFromAnotherThreadRunOnTheMainThreadInOrder) {
  Runtime runtime;
  std::vector<int> ran;
  std::vector<std::thread::id> threads;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) {
      runtime.Post([&, i] {
        ran.push_back(i);
        threads.push_back(std::this_thread::get_id());
      });
    }
  });
  // Joining before the tick makes the queue complete, and the empty vector then shows that Post
  // itself runs nothing.
  worker.join();
  EXPECT_TRUE(ran.empty());
  runtime.Tick(0.25f);
  ASSERT_EQ(ran.size(), 100u);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(threads[static_cast<std::size_t>(i)], std::this_thread::get_id());
  }
}

TEST(RuntimeQueue, PostingWhileTheMainThreadTicksLosesNothing) {
  Runtime runtime;
  constexpr int kPerWorker = 500;
  std::vector<int> ran;
  std::vector<std::thread> workers;
  for (int w = 0; w < 3; ++w) {
    workers.emplace_back([&runtime, &ran, w] {
      for (int i = 0; i < kPerWorker; ++i) {
        // The value holds worker and index together: item 7 of worker 2 is 2 * 500 + 7 = 1007, and
        // 1007 / 500 gives back 2.
        runtime.Post([&ran, w, i] { ran.push_back(w * kPerWorker + i); });
      }
    });
  }
  // Bounded: the workers finish whatever the main thread does.
  for (int frame = 0; frame < 100000 && ran.size() < 3u * kPerWorker; ++frame) {
    runtime.Tick(0.25f);
  }
  for (auto& worker : workers) {
    worker.join();
  }
  // Picks up actions posted after the last tick if the loop ran out of frames.
  runtime.Tick(0.25f);
  ASSERT_EQ(ran.size(), 3u * kPerWorker);
  // Each worker's actions keep their post order.
  for (int w = 0; w < 3; ++w) {
    int last = -1;
    for (int value : ran) {
      if (value / kPerWorker == w) {
        EXPECT_GT(value, last);
        last = value;
      }
    }
  }
}

TEST(RuntimeQueue, ActionsPostedWhileDrainingWaitForTheNextFrame) {
  Runtime runtime;
  int second = 0;
  runtime.Post([&] { runtime.Post([&] { ++second; }); });
  runtime.Tick(0.25f);
  EXPECT_EQ(second, 0);
  runtime.Tick(0.25f);
  EXPECT_EQ(second, 1);
}

TEST(RuntimeCurrent, NewestAliveRuntimeIsCurrentAndTickingOneWins) {
  Runtime outer;
  EXPECT_EQ(Runtime::Current(), &outer);
  Runtime* seenInFrame = nullptr;
  {
    Runtime inner;
    EXPECT_EQ(Runtime::Current(), &inner);
    outer.Post([&] { seenInFrame = Runtime::Current(); });
    // Ticking makes the older runtime current for the length of the frame; afterwards inner is
    // current again.
    outer.Tick(0.25f);
    EXPECT_EQ(seenInFrame, &outer);
    EXPECT_EQ(Runtime::Current(), &inner);
    {
      Runtime::Scope scope(outer);
      EXPECT_EQ(Runtime::Current(), &outer);
    }
    EXPECT_EQ(Runtime::Current(), &inner);
  }
  EXPECT_EQ(Runtime::Current(), &outer);
}

TEST(RuntimeCurrent, RuntimesDestroyedOutOfOrderLeaveNoDanglingCurrent) {
  auto first = std::make_unique<Runtime>();
  auto second = std::make_unique<Runtime>();
  // The older one goes while the newer is current, so its destruction must leave the current
  // pointer alone.
  first.reset();
  EXPECT_EQ(Runtime::Current(), second.get());
  second.reset();
  EXPECT_EQ(Runtime::Current(), nullptr);
}

}  // namespace
}  // namespace engine
