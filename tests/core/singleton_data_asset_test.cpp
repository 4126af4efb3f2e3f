/*
 * Checks the life of a data asset singleton: it is null until the Create() routine has done its
 * work, and stays null when the asset is not registered or does not build. A host component runs
 * the routine while the runtime is ticked frame by frame, and the tests compare the instance
 * before, during and after.
 */
#include "core/singleton_data_asset.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/config.h"
#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"

namespace data_asset_test {

// A data asset that records how it was built.
class Lookup : public Varnholt::SingletonDataAsset<Lookup>, public Varnholt::ILoader {
 public:
  bool Load() override {
    ++loads;
    // Compared during the build, this shows that the instance is already set when Load() runs, so
    // code called from a load can reach it.
    sawInstanceWhileLoading = Instance() == this;
    return true;
  }
  int loads = 0;
  bool sawInstanceWhileLoading = false;
};

class NeverRegistered : public Varnholt::SingletonDataAsset<NeverRegistered>,
                        public Varnholt::ILoader {
 public:
  bool Load() override { return true; }
};

class Host : public engine::Component {};

}  // namespace data_asset_test

namespace {

using namespace data_asset_test;

class DataAssetTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::SetLogLevel(spdlog::level::off); }
  void TearDown() override { engine::SetLogLevel(spdlog::level::info); }

  // Gives the routine at most 20 frames, a third of a second, and fails if it is still going, so a
  // stuck routine cannot hang the test.
  void RunToEnd(engine::Routine routine) {
    engine::RoutineHandle handle = host.StartRoutine(std::move(routine));
    for (int frame = 0; frame < 20 && handle.IsRunning(); ++frame)
      runtime.Tick(1.0f / 60.0f);
    EXPECT_FALSE(handle.IsRunning());
  }

  engine::Runtime runtime;
  // Made from the runtime, so it has to stay declared after it.
  Host& host = runtime.CreateObject("Host").AddComponent<Host>();
};

TEST_F(DataAssetTest, InstanceIsNullUntilCreateFinishesAndStartsNoLoad) {
  int made = 0;
  runtime.GetAssets().RegisterDataAsset<Lookup>("Lookup", [&made] {
    ++made;
    return std::make_shared<Lookup>();
  });
  EXPECT_EQ(Lookup::Instance(), nullptr);
  EXPECT_FALSE(Lookup::IsCreate());
  runtime.Tick(1.0f / 60.0f);
  // Neither asking for the instance nor running a frame may call the factory; the count rises to 1
  // once Create() runs.
  EXPECT_EQ(made, 0);

  engine::RoutineHandle loading = host.StartRoutine(Lookup::Create());
  EXPECT_EQ(Lookup::Instance(), nullptr);  // never inside the call
  for (int frame = 0; frame < 20 && loading.IsRunning(); ++frame)
    runtime.Tick(1.0f / 60.0f);

  ASSERT_TRUE(Lookup::IsCreate());
  EXPECT_EQ(made, 1);
  EXPECT_EQ(Lookup::Instance()->loads, 1);
  EXPECT_TRUE(Lookup::Instance()->sawInstanceWhileLoading);

  // Asking again keeps the asset and builds nothing twice.
  Lookup* first = Lookup::Instance();
  RunToEnd(Lookup::Create());
  EXPECT_EQ(Lookup::Instance(), first);
  EXPECT_EQ(first->loads, 1);
}

TEST_F(DataAssetTest, MissingOrInconsistentAssetLeavesTheInstanceNull) {
  RunToEnd(NeverRegistered::Create());
  EXPECT_EQ(NeverRegistered::Instance(), nullptr);

  runtime.GetAssets().RegisterDataAsset<Config>("Config", [] {
    auto config = std::make_shared<Config>();
    // Unlike the unregistered type above, the factory does return an object, so the null instance
    // below comes from its contents being refused.
    config->_textColorDefines = {{"Default_White", {}}};
    config->_eventTextColorDefines = {{"Default_White", {}}};
    return config;
  });
  // Drops an instance that may be held already, so the null below tells about this Create().
  Config::Release();
  RunToEnd(Config::Create());
  EXPECT_EQ(Config::Instance(), nullptr);
  EXPECT_FALSE(Config::IsCreate());
}

}  // namespace
