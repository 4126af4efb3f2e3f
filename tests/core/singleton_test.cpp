/*
 * Checks component singletons: how their object is named, found or made, and how long it lives.
 * Instance() takes no runtime, so a test sets up its own engine::Runtime first and then asks the
 * type. Scene loads and destruction take effect over frames, which is why the tests tick before
 * they look at handles.
 */
#include "core/singleton.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "core/config.h"
#include "core/utility.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"

namespace singleton_test {

struct Plain {};
template <class T>
struct Wrapper {
  // Nested in a template, so its full name carries arguments ahead of the last scope.
  struct Leaf {};
};

class FoundRoot : public Varnholt::Singleton<FoundRoot> {};
class MadeRoot : public Varnholt::Singleton<MadeRoot> {};
class DestroyedRoot : public Varnholt::Singleton<DestroyedRoot> {};

}  // namespace singleton_test

namespace {

using namespace singleton_test;

// Arguments can hold scopes too: cutting singleton_test::Wrapper<singleton_test::Plain> at its
// last scope mark would leave Plain>, where Wrapper is wanted.
TEST(SingletonTypeName, IsTheTypesOwnNameWithoutScopesOrArguments) {
  const std::pair<const std::type_info&, const char*> cases[] = {
      {typeid(Config), "Config"},
      {typeid(Varnholt::Utility), "Utility"},
      {typeid(Plain), "Plain"},
      {typeid(Wrapper<Plain>), "Wrapper"},
      {typeid(Wrapper<Wrapper<int>>::Leaf), "Leaf"},
      {typeid(std::vector<Plain>), "vector"},
  };
  for (const auto& [type, name] : cases)
    EXPECT_EQ(Varnholt::SimpleTypeName(type), name);
}

// Stops after 20 frames even if the condition never holds, so the caller has to assert the result
// itself.
void TickUntil(engine::Runtime& runtime, const std::function<bool()>& done) {
  for (int frame = 0; frame < 20 && !done(); ++frame)
    runtime.Tick(1.0f / 60.0f);
}

TEST(Singleton, ObjectNamedAfterTheTypeIsAdoptedNotDuplicated) {
  engine::Runtime runtime;
  engine::SceneObject& existing = runtime.CreateObject("FoundRoot");
  FoundRoot& component = existing.AddComponent<FoundRoot>();
  // An object of that name without the component does not count.
  runtime.CreateObject("MadeRoot");

  EXPECT_EQ(FoundRoot::Instance(), &component);
  EXPECT_EQ(FoundRoot::Instance(), &component);

  MadeRoot* made = MadeRoot::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Owner().Name(), "MadeRoot");
  EXPECT_EQ(MadeRoot::Instance(), made);
}

TEST(Singleton, InstanceSurvivesASceneChange) {
  engine::Runtime runtime;
  runtime.GetScenes().RegisterScene("Next", [](engine::Scene&) {});
  MadeRoot* made = MadeRoot::Instance();
  ASSERT_NE(made, nullptr);
  // An ordinary object as the counterpart: its loss proves that the scene really changed.
  engine::SceneObject& sceneOnly = runtime.CreateObject("SceneOnly");
  engine::Handle<engine::SceneObject> sceneOnlyHandle = sceneOnly.GetHandle();

  bool loaded = false;
  runtime.GetScenes().LoadScene("Next", [&loaded](bool ok) { loaded = ok; });
  TickUntil(runtime, [&] { return loaded; });
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(sceneOnlyHandle);
  EXPECT_EQ(MadeRoot::Instance(), made);
}

TEST(Singleton, DestroyClearsSoTheNextInstanceIsNew) {
  engine::Runtime runtime;
  DestroyedRoot* first = DestroyedRoot::Instance();
  ASSERT_NE(first, nullptr);
  engine::Handle<DestroyedRoot> firstHandle(first);
  DestroyedRoot::Destroy();
  runtime.Tick(1.0f / 60.0f);
  EXPECT_FALSE(firstHandle);
  DestroyedRoot* second = DestroyedRoot::Instance();
  ASSERT_NE(second, nullptr);
  // Handles are compared instead of raw pointers, because the second instance may be allocated at
  // the address the first one had.
  EXPECT_NE(engine::Handle<DestroyedRoot>(second), firstHandle);
}

}  // namespace
