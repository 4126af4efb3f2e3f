/*
 * Checks that scene changes are queued and carried out by later ticks, with their completion
 * callbacks called from inside those ticks. The fixture registers two scene builders, and a helper
 * ticks until a load reports back. Recorders write to a shared journal that shows when old objects
 * go, when kept ones carry on and when new ones start. Several tests clear that journal after
 * setup, so the expected lists hold just the calls under test. Release callbacks and runtime
 * shutdown come last.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "log_capture.h"
#include "recorder.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::Journal;
using testing::Recorder;

constexpr float kStep = 0.25f;

class Scenes : public ::testing::Test {
 protected:
  Scenes() {
    scenes.RegisterScene("Title", [this](Scene& scene) {
      SceneObject& logo = scene.CreateObject("Logo");
      logo.AddComponent<Recorder>(journal, "logo");
      logo.CreateChild("Shine");
    });
    scenes.RegisterScene("Restaurant", [](Scene& scene) { scene.CreateObject("Floor"); });
  }

  // Loads and ticks until the completion arrives.
  std::optional<bool> Load(const char* name) {
    // Stays empty if no completion comes within four ticks, which callers can tell apart from
    // false, a load that failed.
    std::optional<bool> result;
    scenes.LoadScene(name, [&](bool loaded) { result = loaded; });
    for (int i = 0; i < 4 && !result; ++i) {
      runtime.Tick(kStep);
    }
    return result;
  }

  // Declared before the runtime so that it is destroyed after it: tearing the runtime down
  // destroys recorders that still write here.
  Journal journal;
  Runtime runtime;
  SceneManager& scenes = runtime.GetScenes();
};

TEST_F(Scenes, LoadCompletesOnALaterFrameAndBuildsTheScene) {
  std::optional<bool> result;
  scenes.LoadScene("Title", [&](bool loaded) { result = loaded; });
  // Tests whether a value has arrived, not what it is; the value is read after the tick.
  EXPECT_FALSE(result) << "never inside the call";
  EXPECT_TRUE(scenes.IsLoading());
  runtime.Tick(kStep);
  ASSERT_TRUE(result);
  EXPECT_TRUE(*result);
  EXPECT_EQ(scenes.ActiveScene().Name(), "Title");
  ASSERT_NE(scenes.ActiveScene().Find("Logo/Shine"), nullptr);
  // Built at the start of the frame, so its objects start and update in that same frame.
  EXPECT_THAT(journal,
              ElementsAre("logo:create", "logo:enable", "logo:start", "logo:update", "logo:late"));
}

TEST_F(Scenes, ChangingSceneReleasesTheOldObjectsAndKeepsMarkedOnes) {
  SceneObject& stray = runtime.CreateObject("Stray");
  const Handle<SceneObject> strayHandle = &stray;
  ASSERT_EQ(Load("Title"), true);
  EXPECT_FALSE(strayHandle) << "the start-up scene is released too";

  SceneObject* logo = scenes.ActiveScene().Find("Logo");
  const Handle<SceneObject> logoHandle = logo;
  SceneObject& keeper = runtime.CreateObject("Keeper");
  SceneObject& keptChild = keeper.CreateChild("KeptChild");
  auto& keptRecorder = keptChild.AddComponent<Recorder>(journal, "kept");
  DontDestroyOnLoad(keptChild);  // keeps its whole tree
  EXPECT_EQ(&keeper.GetScene(), &scenes.PersistentScene());
  EXPECT_EQ(&keptChild.GetScene(), &scenes.PersistentScene());
  // Gets the kept recorder's start call out of the way, so that the journal after the next load
  // shows it merely carrying on.
  runtime.Tick(kStep);
  journal.clear();

  // The active scene is one object that is emptied and refilled on a change, so its address stays
  // the same while its contents differ.
  Scene& before = scenes.ActiveScene();
  ASSERT_EQ(Load("Restaurant"), true);
  EXPECT_EQ(&scenes.ActiveScene(), &before) << "a held scene reference stays valid";
  EXPECT_FALSE(logoHandle);
  EXPECT_EQ(scenes.ActiveScene().Name(), "Restaurant");
  EXPECT_NE(scenes.ActiveScene().Find("Floor"), nullptr);
  EXPECT_EQ(scenes.ActiveScene().Find("Logo"), nullptr);
  EXPECT_EQ(scenes.PersistentScene().Find("Keeper/KeptChild"), &keptChild);
  EXPECT_TRUE(keptRecorder.IsActiveAndEnabled());
  // The old objects go before the frame's updates run. One update and one late call show that the
  // load took a single tick.
  EXPECT_THAT(journal, ElementsAre("logo:disable", "logo:destroy", "kept:update", "kept:late"));
}

TEST_F(Scenes, UnknownSceneFailsWithALogLineAndStays) {
  testing::LogCapture log;
  ASSERT_EQ(Load("Title"), true);
  EXPECT_EQ(Load("Nowhere"), false);
  EXPECT_TRUE(log.Contains("Nowhere"));
  EXPECT_EQ(scenes.ActiveScene().Name(), "Title");
  EXPECT_NE(scenes.ActiveScene().Find("Logo"), nullptr);
}

TEST_F(Scenes, QueuedLoadsRunInRequestOrderOnePerFrame) {
  std::vector<std::string> done;
  // The callback reads the name when it runs, so the first one must come after Title is in place
  // and before Restaurant replaces it.
  scenes.LoadScene("Title", [&](bool) { done.push_back(scenes.ActiveScene().Name()); });
  scenes.LoadScene("Restaurant", [&](bool) { done.push_back(scenes.ActiveScene().Name()); });
  runtime.Tick(kStep);
  EXPECT_THAT(done, ElementsAre("Title"));
  runtime.Tick(kStep);
  EXPECT_THAT(done, ElementsAre("Title", "Restaurant"));
  EXPECT_FALSE(scenes.IsLoading());
}

TEST_F(Scenes, UnloadEmptiesTheActiveSceneInTurnWithTheLoads) {
  SceneObject& kept = runtime.CreateObject("Kept");
  DontDestroyOnLoad(kept);
  std::vector<std::string> done;
  scenes.LoadScene("Title", [&](bool) { done.push_back("loaded " + scenes.ActiveScene().Name()); });
  scenes.UnloadActiveScene([&] {
    // The count is taken inside the callback: the roots are already gone by then, and Kept is not
    // among them because it lives in the persistent scene.
    done.push_back("unloaded, " + std::to_string(scenes.ActiveScene().RootCount()) + " roots");
  });
  EXPECT_TRUE(done.empty()) << "never inside the call";
  runtime.Tick(kStep);
  const Handle<SceneObject> logo = scenes.ActiveScene().Find("Logo");
  ASSERT_TRUE(logo);
  // Drops the calls from Logo's creation and first frame, leaving those of the unload alone.
  journal.clear();
  runtime.Tick(kStep);
  EXPECT_THAT(done, ElementsAre("loaded Title", "unloaded, 0 roots"));
  EXPECT_FALSE(logo);
  EXPECT_THAT(journal, ElementsAre("logo:disable", "logo:destroy"));
  EXPECT_EQ(scenes.ActiveScene().Name(), "");
  EXPECT_FALSE(scenes.IsLoading());
  EXPECT_EQ(scenes.PersistentScene().Find("Kept"), &kept);

  // An empty scene unloads again without complaint, and loads build into it as before.
  bool again = false;
  scenes.UnloadActiveScene([&] { again = true; });
  runtime.Tick(kStep);
  EXPECT_TRUE(again);
  EXPECT_EQ(Load("Restaurant"), true);
  EXPECT_NE(scenes.ActiveScene().Find("Floor"), nullptr);
}

TEST_F(Scenes, ReleaseCallbackRunsOnceWhenTheSceneItWasGivenForGoes) {
  // What takes the scene away, and whether that released the scene loaded first.
  struct Case {
    const char* what;
    std::function<void(SceneManager&)> next;
    bool released;
  };
  const Case cases[] = {
      {"a load of another scene", [](SceneManager& s) { s.LoadScene("Restaurant"); }, true},
      {"a load of the same scene", [](SceneManager& s) { s.LoadScene("Title"); }, true},
      {"an unload", [](SceneManager& s) { s.UnloadActiveScene(); }, true},
      {"a load that fails", [](SceneManager& s) { s.LoadScene("Nowhere"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Load("Title"), true);
    const Handle<SceneObject> logo = scenes.ActiveScene().Find("Logo");
    int calls = 0;
    bool objectsGoneFirst = false;
    // The lambda refers to locals of this pass, so it has to be used up before the pass ends; the
    // final count of one checks that.
    scenes.OnActiveSceneReleased([&] {
      ++calls;
      objectsGoneFirst = !logo;
    });
    c.next(scenes);
    runtime.Tick(kStep);
    EXPECT_EQ(calls, c.released ? 1 : 0);
    EXPECT_EQ(objectsGoneFirst, c.released);
    // Given for one scene only: the next release does not call it again.
    ASSERT_EQ(Load("Restaurant"), true);
    ASSERT_EQ(Load("Title"), true);
    // After the failed load the count goes from 0 to 1 when Restaurant replaces Title; in the
    // other cases it was 1 before and stays there.
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(Scenes, ShuttingDownReleasesTheActiveScene) {
  int calls = 0;
  {
    // The counter sits outside the block because the callback fires while the runtime is being
    // destroyed.
    Runtime local;
    local.GetScenes().OnActiveSceneReleased([&] { ++calls; });
  }
  EXPECT_EQ(calls, 1);
}

TEST_F(Scenes, ShuttingDownTheRuntimeDestroysEveryScene) {
  Journal shutdown;
  {
    Runtime local;
    local.CreateObject("a").AddComponent<Recorder>(shutdown, "a");
    SceneObject& kept = local.CreateObject("kept");
    kept.AddComponent<Recorder>(shutdown, "kept");
    local.DontDestroyOnLoad(kept);
    shutdown.clear();
  }
  // The active scene goes before the persistent one, and an object is disabled before it is
  // destroyed.
  EXPECT_THAT(shutdown, ElementsAre("a:disable", "a:destroy", "kept:disable", "kept:destroy"));
}

}  // namespace
}  // namespace engine
