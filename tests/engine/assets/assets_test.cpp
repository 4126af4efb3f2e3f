/*
 * Drives the asset loader through a Runtime, with templates and data factories registered as code.
 * A load call just queues a request; a later Tick completes requests in order and calls back with
 * the result, or with an empty one and a log line on failure. A request tied to an object is
 * dropped once that object is gone, and routines awaiting a load follow the life of their owner in
 * the same way. The final tests read plain files below a root folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../core/log_capture.h"
#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/device/test_files.h"
#include "engine/routine/routine.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tests count ticks; the length of a step has no influence on their results.
constexpr float kStep = 0.25f;

struct Materials {
  int count = 0;
};
// A second data type, left unregistered by the fixture, so tests can ask for something missing or
// of the wrong type.
struct Recipes {};

// What a template builder typically does: a tree, components, references between them.
struct Counter : Component {
  Handle<SceneObject> label;
  bool labelSetWhenCreated = false;
  // Notes whether the builder had already filled in the label, which shows that OnCreate waits
  // until the whole tree is built.
  void OnCreate() override { labelSetWhenCreated = static_cast<bool>(label); }
};

class Loader : public ::testing::Test {
 protected:
  Loader() {
    assets.RegisterTemplate("Ui/Counter", [](SceneObject& root) {
      auto& counter = root.AddComponent<Counter>();
      counter.label = &root.CreateChild("Label");
    });
    assets.RegisterTemplate("Fx/Sparkle", [](SceneObject& root) { root.SetTag("Fx"); });
    assets.RegisterDataAsset<Materials>("Materials", [this] {
      // Counts factory calls, so a test can tell a shared result from a rebuilt one and see that a
      // dropped request built nothing.
      ++factoryRuns;
      auto materials = std::make_shared<Materials>();
      materials->count = 7;
      return materials;
    });
  }

  int factoryRuns = 0;
  std::vector<std::string> order;
  Runtime runtime;
  // Must stay below runtime: members are initialised in declaration order, and this reference is
  // taken from it.
  Assets& assets = runtime.GetAssets();
};

TEST_F(Loader, InstantiateBuildsTheTreeOnALaterFrame) {
  Handle<SceneObject> made;
  bool called = false;
  assets.Instantiate("Ui/Counter", [&](Handle<SceneObject> instance) {
    called = true;
    made = instance;
  });
  EXPECT_FALSE(called) << "never inside the call";
  EXPECT_EQ(runtime.GetScenes().ActiveScene().RootCount(), 0u);
  runtime.Tick(kStep);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->Name(), "Ui/Counter");
  auto* counter = made->GetComponent<Counter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_TRUE(counter->labelSetWhenCreated) << "OnCreate runs after the builder";
  EXPECT_TRUE(counter->IsActiveAndEnabled());
  EXPECT_TRUE(assets.Owns(made));
  // Ownership covers the root of an instance and not its children, so a child cannot be released
  // on its own.
  EXPECT_FALSE(assets.Owns(counter->label));
}

TEST_F(Loader, InstantiateUnderAParent) {
  SceneObject& canvas = runtime.CreateObject("Canvas");
  Handle<SceneObject> made;
  assets.Instantiate("Fx/Sparkle", canvas.GetHandle(), [&](Handle<SceneObject> h) { made = h; });
  runtime.Tick(kStep);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->Parent(), &canvas);
  EXPECT_TRUE(made->CompareTag("Fx"));
}

TEST_F(Loader, CompletionsArriveInRequestOrderAcrossKinds) {
  assets.Instantiate("Fx/Sparkle", [&](Handle<SceneObject>) { order.push_back("sparkle"); });
  assets.LoadDataAsset<Materials>("Materials",
                                  [&](std::shared_ptr<Materials>) { order.push_back("data"); });
  // An unknown address keeps its place in the queue and completes empty in turn, without jumping
  // ahead of valid requests.
  assets.Instantiate("Missing", [&](Handle<SceneObject>) { order.push_back("missing"); });
  assets.Instantiate("Ui/Counter", [&](Handle<SceneObject>) {
    order.push_back("counter");
    // Asked during a completion: completes next frame, after everything asked before.
    assets.Instantiate("Fx/Sparkle", [&](Handle<SceneObject>) { order.push_back("nested"); });
  });
  runtime.Tick(kStep);
  EXPECT_THAT(order, ElementsAre("sparkle", "data", "missing", "counter"));
  runtime.Tick(kStep);
  EXPECT_THAT(order, ElementsAre("sparkle", "data", "missing", "counter", "nested"));
}

TEST_F(Loader, UnknownAddressesCompleteEmptyWithALogLine) {
  testing::LogCapture log;
  // An optional tells a callback that never ran from one that ran with an empty result.
  std::optional<bool> instance;
  std::optional<bool> data;
  assets.Instantiate("Ui/Nope", [&](Handle<SceneObject> h) { instance = static_cast<bool>(h); });
  assets.LoadDataAsset<Materials>("Nope",
                                  [&](std::shared_ptr<Materials> m) { data = m != nullptr; });
  runtime.Tick(kStep);
  EXPECT_EQ(instance, false);
  EXPECT_EQ(data, false);
  EXPECT_TRUE(log.Contains("Ui/Nope"));
  EXPECT_TRUE(log.Contains("no data asset at address 'Nope'"));
}

// Asks for assets from its first Update and destroys itself in the same frame, so it is gone
// by the time the loads complete.
struct ImpatientScreen : Component {
  // Points at a variable in the test, because the component no longer exists when the result is
  // checked.
  bool* called = nullptr;
  void Update(float) override {
    auto& assets = GetRuntime().GetAssets();
    // The callbacks capture this, which dangles once the object is destroyed. Passing the
    // requester, here as a handle and below as a pointer, is what lets the loader drop them.
    assets.Instantiate(
        "Ui/Counter", [this](Handle<SceneObject>) { *called = true; }, GetHandle());
    assets.LoadDataAsset<Materials>(
        "Materials", [this](std::shared_ptr<Materials>) { *called = true; }, &Owner());
    Destroy(Owner());
  }
};

TEST_F(Loader, CompletionsForAGoneRequesterAreDropped) {
  bool called = false;
  runtime.CreateObject("Screen").AddComponent<ImpatientScreen>().called = &called;
  // The first tick runs Update, which queues both loads and destroys the screen. The second gives
  // the loads a chance to complete wrongly.
  runtime.RunFixed(2, kStep);
  EXPECT_FALSE(called);
  EXPECT_EQ(runtime.GetScenes().ActiveScene().RootCount(), 0u) << "nothing built for nobody";
  EXPECT_EQ(factoryRuns, 0);
  // Dropped requests must also leave the queue and not linger as pending.
  EXPECT_EQ(assets.PendingCount(), 0u);
}

TEST_F(Loader, AGoneParentGivesAnEmptyInstance) {
  testing::LogCapture log;
  SceneObject& canvas = runtime.CreateObject("Canvas");
  // Taken while the canvas is alive, so that it later names an object that is gone, which is a
  // different case from a handle that never had one.
  const Handle<SceneObject> canvasHandle = &canvas;
  Destroy(canvas);
  runtime.Tick(kStep);
  std::optional<bool> made;
  assets.Instantiate("Fx/Sparkle", canvasHandle, [&](Handle<SceneObject> h) { made = bool(h); });
  runtime.Tick(kStep);
  EXPECT_EQ(made, false);
  // A lost parent must not turn the instance into a root object of the scene.
  EXPECT_EQ(runtime.GetScenes().ActiveScene().RootCount(), 0u);
  EXPECT_TRUE(log.Contains("parent is gone"));
}

TEST_F(Loader, DataAssetsAreMadeOnceAndShared) {
  std::shared_ptr<Materials> first;
  std::shared_ptr<Materials> second;
  assets.LoadDataAsset<Materials>("Materials", [&](std::shared_ptr<Materials> m) { first = m; });
  // Completes the first load before the second is asked for, so the shared pointer has to come
  // from a kept result and not from joining two pending requests.
  runtime.Tick(kStep);
  assets.LoadDataAsset<Materials>("Materials", [&](std::shared_ptr<Materials> m) { second = m; });
  runtime.Tick(kStep);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->count, 7);
  EXPECT_EQ(first, second);
  EXPECT_EQ(factoryRuns, 1);
}

TEST_F(Loader, FailedOrMistypedDataAssetsCompleteWithNull) {
  testing::LogCapture log;
  int attempts = 0;
  assets.RegisterDataAsset<Recipes>("Recipes", [&]() -> std::shared_ptr<Recipes> {
    // Covers both ways a factory can fail: the first attempt returns null and the second throws.
    // The exception must end up in the log and as a null result, not escape from Tick.
    if (++attempts == 1) {
      return nullptr;
    }
    throw std::runtime_error("bad row 3");
  });
  std::vector<bool> results;
  const auto note = [&](auto loaded) { results.push_back(loaded != nullptr); };
  assets.LoadDataAsset<Recipes>("Recipes", note);
  assets.LoadDataAsset<Recipes>("Recipes", note);  // a failure is not cached: tried again
  // This address holds Materials, so the request must give null and not a pointer of the wrong
  // type.
  assets.LoadDataAsset<Recipes>("Materials", note);
  runtime.Tick(kStep);
  EXPECT_THAT(results, ElementsAre(false, false, false));
  EXPECT_EQ(attempts, 2);
  EXPECT_TRUE(log.Contains("bad row 3"));
  EXPECT_TRUE(log.Contains("another type"));
}

TEST_F(Loader, ReleaseDestroysOnlyWhatTheLoaderMade) {
  testing::LogCapture log;
  Handle<SceneObject> made;
  assets.Instantiate("Ui/Counter", [&](Handle<SceneObject> h) { made = h; });
  runtime.Tick(kStep);
  ASSERT_TRUE(made);
  SceneObject& stranger = runtime.CreateObject("Stranger");
  EXPECT_FALSE(assets.Release(stranger.GetHandle()));
  EXPECT_TRUE(log.Contains("not made by the asset loader"));
  EXPECT_TRUE(assets.Release(made));
  // Ownership ends with the Release call itself, before the next tick, so a second release in the
  // same frame is refused.
  EXPECT_FALSE(assets.Owns(made));
  EXPECT_FALSE(assets.Release(made)) << "a second release is refused";
  runtime.Tick(kStep);
  EXPECT_FALSE(made);
  // The handle is empty by now, and releasing it is refused as well.
  EXPECT_FALSE(assets.Release(made));
}

TEST_F(Loader, AFailingBuilderLeavesNothingAlive) {
  testing::LogCapture log;
  bool created = false;
  struct Flag : Component {
    // Writes through a pointer to the test's variable, since the component will have been
    // discarded by the time of the check.
    bool* created = nullptr;
    explicit Flag(bool& flag) : created(&flag) {}
    void OnCreate() override { *created = true; }
  };
  assets.RegisterTemplate("Broken", [&](SceneObject& root) {
    root.AddComponent<Flag>(created);
    // Throws after a component was added, so a half-built tree exists. It has to be discarded
    // without running OnCreate on any part of it.
    throw std::runtime_error("no sprite");
  });
  std::optional<bool> made;
  assets.Instantiate("Broken", [&](Handle<SceneObject> h) { made = bool(h); });
  runtime.Tick(kStep);
  EXPECT_EQ(made, false);
  EXPECT_FALSE(created);
  EXPECT_TRUE(log.Contains("no sprite"));
  EXPECT_EQ(runtime.GetScenes().ActiveScene().RootCount(), 0u);
}

// Keeps the results outside the routine, so the tests can look at them between ticks.
struct LoadingScreen : Component {
  std::shared_ptr<Materials> materials;
  std::shared_ptr<Recipes> missing;
  bool finished = false;
};

// Awaits two loads one after the other through the two available forms. The routine holds a
// reference to the screen, so it must not resume after the screen is destroyed.
Routine LoadBoth(LoadingScreen& screen) {
  screen.materials = co_await Assets::LoadDataAsset<Materials>("Materials");
  screen.missing = co_await LoadDataAssetAsync<Recipes>("Recipes");
  screen.finished = true;
}

TEST_F(Loader, RoutinesAwaitDataAssets) {
  testing::LogCapture log;
  auto& screen = runtime.CreateObject("Loading").AddComponent<LoadingScreen>();
  screen.StartRoutine(LoadBoth(screen));
  EXPECT_EQ(screen.materials, nullptr);
  runtime.Tick(kStep);
  ASSERT_NE(screen.materials, nullptr);
  EXPECT_EQ(screen.materials->count, 7);
  EXPECT_FALSE(screen.finished);
  // The second load was not requested until the first had completed during the previous tick, so
  // it needs a tick of its own.
  runtime.Tick(kStep);
  EXPECT_TRUE(screen.finished);
  // No Recipes are registered, so the await yields null and the routine still runs to its end.
  EXPECT_EQ(screen.missing, nullptr);
}

TEST_F(Loader, ARoutineStoppedWhileLoadingNeverResumes) {
  auto& screen = runtime.CreateObject("Loading").AddComponent<LoadingScreen>();
  screen.StartRoutine(LoadBoth(screen));
  screen.StopAllRoutines();
  // Runs more ticks than the load needs, so a routine that was wrongly kept would have resumed by
  // now.
  runtime.RunFixed(3, kStep);
  EXPECT_EQ(screen.materials, nullptr);
  EXPECT_FALSE(screen.finished);
}

TEST_F(Loader, ARoutineWhoseOwnerIsDestroyedDropsItsLoad) {
  auto& screen = runtime.CreateObject("Loading").AddComponent<LoadingScreen>();
  // Posted so that the start and the destroy happen together inside a tick, before the load can
  // complete.
  runtime.Post([&screen] {
    screen.StartRoutine(LoadBoth(screen));
    Destroy(screen.Owner());
  });
  runtime.RunFixed(3, kStep);
  // The screen is gone here, so the checks read the fixture's counter and the runtime and not the
  // component.
  EXPECT_EQ(factoryRuns, 0);
  EXPECT_EQ(runtime.GetRoutines().RunningCount(), 0u);
}

class AssetFiles : public ::testing::Test {
 protected:
  AssetFiles() : root(scratch.Path()) {
    std::filesystem::create_directories(root / "tables");
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test reads it.
    std::ofstream(root / "tables" / "Materials.json") << R"([{"id": 1}])";
    runtime.GetAssets().SetAssetRoot(root);
  }
  // Must be declared before root, whose initialiser reads its path.
  engine::testing::TempFolder scratch;
  std::filesystem::path root;
  Runtime runtime;
};

TEST_F(AssetFiles, ReadsFilesUnderTheRoot) {
  EXPECT_EQ(runtime.GetAssets().ReadAssetFile("tables/Materials.json"), R"([{"id": 1}])");
}

TEST_F(AssetFiles, RefusesMissingFilesAndPathsOutsideTheRoot) {
  testing::LogCapture log;
  // The first path is inside the root but missing. Others leave it: one climbs at once, one enters
  // a folder before climbing out, and one is absolute, which would replace the root if simply
  // joined to it.
  for (const char* path :
       {"tables/Nope.json", "../secret.txt", "tables/../../x", "/etc/passwd", ""}) {
    EXPECT_EQ(runtime.GetAssets().ReadAssetFile(path), std::nullopt) << path;
  }
  EXPECT_TRUE(log.Contains("must stay inside the asset root"));
  EXPECT_TRUE(log.Contains("could not be opened"));
}

TEST_F(AssetFiles, RefusesWhatIsNotARegularFileWithoutBlocking) {
  std::filesystem::create_directory(root / "tables" / "Folder.json");
  // Opening a FIFO for reading normally waits for a writer. None exists here, so a reader that
  // opens first and checks later would hang.
  const engine::testing::TestFifo fifo(root / "tables" / "Fifo.json");
  ASSERT_TRUE(fifo.Made());
  testing::LogCapture log;
  // Both start with a value, so an empty result proves that the read ran and was refused.
  std::optional<std::string> folder{"x"}, piped{"x"};
  EXPECT_TRUE(fifo.RunsWithoutBlocking([&] {
    folder = runtime.GetAssets().ReadAssetFile("tables/Folder.json");
    piped = runtime.GetAssets().ReadAssetFile("tables/Fifo.json");
  }));
  EXPECT_EQ(folder, std::nullopt);
  EXPECT_EQ(piped, std::nullopt);
  EXPECT_TRUE(log.Contains("Folder.json\" is a folder, not a regular file"));
  EXPECT_TRUE(log.Contains("Fifo.json\" is a FIFO, not a regular file"));
}

}  // namespace
}  // namespace engine
