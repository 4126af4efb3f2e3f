/*
 * Steps single tweens through a TweenManager and checks the values they write, the callbacks they
 * fire and whether the manager still holds them. A tween is made by the manager, configured
 * through chained setters and then moved only by Tick, which takes a scaled and an unscaled time
 * step. It reads its start value when its delay has passed, not when it is made. Finished, killed
 * or ownerless tweens leave the manager unless auto-kill is off, and a handle is the way to refer
 * to a tween that may already be gone.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/tween/tween_manager.h"

namespace engine {
namespace {

// One float that tweens move, and the manager that steps them.
class TweenTest : public ::testing::Test {
 protected:
  FloatTween& Move(float end, float duration) {
    return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
  // Feeds the same step to both clocks, so the time mode makes no difference in tests that use it.
  void Step(float dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      tweens.Tick(dt, dt);
    }
  }

  TweenManager tweens;
  float value = 0.0f;
};

TEST_F(TweenTest, MovesAlongTheEaseAndLandsExactlyOnTheEnd) {
  for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InQuart,
                    Ease::OutQuart, Ease::InOutQuart, Ease::InExpo}) {
    SCOPED_TRACE(EaseName(ease));
    value = 10.0f;
    int completions = 0;
    Move(13.7f, 1.0f).SetEase(ease).OnComplete([&] { ++completions; });
    Step(0.5f);
    EXPECT_NEAR(value, 10.0f + 3.7f * EvaluateEase(ease, 0.5f), 1e-5f);
    EXPECT_EQ(completions, 0);
    Step(0.5f);
    // Exact on purpose: start plus difference can round away from 13.7f, so the last step has to
    // write the end value itself.
    EXPECT_EQ(value, 13.7f);
    EXPECT_EQ(completions, 1);
    Step(0.5f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
  }
}

TEST_F(TweenTest, StartValueIsTakenWhenTheTweenStartsNotWhenItIsMade) {
  Move(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  value = 4.0f;  // moved by someone else before the tween begins
  Step(0.25f);
  EXPECT_EQ(value, 4.0f);
  value = 6.0f;  // still waiting out its delay
  // The delay runs out exactly here, so the start is read as 6.
  Step(0.25f);
  Step(0.5f);
  // Half way from 6 to 10 is 8. A start read at creation would give 5, and one read after the
  // first step 7.
  EXPECT_NEAR(value, 8.0f, 1e-5f);
}

TEST_F(TweenTest, DelayPassesBeforeStartAndItsRemainderCounts) {
  int starts = 0;
  Move(1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.3f).OnStart([&] { ++starts; });
  Step(0.2f);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(value, 0.0f);
  Step(0.2f);  // 0.1 s past the delay
  EXPECT_EQ(starts, 1);
  // The two steps make 0.4 s, less the 0.3 s delay, which leaves a tenth of the 1 s move.
  EXPECT_NEAR(value, 0.1f, 1e-5f);
}

TEST_F(TweenTest, ScaledAndUnscaledTweensFollowTheirOwnClock) {
  float real = 0.0f;
  Move(1.0f, 1.0f).SetEase(Ease::Linear);
  tweens.To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetTimeMode(TimeMode::Unscaled);
  tweens.Tick(0.0f, 0.25f);  // game paused: time scale 0
  EXPECT_EQ(value, 0.0f);
  EXPECT_NEAR(real, 0.25f, 1e-6f);
  // The scaled tween advances by the first argument, 0.5, while the unscaled one adds 0.25 to the
  // 0.25 it already has.
  tweens.Tick(0.5f, 0.25f);  // game at double speed
  EXPECT_NEAR(value, 0.5f, 1e-6f);
  EXPECT_NEAR(real, 0.5f, 1e-6f);
}

struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  // Values after each 0.5 s step of a linear 0 -> 1 move of 1 s.
  std::vector<float> values;
  // Step callbacks expected, one for each pass, the last one included.
  int steps;
};

TEST_F(TweenTest, LoopsRestartOrComeBack) {
  // In the restart case the value after 1 s is 0, not 1: a pass boundary already belongs to the
  // next pass. Only the final pass rests on its end, which for an even number of yoyo passes is
  // the start value.
  const LoopCase cases[] = {
      {"restart x2", 2, LoopType::Restart, {0.5f, 0.0f, 0.5f, 1.0f}, 2},
      {"yoyo x2", 2, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f}, 2},
      {"yoyo x3", 3, LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}, 3},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    value = 0.0f;
    int steps = 0;
    int completions = 0;
    Move(1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completions; });
    for (float expected : c.values) {
      Step(0.5f);
      EXPECT_NEAR(value, expected, 1e-5f);
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
  }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  int completions = 0;
  int steps = 0;
  Move(1.0f, 0.5f).SetLoops(-1).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completions; });
  Step(0.1f, 100);
  EXPECT_EQ(completions, 0);
  // 100 steps of 0.1 s cover 20 passes of 0.5 s, but the rounded sum may fall just short of the
  // last boundary, so 19 is accepted.
  EXPECT_GE(steps, 19);
  EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(TweenTest, KillLeavesTheValueWhereItStandsAndCompleteJumpsToTheEnd) {
  struct Case {
    bool complete;
    float valueAfter;
    int completions;
  };
  for (const Case c : {Case{false, 0.5f, 0}, Case{true, 1.0f, 1}}) {
    SCOPED_TRACE(c.complete);
    value = 0.0f;
    int completions = 0;
    int kills = 0;
    TweenHandle handle = Move(1.0f, 1.0f)
                             .SetEase(Ease::Linear)
                             .OnComplete([&] { ++completions; })
                             .OnKill([&] { ++kills; })
                             .Handle();
    Step(0.5f);
    // With true the tween jumps to its end and reports completion before it goes; with false it
    // stops at 0.5 silently. The kill callback runs once either way.
    handle.Kill(c.complete);
    EXPECT_FALSE(handle.IsActive());
    Step(0.5f);
    EXPECT_NEAR(value, c.valueAfter, 1e-6f);
    EXPECT_EQ(completions, c.completions);
    EXPECT_EQ(kills, 1);
  }
}

TEST_F(TweenTest, KillByIdOrTargetStopsOnlyTheMatchingTweens) {
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  // Only the address serves as the key; the value is not used.
  const int targetKey = 0;
  // Capturing the reference parameter by reference binds to the caller's float, so the lambdas
  // stay valid after make returns.
  auto make = [&](float& slot) {
    return &tweens.To([&slot] { return slot; }, [&slot](float v) { slot = v; }, 1.0f, 1.0f);
  };
  make(a)->SetId("SlotClick_1");
  make(b)->SetId("SlotClick_2").SetTarget(&targetKey);
  make(c)->SetId("SlotClick_1");
  Step(0.25f);
  EXPECT_TRUE(tweens.IsTweening("SlotClick_1"));
  EXPECT_EQ(tweens.KillById("SlotClick_1"), 2u);
  EXPECT_FALSE(tweens.IsTweening("SlotClick_1"));
  EXPECT_EQ(tweens.KillById("SlotClick_1"), 0u);
  const float aStopped = a;
  Step(0.25f);
  EXPECT_EQ(a, aStopped);
  // b had the same start, end and length as a, so being greater shows that it kept moving after
  // the kill.
  EXPECT_GT(b, aStopped);
  EXPECT_EQ(tweens.KillByTarget(&targetKey), 1u);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillByIdReachesTweensNotStartedYet) {
  int calls = 0;
  tweens.DelayedCall(1.0f, [&] { ++calls; }).SetId("2_ArrowNavi");
  // A waiting call already counts as a match, though its delay has not passed.
  EXPECT_EQ(tweens.KillById("2_ArrowNavi"), 1u);
  Step(2.0f);
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, TweenOfAGoneOwnerIsDroppedWithoutAnyCallback) {
  struct OwnerCase {
    const char* name;
    bool byToken;
  };
  for (const OwnerCase c : {OwnerCase{"weak token", true}, OwnerCase{"alive check", false}}) {
    SCOPED_TRACE(c.name);
    value = 0.0f;
    auto owner = std::make_shared<int>(1);
    bool alive = true;
    int callbacks = 0;
    FloatTween& tween = Move(1.0f, 1.0f);
    tween.OnUpdate([&] { ++callbacks; }).OnComplete([&] { ++callbacks; }).OnKill([&] {
      ++callbacks;
    });
    if (c.byToken) {
      tween.SetOwner(std::weak_ptr<const void>(owner));
    } else {
      tween.SetOwner([&alive] { return alive; });
    }
    Step(0.25f);
    // The single callback so far is the update from the first step.
    EXPECT_EQ(callbacks, 1);
    const float before = value;
    // Both signs of life are ended in both cases, but the tween looks only at the one it was
    // given.
    owner.reset();
    alive = false;
    Step(0.25f);
    EXPECT_EQ(value, before);
    // Still 1: no update, completion or kill callback may run once the owner is gone, since each
    // could touch it.
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
  }
}

TEST_F(TweenTest, DelayedCallFiresOnceAfterItsDelay) {
  int calls = 0;
  tweens.DelayedCall(0.15f, [&] { ++calls; });
  Step(0.1f);
  EXPECT_EQ(calls, 0);
  Step(0.1f);
  EXPECT_EQ(calls, 1);
  Step(1.0f);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ZeroLengthTweenLandsOnItsFirstStep) {
  int completions = 0;
  Move(5.0f, 0.0f).OnComplete([&] { ++completions; });
  EXPECT_EQ(value, 0.0f);
  // Making the tween moves nothing; even a step of no time is enough to land it.
  Step(0.0f);
  EXPECT_EQ(value, 5.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TweenMadeInACallbackStartsOnTheNextFrame) {
  float second = 0.0f;
  Move(1.0f, 0.5f).OnComplete([&] {
    tweens.To([&] { return second; }, [&](float v) { second = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear);
  });
  // The new tween is made during this tick and must not be stepped by it.
  Step(0.5f);
  EXPECT_EQ(second, 0.0f);
  Step(0.25f);
  EXPECT_NEAR(second, 0.25f, 1e-6f);
}

// A panel slide kept on its asset: out of view and back (two yoyo passes), paused out of view
// unless a show was asked for, played on to come back, restarted to leave again.
TEST_F(TweenTest, KeptSlideHoldsAtItsStepEndAndRestarts) {
  value = 0.0f;
  std::vector<std::string> log;
  bool wantShown = false;
  // The step callback captures `slide` before it has a value. That works because callbacks run
  // only from a later Step, when the handle has been assigned.
  TweenHandle slide = Move(-100.0f, 0.3f)
                          .SetEase(Ease::Linear)
                          .SetLoops(2, LoopType::Yoyo)
                          .SetAutoKill(false)
                          .OnStepComplete([&] {
                            log.push_back("step");
                            if (!wantShown) {
                              slide.Pause();
                            }
                          })
                          .OnComplete([&] { log.push_back("complete"); })
                          .Handle();
  // The whole pass and more in one frame: it still stops where it is hidden.
  Step(0.5f);
  // The pause made inside the step callback takes effect at the pass end, so the remaining 0.2 s
  // of the frame does not start the way back.
  EXPECT_EQ(value, -100.0f);
  EXPECT_FALSE(slide.IsPlaying());
  Step(0.5f);
  EXPECT_EQ(value, -100.0f);
  wantShown = true;
  slide.Play();
  Step(0.15f);
  // Those 0.2 s are not saved up either: 0.15 s is half of the 0.3 s return pass, hence -50.
  EXPECT_NEAR(value, -50.0f, 1e-4f);
  Step(0.15f);
  EXPECT_EQ(value, 0.0f);
  EXPECT_TRUE(slide.IsComplete());
  EXPECT_TRUE(slide.IsActive());  // kept for the next restart
  EXPECT_EQ(log, (std::vector<std::string>{"step", "step", "complete"}));

  wantShown = false;
  // Works on a finished tween and sets it playing again from 0 without a separate Play. The step
  // callback then pauses it at -100 as in the first run.
  slide.Restart();
  Step(0.15f);
  EXPECT_NEAR(value, -50.0f, 1e-4f);
  Step(0.15f);
  EXPECT_EQ(value, -100.0f);
  EXPECT_FALSE(slide.IsPlaying());
}

TEST_F(TweenTest, HandleOutlivesItsTween) {
  TweenHandle handle = Move(1.0f, 0.1f).Handle();
  EXPECT_TRUE(handle.IsActive());
  Step(0.2f);
  EXPECT_FALSE(handle.IsActive());
  // Once the tween is gone the handle yields null, and the calls below do nothing, so the value
  // stays at the end it reached.
  EXPECT_EQ(handle.Get(), nullptr);
  handle.Pause();
  handle.Restart();
  handle.Kill(true);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, VectorTweensMoveEveryComponent) {
  Vec3 position{1.0f, 2.0f, 3.0f};
  tweens.To([&] { return position; }, [&](Vec3 p) { position = p; }, Vec3{3, 6, 3}, 1.0f)
      .SetEase(Ease::InQuart);
  Step(0.5f);
  // InQuart at half way is 0.5^4 = 0.0625, so x is 1.125 and y is 2.25. z starts on its end value
  // and must not drift.
  EXPECT_NEAR(position.x, 1.0f + 2.0f * 0.0625f, 1e-6f);
  EXPECT_NEAR(position.y, 2.0f + 4.0f * 0.0625f, 1e-6f);
  EXPECT_EQ(position.z, 3.0f);
  Step(0.5f);
  EXPECT_EQ(position, (Vec3{3, 6, 3}));
}

}  // namespace
}  // namespace engine
