/*
 * Checks a helper that writes an object's active flag only when the wanted value differs. A
 * component counts the enable and disable callbacks, which exposes a redundant write that the flag
 * alone would hide. Null and expired handles must pass through without effect.
 */
#include <gtest/gtest.h>

#include "core/utility.h"
#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace {

// Counts how often its object is switched on and off.
class SwitchCounter : public engine::Component {
 public:
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  int enables = 0;
  int disables = 0;
};

TEST(UtilitySwitch, SetsTheOwnFlagOnlyWhenItDiffers) {
  engine::Runtime runtime;
  engine::SceneObject& object = runtime.CreateObject("Panel");
  SwitchCounter& counter = object.AddComponent<SwitchCounter>();
  // Adding a component to an active object may already have enabled it, so later checks are
  // relative to this baseline.
  const int enablesAtStart = counter.enables;

  Varnholt::Utility::SetActiveCheck(object.GetHandle(), true);
  EXPECT_EQ(counter.enables, enablesAtStart);
  Varnholt::Utility::SetActiveCheck(object.GetHandle(), false);
  Varnholt::Utility::SetActiveCheck(object.GetHandle(), false);
  EXPECT_FALSE(object.ActiveSelf());
  EXPECT_EQ(counter.disables, 1);
  Varnholt::Utility::SetActiveCheck(&object, true);
  EXPECT_TRUE(object.ActiveSelf());
  EXPECT_EQ(counter.enables, enablesAtStart + 1);

  // A child under an inactive parent keeps its own flag and stays out of the hierarchy.
  engine::SceneObject& child = object.CreateChild("Label");
  object.SetActive(false);
  Varnholt::Utility::SetActiveCheck(child.GetHandle(), true);
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
}

TEST(UtilitySwitch, MissingOrDestroyedObjectsAreIgnored) {
  engine::Runtime runtime;
  Varnholt::Utility::SetActiveCheck(nullptr, true);
  engine::Handle<engine::SceneObject> gone = runtime.CreateObject("Gone").GetHandle();
  engine::Destroy(*gone);
  runtime.Tick(1.0f / 60.0f);
  // Makes sure the next call really gets an expired handle and not one to a live object.
  ASSERT_FALSE(gone);
  Varnholt::Utility::SetActiveCheck(gone, false);
}

}  // namespace
