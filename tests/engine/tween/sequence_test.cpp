/*
 * Plays sequences by ticking a TweenManager with hand-picked time steps and checks what the
 * timeline did to one float and a log of callback names. Moves are made by the manager first and
 * then appended, which hands them to the sequence; from then on the sequence decides when they
 * run. The tests cover order, long frames, loops, delays, killing, owners that go away, refused
 * appends and restarting. Time passes only through Tick, so each expected value follows from the
 * sum of the steps.
 */
#include "engine/tween/sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tween_manager.h"

namespace engine {
namespace {

class SequenceTest : public ::testing::Test {
 protected:
  // The getter is handed over rather than the present value, so a move can read its start when its
  // turn comes.
  FloatTween& Move(float end, float duration) {
    return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
  void Mark(const std::string& what) { log.push_back(what); }

  TweenManager tweens;
  float value = 0.0f;
  std::vector<std::string> log;
};

// A reward flight: wait, hop, wait, callback as the second move starts, move, arrive.
TEST_F(SequenceTest, ItemsRunInTimelineOrderAndMovesStartFromWhereTheyAre) {
  Sequence& flight = tweens.CreateSequence();
  // Binary-exact times, so each check sits exactly on its boundary.
  flight.AppendInterval(0.25f)
      .Append(Move(10.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] { Mark("A done"); }))
      .AppendInterval(0.5f)
      .AppendCallback([&] { Mark("B starts"); })
      .Append(Move(20.0f, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { Mark("arrived"); });
  flight.OnComplete([&] { Mark("flight done"); });
  // 0.25 + 0.25 + 0.5 + 0.5; callbacks take no time on the timeline.
  EXPECT_FLOAT_EQ(flight.Duration(), 1.5f);

  struct Expect {
    float time;
    float value;
    std::size_t logSize;
  };
  const Expect expectations[] = {
      {0.125f, 0.0f, 0},   // waiting
      {0.375f, 5.0f, 0},   // half way through the hop
      {0.5f, 10.0f, 1},    // hop done
      {0.875f, 10.0f, 1},  // waiting between moves
      {1.0f, 10.0f, 2},    // second move starts from 10, where the hop left it
      {1.25f, 15.0f, 2},   // half way
      {1.5f, 20.0f, 4},    // arrived, sequence complete
  };
  float now = 0.0f;
  for (const Expect& e : expectations) {
    SCOPED_TRACE(e.time);
    // Tick takes steps, not absolute times: going from 0.375 to 0.5 passes 0.125. Both clocks get
    // the same step here.
    tweens.Tick(e.time - now, e.time - now);
    now = e.time;
    EXPECT_NEAR(value, e.value, 1e-4f);
    // The last step raises the count from 2 to 4, because the callback at the very end and the
    // sequence's own completion both fall in it.
    EXPECT_EQ(log.size(), e.logSize);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"A done", "B starts", "arrived", "flight done"}));
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, OneLongFrameStillRunsEverythingOnceAndInOrder) {
  Sequence& s = tweens.CreateSequence();
  s.AppendCallback([&] { Mark("start"); })
      .Append(Move(1.0f, 0.2f).OnStart([&] { Mark("move 1 starts"); }).OnComplete([&] {
        Mark("move 1 done");
      }))
      .AppendCallback([&] { Mark("between"); })
      .Append(Move(2.0f, 0.2f).OnStart([&] { Mark("move 2 starts at " + std::to_string(value)); }))
      .AppendCallback([&] { Mark("end"); });
  // One 10 s frame covers the whole 0.4 s timeline. Move 1 must be landed on its end before move 2
  // reads its start, otherwise move 2 would report a start other than 1.
  tweens.Tick(10.0f, 10.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "move 1 starts", "move 1 done", "between",
                                           "move 2 starts at 1.000000", "end"}));
  EXPECT_EQ(value, 2.0f);
}

TEST_F(SequenceTest, CallbacksRunOncePerPass) {
  int calls = 0;
  int steps = 0;
  Sequence& s = tweens.CreateSequence();
  s.AppendInterval(0.1f).AppendCallback([&] { ++calls; }).AppendInterval(0.1f);
  s.SetLoops(3).OnStepComplete([&] { ++steps; });
  // 20 steps of 0.05 s make 1 s, well past the three passes of 0.2 s, so a fourth call would show
  // up here.
  for (int i = 0; i < 20; ++i) {
    tweens.Tick(0.05f, 0.05f);
  }
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(steps, 3);
}

TEST_F(SequenceTest, ChildDelayIsAWaitOnTheTimeline) {
  Sequence& s = tweens.CreateSequence();
  s.Append(Move(1.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f));
  // The child's 0.5 s delay and 0.5 s move both count towards the length.
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  tweens.Tick(0.5f, 0.5f);
  EXPECT_EQ(value, 0.0f);
  // At 0.75 s the move has run 0.25 s of its 0.5 s, hence 0.5.
  tweens.Tick(0.25f, 0.25f);
  EXPECT_NEAR(value, 0.5f, 1e-6f);
}

// A tap squash: the scale is set, a sequence with the line's id plays, and a second tap kills
// it by id mid-way: the scale stays where the kill found it.
TEST_F(SequenceTest, KillByIdStopsTheSequenceAndItsMovesInPlace) {
  Vec3 scale{1.35f, 0.8f, 0.0f};
  auto squashTo = [&](Vec3 to, float duration, Ease ease) -> Tween& {
    return tweens.To([&] { return scale; }, [&](Vec3 v) { scale = v; }, to, duration).SetEase(ease);
  };
  Sequence& squash = tweens.CreateSequence();
  squash.Append(squashTo({0.93f, 1.15f, 0.0f}, 0.15f, Ease::InOutQuart))
      .Append(squashTo({1.13f, 0.92f, 0.0f}, 0.35f, Ease::InQuart))
      .Append(squashTo({1.0f, 1.0f, 0.0f}, 0.35f, Ease::OutQuart));
  squash.SetId("SlotClick_1");
  // 0.3 s is 0.15 s into the second move. InQuart at 0.15 / 0.35 is about 0.034, so x is near 0.93
  // + 0.2 * 0.034 = 0.937, just inside the bounds below.
  tweens.Tick(0.3f, 0.3f);
  const Vec3 midway = scale;
  EXPECT_GT(midway.x, 0.93f);
  EXPECT_LT(midway.x, 1.13f);
  // The count is 1 because only the sequence carries the id; its three moves stop with it but are
  // not counted.
  EXPECT_EQ(tweens.KillById("SlotClick_1"), 1u);
  tweens.Tick(1.0f, 1.0f);
  EXPECT_EQ(scale, midway);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, MoveOfAGoneOwnerIsSkippedAndTheRestGoesOn) {
  bool alive = true;
  float other = 0.0f;
  Sequence& s = tweens.CreateSequence();
  s.Append(Move(1.0f, 0.5f).SetOwner([&alive] { return alive; }))
      .Append(tweens.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.5f))
      .AppendCallback([&] { Mark("end"); });
  tweens.Tick(0.25f, 0.25f);
  const float stopped = value;
  alive = false;
  // The total of 1.25 s exceeds the 1 s timeline, so the second move and the callback must finish
  // even though the first move was dropped half way.
  tweens.Tick(1.0f, 1.0f);
  EXPECT_EQ(value, stopped);
  EXPECT_EQ(other, 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"end"}));
}

TEST_F(SequenceTest, ATweenJoinsOneSequenceOnly) {
  Sequence& first = tweens.CreateSequence();
  Sequence& second = tweens.CreateSequence();
  Tween& move = Move(1.0f, 1.0f);
  first.Append(move);
  second.Append(move);  // refused: the first sequence owns it now
  // The refused second append changes neither sequence: the first keeps its 1 s and the second
  // stays empty.
  EXPECT_FLOAT_EQ(first.Duration(), 1.0f);
  EXPECT_FLOAT_EQ(second.Duration(), 0.0f);
  TweenManager otherManager;
  Sequence& foreign = otherManager.CreateSequence();
  foreign.Append(Move(2.0f, 1.0f));  // made by another manager: refused
  EXPECT_FLOAT_EQ(foreign.Duration(), 0.0f);
}

TEST_F(SequenceTest, RestartReplaysFromTheFirstItem) {
  Sequence& s = tweens.CreateSequence();
  s.AppendCallback([&] { Mark("begin"); }).Append(Move(1.0f, 0.5f).SetEase(Ease::Linear));
  // Needed before the tick that finishes the sequence: a finished one is otherwise dropped by the
  // manager, and `s` could not be restarted.
  s.SetAutoKill(false);
  tweens.Tick(1.0f, 1.0f);
  EXPECT_EQ(value, 1.0f);
  s.Restart();
  // Restart puts the value back to the recorded start at once, without waiting for a tick.
  EXPECT_EQ(value, 0.0f);
  tweens.Tick(0.25f, 0.25f);
  EXPECT_NEAR(value, 0.5f, 1e-6f);
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "begin"}));
}

}  // namespace
}  // namespace engine
