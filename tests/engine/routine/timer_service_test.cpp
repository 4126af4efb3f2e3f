/*
 * Checks when delayed calls run, in what order, and what keeps them from running. Requests go to
 * the runtime's TimerService, and ticking the runtime is what makes them due, in scaled time, in
 * real time or at the end of a frame. The calls note themselves in a shared list, so the list's
 * order is the order in which they ran.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/routine/timer_service.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kStep = 0.25f;

class Timers : public ::testing::Test {
 protected:
  // Declared before the runtime so that it outlives the calls stored there.
  std::vector<std::string> calls;
  Runtime runtime;
  TimerService& timers = runtime.GetTimers();
};

TEST_F(Timers, CallsComeDueInScaledTimeInDueThenRequestOrder) {
  timers.After(1.0f, [this] { calls.push_back("late"); });
  timers.After(0.5f, [this] { calls.push_back("first"); });
  timers.After(0.5f, [this] { calls.push_back("second"); });
  runtime.Tick(kStep);
  EXPECT_THAT(calls, IsEmpty());
  runtime.Tick(kStep);
  EXPECT_THAT(calls, ElementsAre("first", "second"));
  runtime.SetTimeScale(0.0f);
  // Eight frames are two real seconds but no scaled time. "late" has used 0.5 of its 1 second and
  // needs two more frames once the scale is back at 1.
  runtime.RunFixed(8, kStep);
  EXPECT_THAT(calls, ElementsAre("first", "second")) << "paused";
  runtime.SetTimeScale(1.0f);
  runtime.RunFixed(2, kStep);
  EXPECT_THAT(calls, ElementsAre("first", "second", "late"));
  EXPECT_EQ(timers.PendingCount(), 0u);
}

TEST_F(Timers, SameFrameDuesFireInDueOrderEvenWhenAskedLater) {
  // Both delays end inside the first tick of 0.25, so the order comes from the due times and not
  // from the order of asking.
  timers.After(0.2f, [this] { calls.push_back("0.2"); });
  timers.After(0.1f, [this] { calls.push_back("0.1"); });
  runtime.Tick(kStep);
  EXPECT_THAT(calls, ElementsAre("0.1", "0.2"));
}

TEST_F(Timers, RealtimeCallsRunWhilePaused) {
  runtime.SetTimeScale(0.0f);
  timers.AfterRealtime(0.5f, [this] { calls.push_back("real"); });
  runtime.RunFixed(2, kStep);
  EXPECT_THAT(calls, ElementsAre("real"));
}

TEST_F(Timers, ZeroDelayStillWaitsForTheNextFrame) {
  // Posting makes the request from inside a frame. The delay of zero is then not met by that frame
  // but by the next.
  runtime.Post([this] { timers.After(0.0f, [this] { calls.push_back("zero"); }); });
  runtime.Tick(kStep);
  EXPECT_THAT(calls, IsEmpty());
  runtime.Tick(kStep);
  EXPECT_THAT(calls, ElementsAre("zero"));
}

TEST_F(Timers, CancelledCallsNeverRun) {
  TimerHandle later = timers.After(0.25f, [this] { calls.push_back("later"); });
  TimerHandle end = timers.AtEndOfFrame([this] { calls.push_back("end"); });
  // A call cancelled by an earlier one of the same step is skipped too.
  TimerHandle victim;
  // Captures by reference because victim is assigned on the next line. Both calls fall due in the
  // same tick, 0.1 before 0.2.
  timers.After(0.1f, [&] { victim.Cancel(); });
  victim = timers.After(0.2f, [this] { calls.push_back("victim"); });
  EXPECT_TRUE(later.IsPending());
  later.Cancel();
  end.Cancel();
  runtime.RunFixed(2, kStep);
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_FALSE(later.IsPending());
  later.Cancel();  // twice is harmless
}

TEST_F(Timers, CallsTiedToADeadOwnerAreSkipped) {
  SceneObject& owner = runtime.CreateObject("owner");
  struct Marker : Component {};
  auto& marker = owner.AddComponent<Marker>();
  timers.After(
      0.5f, [this] { calls.push_back("object owner"); }, owner.GetHandle());
  timers.AfterRealtime(
      0.5f, [this] { calls.push_back("component owner"); }, Handle<Marker>(&marker));
  timers.After(0.5f, [this] { calls.push_back("no owner"); });
  timers.AtEndOfFrame([this] { calls.push_back("end of frame"); }, owner.GetHandle());
  Destroy(owner);
  runtime.RunFixed(2, kStep);
  // End-of-frame calls run before the frame's destroys, so that one still sees its owner.
  EXPECT_THAT(calls, ElementsAre("end of frame", "no owner"));

  // An empty handle passed as owner counts as an owner that is gone, unlike leaving the owner out,
  // which lets the call run.
  timers.After(
      0.0f, [this] { calls.push_back("empty owner"); }, Handle<SceneObject>());
  runtime.Tick(kStep);
  EXPECT_THAT(calls, ElementsAre("end of frame", "no owner")) << "an owner given as gone";
}

TEST_F(Timers, EndOfFrameCallAskedDuringThatStepWaitsOneFrame) {
  timers.AtEndOfFrame([this] {
    calls.push_back("first");
    timers.AtEndOfFrame([this] { calls.push_back("second"); });
  });
  runtime.Tick(kStep);
  EXPECT_THAT(calls, ElementsAre("first"));
  runtime.Tick(kStep);
  EXPECT_THAT(calls, ElementsAre("first", "second"));
}

}  // namespace
}  // namespace engine
