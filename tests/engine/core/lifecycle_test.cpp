/*
 * Pins down the order and timing of component callbacks while scene objects are created, switched
 * on and off, and destroyed. Recorder components write their callbacks to a shared journal, which
 * the tests compare exactly and clear when just the later calls matter. Create and enable run
 * inside the call that causes them, unless a build scope holds them back; start, update and late
 * update run in Tick, and destruction is carried out at its end. Handles show whether an object is
 * gone, because plain references dangle after that.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "log_capture.h"
#include "recorder.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Journal;
using testing::Recorder;

constexpr float kStep = 0.25f;

// Runs a function from its Update, once or every frame.
class Hook : public Component {
 public:
  explicit Hook(std::function<void()> onUpdate) : onUpdate_(std::move(onUpdate)) {}

 protected:
  void Update(float) override { onUpdate_(); }

 private:
  std::function<void()> onUpdate_;
};

class Lifecycle : public ::testing::Test {
 protected:
  Journal journal;  // before the runtime: teardown still writes to it
  Runtime runtime;
};

// Start belongs to the first tick, not to AddComponent, and isn't repeated in the second.
TEST_F(Lifecycle, CreateAndEnableAtOnceThenStartBeforeTheFirstUpdate) {
  SceneObject& object = runtime.CreateObject("cat");
  object.AddComponent<Recorder>(journal, "a");
  EXPECT_THAT(journal, ElementsAre("a:create", "a:enable"));

  journal.clear();
  runtime.Tick(kStep);
  EXPECT_THAT(journal, ElementsAre("a:start", "a:update", "a:late"));

  journal.clear();
  runtime.Tick(kStep);
  EXPECT_THAT(journal, ElementsAre("a:update", "a:late"));
}

TEST_F(Lifecycle, InactiveObjectGetsNothingUntilActivated) {
  SceneObject& object = runtime.CreateObject("cat");
  object.SetActive(false);
  object.AddComponent<Recorder>(journal, "a");
  runtime.Tick(kStep);
  EXPECT_THAT(journal, IsEmpty());

  // Create was held back along with enable. Both run inside this call, before the next tick, while
  // start still waits for the frame.
  object.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("a:create", "a:enable"));
  journal.clear();
  runtime.Tick(kStep);
  EXPECT_THAT(journal, ElementsAre("a:start", "a:update", "a:late"));
}

// Two flags are at work: an object's own and the one that follows from its parents. The sleeper's
// own flag is off, so its recorder stays out of the journal even when the parent comes back.
TEST_F(Lifecycle, HierarchyActivationTogglesDescendantsButRespectsTheirOwnFlag) {
  SceneObject& parent = runtime.CreateObject("parent");
  SceneObject& child = parent.CreateChild("child");
  SceneObject& sleeper = parent.CreateChild("sleeper");
  child.AddComponent<Recorder>(journal, "child");
  sleeper.SetActive(false);
  sleeper.AddComponent<Recorder>(journal, "sleeper");
  // Uses up the child's start, so the later frame can show that enabling again doesn't repeat it.
  runtime.Tick(kStep);
  journal.clear();

  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_THAT(journal, ElementsAre("child:disable"));
  runtime.Tick(kStep);
  EXPECT_THAT(journal, ElementsAre("child:disable"));  // no updates while inactive

  journal.clear();
  parent.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("child:enable"));
  EXPECT_FALSE(sleeper.ActiveInHierarchy());
  journal.clear();
  runtime.Tick(kStep);
  EXPECT_THAT(journal, ElementsAre("child:update", "child:late"));  // started only once
}

TEST_F(Lifecycle, ComponentEnabledFlagDrivesEnableAndDisable) {
  SceneObject& object = runtime.CreateObject("cat");
  auto& recorder = object.AddComponent<Recorder>(journal, "a");
  runtime.Tick(kStep);
  journal.clear();

  recorder.SetEnabled(false);
  EXPECT_FALSE(recorder.IsActiveAndEnabled());
  // The frame spent disabled must leave no trace between the disable and enable entries.
  runtime.Tick(kStep);
  recorder.SetEnabled(true);
  runtime.Tick(kStep);
  EXPECT_THAT(journal, ElementsAre("a:disable", "a:enable", "a:update", "a:late"));
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNotEnabledOrStarted) {
  SceneObject& object = runtime.CreateObject("cat");
  object.SetActive(false);
  auto& recorder = object.AddComponent<Recorder>(journal, "a");
  recorder.SetEnabled(false);
  // Activating the object creates the component whatever its own flag says. Enable and start wait
  // until that flag is set too.
  object.SetActive(true);
  runtime.Tick(kStep);
  EXPECT_THAT(journal, ElementsAre("a:create"));

  recorder.SetEnabled(true);
  runtime.Tick(kStep);
  EXPECT_THAT(journal, ElementsAre("a:create", "a:enable", "a:start", "a:update", "a:late"));
}

// Updates run for both objects before the late steps. In teardown, disable goes from parent to
// child but destroy from child to parent, so a child gets its destroy call before its parent does.
TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameAndTakesTheChildren) {
  SceneObject& parent = runtime.CreateObject("parent");
  SceneObject& child = parent.CreateChild("child");
  parent.AddComponent<Recorder>(journal, "parent");
  child.AddComponent<Recorder>(journal, "child");
  const Handle<SceneObject> parentHandle = &parent;
  const Handle<SceneObject> childHandle = &child;
  const Handle<Recorder> recorderHandle = child.GetComponent<Recorder>();
  runtime.Tick(kStep);
  journal.clear();

  Destroy(parent);
  EXPECT_TRUE(parentHandle);  // still there for the rest of the frame
  runtime.Tick(kStep);
  EXPECT_FALSE(parentHandle);
  EXPECT_FALSE(childHandle);
  EXPECT_FALSE(recorderHandle);
  EXPECT_EQ(runtime.GetScenes().ActiveScene().RootCount(), 0u);
  EXPECT_THAT(journal,
              ElementsAre("parent:update", "child:update", "parent:late", "child:late",
                          "parent:disable", "child:disable", "child:destroy", "parent:destroy"));
}

// One second is four frames of 0.25 s. Three leave the object alive, ten paused frames add
// nothing, and the fourth unpaused one ends it.
TEST_F(Lifecycle, DelayedDestroyCountsScaledSeconds) {
  SceneObject& object = runtime.CreateObject("cat");
  const Handle<SceneObject> handle = &object;
  Destroy(object, 1.0f);
  runtime.RunFixed(3, kStep);
  EXPECT_TRUE(handle);
  runtime.SetTimeScale(0.0f);
  runtime.RunFixed(10, kStep);
  EXPECT_TRUE(handle) << "paused time must not count";
  runtime.SetTimeScale(1.0f);
  runtime.Tick(kStep);
  EXPECT_FALSE(handle);
}

TEST_F(Lifecycle, DestroyingAnotherObjectDuringUpdateIsSafe) {
  SceneObject& killer = runtime.CreateObject("killer");
  SceneObject& victim = runtime.CreateObject("victim");
  auto& victimRecorder = victim.AddComponent<Recorder>(journal, "victim");
  const Handle<Recorder> victimHandle = &victimRecorder;
  const Handle<SceneObject> victimObject = &victim;
  // Destroy called from an Update is put off to the end of the frame, so neither object disappears
  // while the frame is still stepping through components. The handle check keeps the hook from
  // touching a victim that is already gone.
  killer.AddComponent<Hook>([&] {
    if (victimObject) {
      Destroy(*victimObject);
      Destroy(killer);  // and itself, mid-update
    }
  });
  runtime.Tick(kStep);
  // The victim still finishes the frame it was destroyed in.
  EXPECT_THAT(journal,
              ElementsAre("victim:create", "victim:enable", "victim:start", "victim:update",
                          "victim:late", "victim:disable", "victim:destroy"));
  EXPECT_FALSE(victimHandle);
  // One more frame shows that stepping still works after both objects have left.
  runtime.Tick(kStep);
  EXPECT_EQ(runtime.GetScenes().ActiveScene().RootCount(), 0u);
}

// Create and enable run inside AddComponent, but the newcomer gets no start, update or late step
// in the frame that added it. The flag is needed because the hook runs again in the second frame.
TEST_F(Lifecycle, ComponentsAddedDuringUpdateStartNextFrame) {
  SceneObject& object = runtime.CreateObject("cat");
  bool added = false;
  object.AddComponent<Hook>([&] {
    if (!added) {
      added = true;
      object.AddComponent<Recorder>(journal, "late");
    }
  });
  runtime.Tick(kStep);
  EXPECT_THAT(journal, ElementsAre("late:create", "late:enable"));
  journal.clear();
  runtime.Tick(kStep);
  EXPECT_THAT(journal, ElementsAre("late:start", "late:update", "late:late"));
}

// A single component follows the same rule as an object: it finishes the frame, then gets disable
// and destroy. The recorder reference is dead after the tick, so the checks ask the object
// instead.
TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
  SceneObject& object = runtime.CreateObject("cat");
  auto& recorder = object.AddComponent<Recorder>(journal, "a");
  runtime.Tick(kStep);
  journal.clear();
  Destroy(recorder);
  runtime.Tick(kStep);
  EXPECT_THAT(journal, ElementsAre("a:update", "a:late", "a:disable", "a:destroy"));
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(object.ComponentCount(), 0u);
}

// Destroy is the counterpart of create. A component on an object that was never active had no
// create call, so it is removed without callbacks.
TEST_F(Lifecycle, NeverActivatedComponentGetsNoDestroyCall) {
  SceneObject& object = runtime.CreateObject("cat");
  object.SetActive(false);
  object.AddComponent<Recorder>(journal, "a");
  Destroy(object);
  runtime.Tick(kStep);
  EXPECT_THAT(journal, IsEmpty());
}

// Destroying the second object from the first one's callback adds work while destruction is under
// way. That work must be done before Tick returns, since just one frame is run.
TEST_F(Lifecycle, DestroyDuringDestroyCallbackRunsInTheSameFrame) {
  struct Chain : Component {
    // A handle reads as empty once its object is gone, so the callback can test it before use.
    Handle<SceneObject> next;
    void OnDestroy() override {
      if (next) {
        Destroy(*next);
      }
    }
  };
  SceneObject& first = runtime.CreateObject("first");
  SceneObject& second = runtime.CreateObject("second");
  first.AddComponent<Chain>().next = &second;
  const Handle<SceneObject> secondHandle = &second;
  Destroy(first);
  runtime.Tick(kStep);
  EXPECT_FALSE(secondHandle);
}

TEST_F(Lifecycle, AnExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
  // In place before the tick, so it sees the message logged there.
  testing::LogCapture log;
  SceneObject& object = runtime.CreateObject("thrower");
  object.AddComponent<Hook>([] { throw std::runtime_error("boom"); });
  // Added after the thrower and so stepped after it: its one update shows that the frame went on
  // past the exception.
  auto& recorder = runtime.CreateObject("other").AddComponent<Recorder>(journal, "other");
  runtime.Tick(kStep);
  EXPECT_EQ(recorder.updates, 1);
  EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(Lifecycle, ReactivationInsideDisableCallbackIsHonoured) {
  // A callback that flips the state back must leave the flags and the calls consistent.
  struct Stubborn : Component {
    int enables = 0;
    int disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override {
      ++disables;
      // Reacts to the first disable alone; without this test it would switch itself back on each
      // time it was disabled.
      if (disables == 1) {
        Owner().SetActive(true);
      }
    }
  };
  SceneObject& object = runtime.CreateObject("stubborn");
  auto& stubborn = object.AddComponent<Stubborn>();
  // This call runs OnDisable, which activates the object again before the call returns. The outer
  // call must not then finish by marking the object inactive. The counts come out as two enables,
  // from adding and reactivating, and one disable.
  object.SetActive(false);
  EXPECT_TRUE(object.ActiveInHierarchy());
  EXPECT_TRUE(stubborn.IsActiveAndEnabled());
  EXPECT_EQ(stubborn.enables, 2);
  EXPECT_EQ(stubborn.disables, 1);
}

// Without the scope, AddComponent would run OnCreate at once, before the target is assigned on the
// next line, and sawTarget would stay false. The callbacks run when the scope closes, with no tick
// needed.
TEST_F(Lifecycle, BuildScopeHoldsCallbacksUntilTheTreeIsFinished) {
  struct NeedsTarget : Component {
    Handle<SceneObject> target;
    bool sawTarget = false;
    void OnCreate() override { sawTarget = static_cast<bool>(target); }
  };
  NeedsTarget* component = nullptr;
  {
    Runtime::BuildScope building(runtime);
    SceneObject& root = runtime.CreateObject("root");
    component = &root.AddComponent<NeedsTarget>();
    component->target = &root.CreateChild("target");
  }
  EXPECT_TRUE(component->sawTarget);
  EXPECT_TRUE(component->IsActiveAndEnabled());
}

// Only the late step of its own; its Update is the base one.
class LateOnly : public Component {
 public:
  // The journal is kept as a plain pointer and must outlive the component.
  LateOnly(Journal& journal, std::string name) : journal_(&journal), name_(std::move(name)) {}

 protected:
  void LateUpdate(float) override { journal_->push_back(name_ + ":late"); }

 private:
  Journal* journal_;
  std::string name_;
};

TEST_F(Lifecycle, ComponentsWithoutAFrameStepAreSkippedAndTheOthersKeepTheirOrder) {
  SceneObject& object = runtime.CreateObject("cat");
  object.AddComponent<Recorder>(journal, "a");
  auto& quiet = object.AddComponent<LateOnly>(journal, "q");
  object.AddComponent<Recorder>(journal, "b");
  // The journal is cleared before each frame, so only the third is compared and the start calls of
  // the first don't appear.
  for (int frame = 0; frame < 3; ++frame) {
    journal.clear();
    runtime.Tick(kStep);
  }
  EXPECT_THAT(journal, ElementsAre("a:update", "b:update", "a:late", "q:late", "b:late"));

  // Off and on again: back at the end of the enable order, still with its late step only.
  quiet.SetEnabled(false);
  quiet.SetEnabled(true);
  for (int frame = 0; frame < 2; ++frame) {
    journal.clear();
    runtime.Tick(kStep);
  }
  // Enabling again put the component behind "b", so its late step has moved from the middle to the
  // end.
  EXPECT_THAT(journal, ElementsAre("a:update", "b:update", "a:late", "b:late", "q:late"));
}

}  // namespace
}  // namespace engine
