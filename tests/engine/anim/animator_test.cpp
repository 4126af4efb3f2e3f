/*
 * Steps a small state machine frame by frame and checks which states it enters, what it reports
 * and which clip events fire. Controllers are built from states with clips and transitions, and
 * the fixture's callbacks record what happens. Within one Update a requested Play takes effect
 * first, time advances, listeners get their update, and then transitions are tried, so a state is
 * reported at its end before it is left. Expected values are normalised times, meaning seconds
 * divided by the clip's length.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Alpha rises from 0 to 1 over the clip's length, so the pose's alpha equals the normalised time
// within a pass and can be checked against it.
std::shared_ptr<const AnimClip> Clip(const char* name, float length, bool loop,
                                     std::vector<AnimEvent> events = {}) {
  auto clip = std::make_shared<AnimClip>();
  clip->name = name;
  clip->length = length;
  clip->loop = loop;
  clip->alpha = {{0.0f, 0.0f}, {length, 1.0f}};
  clip->events = std::move(events);
  return clip;
}

// A screen's animator: Init plays once into Idle; the trigger "Hide" leads to Hide, which
// plays once into Gone. Show loops with an event at its start and half way.
std::shared_ptr<const AnimatorController> ScreenController() {
  auto c = std::make_shared<AnimatorController>();
  AnimLayer layer;
  layer.name = "Base";
  // A transition lists its target, its trigger and its exit time. An empty trigger with 1.0 leaves
  // when the clip has played through; a trigger without an exit time leaves as soon as it is set.
  layer.states = {
      {"Init", Clip("Init", 0.5f, false), 1.0f, {{"Idle", "", 1.0f}}},
      {"Idle", Clip("Idle", 1.0f, true), 1.0f, {{"Hide", "Hide", std::nullopt}}},
      {"Hide", Clip("Hide", 0.5f, false, {{0.25f, "Sound", "whoosh"}}), 1.0f, {{"Gone", "", 1.0f}}},
      {"Gone", nullptr, 1.0f, {}},
      {"Show",
       Clip("Show", 1.0f, true, {{0.0f, "Mark", "start"}, {0.5f, "Mark", "half"}}),
       1.0f,
       {}},
  };
  c->layers.push_back(layer);
  // A trigger has to be declared here, since SetTrigger ignores names the controller does not
  // list.
  c->triggers = {"Hide"};
  return c;
}

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() : animator(ScreenController()) {
    AnimatorListener listener;
    listener.onEnter = [this](const AnimStateInfo& s) { log.push_back("enter " + *s.name); };
    listener.onExit = [this](const AnimStateInfo& s) { log.push_back("exit " + *s.name); };
    listener.onUpdate = [this](const AnimStateInfo& s) {
      lastUpdate = *s.name;
      lastNormalized = s.normalizedTime;
    };
    // No state is entered before the first Update, so a listener added now still sees "enter
    // Init".
    animator.Subscribe(listener);
    animator.SetEventHandler("Mark", [this](const std::string& arg) { events.push_back(arg); });
    animator.SetEventHandler("Sound", [this](const std::string& arg) { events.push_back(arg); });
  }
  void Step(float dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      animator.Update(dt);
    }
  }

  Animator animator;
  std::vector<std::string> log;
  std::vector<std::string> events;
  std::string lastUpdate;
  // Outside the range of normalised times, so it marks that no update has been reported yet.
  float lastNormalized = -1.0f;
};

TEST_F(AnimatorTest, EntersTheDefaultStateAndReportsNormalisedTimeEachFrame) {
  EXPECT_EQ(animator.CurrentStateName(), "");
  struct Frame {
    float dt;
    const char* state;
    float normalized;
  };
  const Frame frames[] = {
      {0.125f, "Init", 0.25f},
      {0.125f, "Init", 0.5f},
      {0.125f, "Init", 0.75f},
  };
  for (const Frame& f : frames) {
    // The first Update enters the state and also plays its dt: 0.125 s of the 0.5 s clip is
    // already 0.25.
    Step(f.dt);
    EXPECT_EQ(lastUpdate, f.state);
    EXPECT_FLOAT_EQ(lastNormalized, f.normalized);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"enter Init"}));
  EXPECT_EQ(animator.CurrentStateName(), "Init");
}

TEST_F(AnimatorTest, ExitTimeTransitionLeavesAfterTheLastUpdateOfThePass) {
  Step(0.25f, 2);
  // The frame that reaches the exit time still reports the old state at 1, then the change.
  EXPECT_EQ(lastUpdate, "Init");
  EXPECT_FLOAT_EQ(lastNormalized, 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"enter Init", "exit Init", "enter Idle"}));
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  // Idle starts counting from 0 at the change, so 0.25 s of its 1 s clip reads 0.25.
  Step(0.25f);
  EXPECT_EQ(lastUpdate, "Idle");
  EXPECT_FLOAT_EQ(lastNormalized, 0.25f);
}

TEST_F(AnimatorTest, TriggerWaitsForAStateThatUsesItAndIsUsedUp) {
  animator.SetTrigger("Hide");  // set during Init, which has no use for it
  Step(0.25f, 2);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  EXPECT_TRUE(animator.IsTriggerSet("Hide"));
  // Idle has a transition on this trigger and no exit time to wait for, so the next update takes
  // it and clears the trigger.
  Step(0.1f);
  EXPECT_EQ(animator.CurrentStateName(), "Hide");
  EXPECT_FALSE(animator.IsTriggerSet("Hide"));
  EXPECT_EQ(log, (std::vector<std::string>{"enter Init", "exit Init", "enter Idle", "exit Idle",
                                           "enter Hide"}));
}

TEST_F(AnimatorTest, ResetTriggerCancelsIt) {
  Step(0.25f, 2);
  animator.SetTrigger("Hide");
  animator.ResetTrigger("Hide");
  // Idle would leave on the first of these updates if the trigger were still set.
  Step(0.1f, 5);
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  animator.SetTrigger("NoSuchTrigger");  // not declared: ignored
  EXPECT_FALSE(animator.IsTriggerSet("NoSuchTrigger"));
}

TEST_F(AnimatorTest, PlayChangesStateAtTheNextUpdateLeavingBeforeEntering) {
  Step(0.1f);
  EXPECT_TRUE(animator.Play("Hide"));
  EXPECT_EQ(animator.CurrentStateName(), "Hide");  // asked for: reported at once
  EXPECT_EQ(log, (std::vector<std::string>{"enter Init"}));
  // Hide starts at 0 and plays this frame, giving 0.125 / 0.5 = 0.25. The 0.1 s spent in Init is
  // not carried over.
  Step(0.125f);
  EXPECT_EQ(log, (std::vector<std::string>{"enter Init", "exit Init", "enter Hide"}));
  EXPECT_FLOAT_EQ(lastNormalized, 0.25f);
  // A refused Play returns false and leaves the current state in place.
  EXPECT_FALSE(animator.Play("Missing"));
  EXPECT_EQ(animator.CurrentStateName(), "Hide");
}

TEST_F(AnimatorTest, PlayingTheCurrentStateRestartsItQuietly) {
  Step(0.25f, 2);
  // Brings Idle to 0.5. Without the restart below, the next quarter second would report 0.75
  // instead of 0.25.
  Step(0.5f);
  animator.Play("Idle", 0, 0.0f);
  Step(0.25f);
  EXPECT_FLOAT_EQ(lastNormalized, 0.25f);
  // Restarting the current state sends neither an exit nor an enter, so listeners cannot count
  // restarts from these callbacks.
  EXPECT_EQ(log, (std::vector<std::string>{"enter Init", "exit Init", "enter Idle"}));
  animator.Play("Idle", 0, 0.5f);  // from a normalised time
  Step(0.25f);
  EXPECT_FLOAT_EQ(lastNormalized, 0.75f);
}

TEST_F(AnimatorTest, LoopEventsFireOncePerPassHoweverTheFramesFall) {
  struct Case {
    const char* name;
    float dt;
    int frames;
  };
  // 2.75 s of a 1 s loop: passes start at 0, 1 and 2, halves at 0.5, 1.5 and 2.5.
  const Case cases[] = {
      {"small frames", 0.125f, 22},
      {"frames landing on the events", 0.5f, 5},
      {"one long frame", 2.75f, 1},
  };
  // Five frames of 0.5 s end exactly at 2.5, so an event on a frame's end belongs to that frame
  // and must not fire again in the next. The single long frame has to deliver the events of each
  // pass it crosses, in order.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    // Drops the state and time left by the previous case, so each case enters Show afresh.
    animator.Rebind();
    animator.Play("Show");
    // The first frame after Play enters at time 0 and plays this frame's time too.
    Step(c.dt, c.frames);
    EXPECT_EQ(events,
              (std::vector<std::string>{"start", "half", "start", "half", "start", "half"}));
  }
}

TEST_F(AnimatorTest, OneShotEventFiresOnceEvenAsTimeGoesOn) {
  animator.Play("Hide");
  // Stops at 0.375 s, past the event at 0.25 but short of the end at 0.5, so the state is still
  // Hide.
  Step(0.125f, 3);
  EXPECT_EQ(events, (std::vector<std::string>{"whoosh"}));
  EXPECT_EQ(animator.CurrentStateName(), "Hide");
  Step(0.125f);
  EXPECT_EQ(animator.CurrentStateName(), "Gone");
  // A state without a clip is complete at once.
  Step(0.1f);
  EXPECT_FLOAT_EQ(lastNormalized, 1.0f);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(AnimatorTest, ListenerMayPlayAndUnsubscribeFromItsCallback) {
  // The staff removal pattern: once Hide has played through, something else happens.
  AnimListenerId id = 0;
  int reached = 0;
  AnimatorListener watcher;
  watcher.onUpdate = [&](const AnimStateInfo& s) {
    if (s.IsName("Hide") && s.normalizedTime >= 1.0f) {
      ++reached;
      animator.Unsubscribe(id);
      animator.Play("Show");
    }
  };
  // The callback captured id by reference and reads the value stored here, so this assignment has
  // to happen before the first Update that reaches the end of Hide.
  id = animator.Subscribe(watcher);
  animator.Play("Hide");
  // Hide ends on the second step. The two after it enter Show and give the removed watcher a
  // chance to be called again by mistake.
  Step(0.25f, 4);
  EXPECT_EQ(reached, 1);
  EXPECT_EQ(animator.CurrentStateName(), "Show");
  // Played before the first update, Hide is entered instead of the default state; the Play
  // from the callback beat the exit-time transition to Gone.
  EXPECT_EQ(log, (std::vector<std::string>{"enter Hide", "exit Hide", "enter Show"}));
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsStateAndTime) {
  Step(0.125f);
  animator.SetEnabled(false);
  Step(1.0f, 3);
  EXPECT_EQ(animator.CurrentStateName(), "Init");
  animator.SetEnabled(true);
  // The three disabled seconds add nothing: 0.125 + 0.125 s of the 0.5 s clip is 0.5.
  Step(0.125f);
  EXPECT_FLOAT_EQ(lastNormalized, 0.5f);
}

TEST_F(AnimatorTest, RebindReturnsToTheDefaultStateWithoutTriggers) {
  Step(0.25f, 2);
  animator.SetTrigger("Hide");
  animator.Rebind();
  EXPECT_FALSE(animator.IsTriggerSet("Hide"));
  // Time is reset along with the state, so this frame enters Init again and reads 0.125 / 0.5 =
  // 0.25.
  Step(0.125f);
  EXPECT_EQ(animator.CurrentStateName(), "Init");
  EXPECT_FLOAT_EQ(lastNormalized, 0.25f);
  EXPECT_EQ(log.back(), "enter Init");
}

TEST_F(AnimatorTest, PoseIsTheCurrentClipAtItsTime) {
  Step(0.25f);
  ASSERT_TRUE(animator.Pose().alpha);
  EXPECT_FLOAT_EQ(*animator.Pose().alpha, 0.5f);
  Step(0.25f, 2);  // into Idle, which loops
  // The second step above already played 0.25 s of Idle, so this makes 1.5 s. The loop wraps that
  // to 0.5, and alpha follows.
  Step(1.25f);
  EXPECT_FLOAT_EQ(*animator.Pose().alpha, 0.5f);
}

TEST(AnimatorLayersTest, AnyStateTransitionsAndLayerLookup) {
  auto c = std::make_shared<AnimatorController>();
  AnimLayer base;
  base.states = {{"Walk", Clip("Walk", 1.0f, true), 1.0f, {}},
                 {"Run", Clip("Run", 1.0f, true), 1.0f, {}},
                 {"Hit", Clip("Hit", 0.5f, false), 1.0f, {{"Walk", "", 1.0f}}}};
  // Applies whatever state is current, so neither Walk nor Run needs a transition of its own to
  // Hit.
  base.anyStateTransitions = {{"Hit", "Hit", std::nullopt}};
  AnimLayer face;
  face.states = {{"Blink", Clip("Blink", 0.2f, true), 1.0f, {}}};
  // The position in this list is the layer index. The layers run independently, each starting in
  // its first state.
  c->layers = {base, face};
  Animator animator(c);
  animator.Update(0.1f);
  EXPECT_EQ(animator.CurrentStateName(0), "Walk");
  EXPECT_EQ(animator.CurrentStateName(1), "Blink");
  EXPECT_TRUE(animator.Play("Run"));
  animator.Update(0.1f);
  animator.SetTrigger("Hit");
  animator.Update(0.1f);
  EXPECT_EQ(animator.CurrentStateName(0), "Hit");
  animator.SetTrigger("Hit");  // already in Hit: not re-entered, the trigger waits
  // Hit has played for just a fraction of its 0.5 s, so its exit to Walk is not due and cannot
  // explain the result.
  animator.Update(0.1f);
  EXPECT_EQ(animator.CurrentStateName(0), "Hit");
  EXPECT_TRUE(animator.IsTriggerSet("Hit"));
  EXPECT_TRUE(animator.HasState("Blink", 1));
  EXPECT_FALSE(animator.HasState("Blink", 0));
  EXPECT_FALSE(animator.Play("Blink", 0));
  EXPECT_TRUE(animator.Play("Blink"));  // any layer: found on layer 1
}

}  // namespace
}  // namespace engine
