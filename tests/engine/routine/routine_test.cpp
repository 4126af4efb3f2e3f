/*
 * Drives coroutines through a real Runtime and checks when they resume, how they nest and what
 * ends them. The small routines at the top write to a journal or set a flag at each stage, and the
 * tests tick the runtime by a fixed step and compare what was written. A routine belongs to the
 * component that started it, here a Host, and lives until it finishes, is stopped, throws or loses
 * an active owner. FrameGuard shows the moment a coroutine frame is really freed, which a journal
 * alone could not show.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../core/log_capture.h"
#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/routine/awaitables.h"
#include "engine/routine/routine.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Journal = std::vector<std::string>;

// A quarter is exact in binary, so four steps add up to exactly one second and the expected frame
// counts do not hang on rounding.
constexpr float kStep = 0.25f;

// Marks when a routine's frame is destroyed, finished or not.
struct FrameGuard {
  // Points at a flag in the test, which has to outlive the coroutine frame because the destructor
  // writes through it.
  bool* destroyed;
  ~FrameGuard() { *destroyed = true; }
};

class Host : public Component {
 public:
  // Null by default, so Host adds no update or late notes to tests that use it just as an owner.
  Journal* journal = nullptr;

 protected:
  void Update(float) override { Note("update"); }
  void LateUpdate(float) override { Note("late"); }

 private:
  void Note(const char* what) {
    if (journal != nullptr) {
      journal->push_back(what);
    }
  }
};

// The coroutine frame keeps the reference, not a copy, so the journal must outlive the routine.
// The same holds for the reference parameters of the routines below.
Routine Steps(Journal& journal) {
  journal.push_back("a");
  co_await NextFrame();
  journal.push_back("b");
  co_await NextFrame();
  journal.push_back("c");
}

Routine AtEndOfFrames(Journal& journal) {
  co_await EndOfFrame();
  journal.push_back("eof 1");
  co_await EndOfFrame();
  journal.push_back("eof 2");
}

Routine Wait(float seconds, bool realtime, bool& done) {
  if (realtime) {
    co_await WaitSecondsRealtime(seconds);
  } else {
    co_await WaitSeconds(seconds);
  }
  done = true;
}

Routine Until(const bool& flag, Journal& journal) {
  // The flag is captured by reference so that a change the test makes between frames is seen at
  // the next check.
  co_await WaitUntil([&flag] { return flag; });
  journal.push_back("until");
}

Routine Grandchild(Journal& journal) {
  journal.push_back("g1");
  co_await NextFrame();
  journal.push_back("g2");
}

Routine Child(Journal& journal, bool nested) {
  journal.push_back("c1");
  co_await NextFrame();
  if (nested) {
    co_await Grandchild(journal);
  }
  journal.push_back("c2");
}

Routine Parent(Journal& journal, bool nested) {
  journal.push_back("p1");
  co_await Child(journal, nested);
  journal.push_back("p2");
}

Routine Guarded(bool& parentGone, bool& childGone, Journal& journal);

Routine GuardedChild(bool& gone, Journal& journal) {
  FrameGuard guard{&gone};
  // Far longer than the test's normal steps cover, so the chain is still waiting when it is
  // cancelled.
  co_await WaitSeconds(100.0f);
  journal.push_back("child resumed");
}

Routine Guarded(bool& parentGone, bool& childGone, Journal& journal) {
  FrameGuard guard{&parentGone};
  co_await GuardedChild(childGone, journal);
  journal.push_back("parent resumed");
}

class Routines : public ::testing::Test {
 protected:
  Routines() : host(runtime.CreateObject("host").AddComponent<Host>()) {}

  // Returns how many ticks it took until the flag was set, counting from 1, or -1 if it stayed
  // false for the whole limit.
  int FramesUntil(const bool& flag, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      runtime.Tick(kStep);
      if (flag) {
        return frame;
      }
    }
    return -1;
  }

  // Declared before the runtime and so destroyed after it, since routines still held there refer
  // to this journal. The host reference comes last because its initialiser needs the runtime.
  Journal journal;
  Runtime runtime;
  Host& host;
};

TEST_F(Routines, RunsAtOnceToTheFirstWaitThenOneStepPerFrame) {
  RoutineHandle handle = host.StartRoutine(Steps(journal));
  EXPECT_THAT(journal, ElementsAre("a"));
  EXPECT_TRUE(handle.IsRunning());
  runtime.Tick(kStep);
  EXPECT_THAT(journal, ElementsAre("a", "b"));
  runtime.Tick(kStep);
  EXPECT_THAT(journal, ElementsAre("a", "b", "c"));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(runtime.GetRoutines().RunningCount(), 0u);
}

// The second wait is asked for during the end-of-frame step itself, and it must not be met by that
// same step. Hence "eof 2" comes a whole frame later.
TEST_F(Routines, EndOfFrameResumesAfterLateUpdateOncePerFrame) {
  host.StartRoutine(AtEndOfFrames(journal));
  host.journal = &journal;
  runtime.Tick(kStep);
  runtime.Tick(kStep);
  EXPECT_THAT(journal, ElementsAre("update", "late", "eof 1", "update", "late", "eof 2"));
}

struct SecondsCase {
  const char* name;
  float scale;
  float seconds;
  bool realtime;
  int frames;  // -1: still waiting after 20 frames
};

// At scale 2 a tick counts as 0.25 * 2 = 0.5 scaled seconds, so one second takes 2 frames, while
// the realtime wait still takes 4. A wait of zero seconds is not skipped: it costs one frame.
TEST_F(Routines, WaitSecondsCountsScaledOrRealTime) {
  const SecondsCase cases[] = {
      {"scaled at 1", 1.0f, 1.0f, false, 4},  {"scaled at 2", 2.0f, 1.0f, false, 2},
      {"scaled at 0", 0.0f, 1.0f, false, -1}, {"realtime at 0", 0.0f, 1.0f, true, 4},
      {"realtime at 2", 2.0f, 1.0f, true, 4}, {"zero seconds", 1.0f, 0.0f, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runtime.SetTimeScale(c.scale);
    bool done = false;
    host.StartRoutine(Wait(c.seconds, c.realtime, done));
    EXPECT_FALSE(done);
    EXPECT_EQ(FramesUntil(done, 20), c.frames);
    // The "scaled at 0" routine is still waiting here and holds a reference to this pass's local
    // flag, so it has to be stopped before the flag goes out of scope.
    host.StopAllRoutines();
  }
}

TEST_F(Routines, WaitUntilChecksEachFrameAndSkipsWhenAlreadyTrue) {
  bool flag = false;
  host.StartRoutine(Until(flag, journal));
  runtime.RunFixed(3, kStep);
  EXPECT_THAT(journal, IsEmpty());
  flag = true;
  runtime.Tick(kStep);
  EXPECT_THAT(journal, ElementsAre("until"));

  journal.clear();
  host.StartRoutine(Until(flag, journal));
  EXPECT_THAT(journal, ElementsAre("until")) << "a true condition costs no frame";
}

// A child runs at once up to its own first wait, within the call that awaits it. When it ends, the
// parent goes on in the same frame: in the nested case the second tick runs "g2", "c2" and "p2"
// together.
TEST_F(Routines, AwaitingAChildResumesTheParentWhenTheChildEnds) {
  host.StartRoutine(Parent(journal, false));
  EXPECT_THAT(journal, ElementsAre("p1", "c1"));
  runtime.Tick(kStep);
  EXPECT_THAT(journal, ElementsAre("p1", "c1", "c2", "p2"));

  journal.clear();
  RoutineHandle nested = host.StartRoutine(Parent(journal, true));
  runtime.Tick(kStep);
  EXPECT_THAT(journal, ElementsAre("p1", "c1", "g1"));
  runtime.Tick(kStep);
  EXPECT_THAT(journal, ElementsAre("p1", "c1", "g1", "g2", "c2", "p2"));
  EXPECT_FALSE(nested.IsRunning());
}

// One way of ending a routine. The lambdas in the table capture nothing, so they convert to this
// plain function pointer and take what they need as arguments.
struct CancelCase {
  const char* name;
  void (*cancel)(Runtime& frames, Host& owner, RoutineHandle& handle);
};

TEST_F(Routines, StoppingDisablingOrDestroyingTheOwnerDestroysTheWholeChain) {
  const CancelCase cases[] = {
      {"stop handle", [](Runtime&, Host&, RoutineHandle& h) { h.Stop(); }},
      {"stop all", [](Runtime&, Host& owner, RoutineHandle&) { owner.StopAllRoutines(); }},
      {"disable component", [](Runtime&, Host& owner, RoutineHandle&) { owner.SetEnabled(false); }},
      {"deactivate parent",
       [](Runtime&, Host& owner, RoutineHandle&) { owner.Owner().Parent()->SetActive(false); }},
      {"destroy owner",
       [](Runtime& frames, Host& owner, RoutineHandle&) {
         // Destroy takes effect during a tick, so this case needs one before the checks that
         // follow.
         Destroy(owner.Owner());
         frames.Tick(kStep);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Journal local;
    // A fresh pair of objects for each case, since the cases leave them disabled, inactive or
    // destroyed.
    SceneObject& parent = runtime.CreateObject("parent");
    Host& child = parent.CreateChild("child").AddComponent<Host>();
    bool parentGone = false;
    bool childGone = false;
    RoutineHandle handle = child.StartRoutine(Guarded(parentGone, childGone, local));
    runtime.Tick(kStep);
    ASSERT_TRUE(handle.IsRunning());
    c.cancel(runtime, child, handle);
    EXPECT_TRUE(parentGone);
    EXPECT_TRUE(childGone);
    EXPECT_FALSE(handle.IsRunning());
    // One tick now counts as 250 scaled seconds, past the child's wait of 100, so a routine that
    // had survived would resume and write to the journal.
    runtime.SetTimeScale(1000.0f);
    runtime.RunFixed(2, kStep);
    runtime.SetTimeScale(1.0f);
    EXPECT_THAT(local, IsEmpty());
    Destroy(parent);
    runtime.Tick(kStep);
  }
  EXPECT_EQ(runtime.GetRoutines().RunningCount(), 0u);
}

// Disabling cancels the routine rather than pausing it, so "b" and "c" are never written even
// after three more frames.
TEST_F(Routines, ReEnablingDoesNotResumeACancelledRoutine) {
  host.StartRoutine(Steps(journal));
  host.SetEnabled(false);
  host.SetEnabled(true);
  runtime.RunFixed(3, kStep);
  EXPECT_THAT(journal, ElementsAre("a"));
}

TEST_F(Routines, StartingOnAnInactiveComponentIsRefused) {
  testing::LogCapture log;
  host.SetEnabled(false);
  RoutineHandle handle = host.StartRoutine(Steps(journal));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(log.Contains("not started"));
}

Routine DisablesItsOwner(Host& host, Journal& journal, bool& gone) {
  FrameGuard guard{&gone};
  host.SetEnabled(false);
  journal.push_back("still running");  // the frame lives until this routine suspends
  co_await NextFrame();
  journal.push_back("resumed");
}

// The owner is disabled during the routine's first run, inside StartRoutine. The frame is freed
// when the routine reaches its wait, so it is already gone when that call returns.
TEST_F(Routines, ARoutineThatDisablesItsOwnOwnerEndsAtItsNextWait) {
  bool gone = false;
  RoutineHandle handle = host.StartRoutine(DisablesItsOwner(host, journal, gone));
  EXPECT_TRUE(gone);
  EXPECT_FALSE(handle.IsRunning());
  runtime.Tick(kStep);
  EXPECT_THAT(journal, ElementsAre("still running"));
}

Routine Throws(bool& gone) {
  FrameGuard guard{&gone};
  co_await NextFrame();
  throw std::runtime_error("spilled milk");
}

Routine AwaitsAThrower(Journal& journal, bool& gone) {
  co_await Throws(gone);
  journal.push_back("parent resumed");
}

// The exception is thrown in the child, yet the waiting parent is ended as well instead of being
// resumed. The owner stays active, and the exception does not leave Tick.
TEST_F(Routines, AnExceptionEndsTheWholeChainWithALogLine) {
  testing::LogCapture log;
  bool gone = false;
  RoutineHandle handle = host.StartRoutine(AwaitsAThrower(journal, gone));
  runtime.Tick(kStep);
  EXPECT_TRUE(log.Contains("spilled milk"));
  EXPECT_TRUE(gone);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(host.IsActiveAndEnabled());
}

Routine StopsItself(RoutineHandle& self, Journal& journal) {
  // This wait is needed before the handle is used: the caller assigns it after StartRoutine
  // returns, so during the first run it would still be empty.
  co_await NextFrame();
  self.Stop();
  journal.push_back("after stop");
  co_await NextFrame();
  journal.push_back("resumed");
}

TEST_F(Routines, ARoutineCanStopItself) {
  RoutineHandle handle;
  handle = host.StartRoutine(StopsItself(handle, journal));
  runtime.RunFixed(3, kStep);
  EXPECT_THAT(journal, ElementsAre("after stop"));
  EXPECT_FALSE(handle.IsRunning());
}

// Calling a coroutine function creates its frame without running the body. The guard inside was
// therefore never constructed, and freeing the frame runs no guard destructor.
TEST_F(Routines, UnstartedRoutinesAreDestroyedUnrun) {
  bool gone = false;
  bool childGone = false;
  {
    Routine never = Guarded(gone, childGone, journal);
    EXPECT_TRUE(never.Valid());
  }
  EXPECT_FALSE(gone) << "the body never ran, so nothing was constructed";
  EXPECT_THAT(journal, IsEmpty());
}

}  // namespace
}  // namespace engine
