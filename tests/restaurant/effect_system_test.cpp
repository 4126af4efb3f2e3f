/*
 * Checks how clearing the effect registry hands back what it holds. The test fills the public
 * containers by hand with a plain scene object, an instance made by the asset loader and an empty
 * entry. A single Clear must run the queued return callbacks in order, empty the containers and
 * give up both objects. A runtime tick then lets the handles show that the objects are gone.
 */
#include "restaurant/effect_system.h"

#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace {

struct SparkleEffect {};
struct SmokeEffect {};

TEST(EffectSystemClear, InstancesInUseReturnThenEveryEffectObjectGoes) {
  engine::Runtime runtime;
  runtime.GetAssets().RegisterTemplate(
      "Effect/Smoke", [](engine::SceneObject& root) { root.AddComponent<engine::Component>(); });
  engine::Handle<engine::SceneObject> loaded;
  runtime.GetAssets().Instantiate(
      "Effect/Smoke", [&loaded](engine::Handle<engine::SceneObject> made) { loaded = made; });
  // The callback fills the handle, so a tick runs before loaded is checked and dereferenced below.
  runtime.Tick(0.0f);
  ASSERT_TRUE(loaded);

  EffectSystem effects;
  engine::SceneObject& single = runtime.CreateObject("Sparkle");
  const engine::Handle<engine::SceneObject> singleObject(&single);
  effects.EffectDic[typeid(SparkleEffect)] = &single.AddComponent<engine::Component>();
  effects.EffectDic[typeid(int)] = {};  // a load still on its way
  effects.MultiEffectDic[typeid(SmokeEffect)].push_back(loaded->GetComponent<engine::Component>());

  std::vector<std::string> returned;
  for (const char* name : {"first", "second"}) {
    // name is captured by value because the callbacks run after the loop variable is gone.
    effects.ForceCollect.push_back({{}, [&returned, name] { returned.push_back(name); }});
  }
  effects.Clear();
  EXPECT_EQ(returned, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(effects.ForceCollect.empty());
  EXPECT_TRUE(effects.EffectDic.empty());
  EXPECT_TRUE(effects.MultiEffectDic.empty());
  EXPECT_FALSE(runtime.GetAssets().Owns(loaded)) << "the loader's own instance is released";

  runtime.Tick(0.0f);
  EXPECT_FALSE(singleObject);
  EXPECT_FALSE(loaded);

  effects.Clear();  // nothing left: nothing runs twice
  EXPECT_EQ(returned.size(), 2u);
}

}  // namespace
