/*
 * Checks the object tree, with a fresh runtime for each fixture test: child order, reparenting,
 * world placement, component lookup and handles. Tree changes are read back at once, while a
 * destroyed object's handles are checked after a tick. World positions come from local ones by
 * scaling, then rotating, then translating through the parents, and the expected values are worked
 * out that way. Lookup tests rest on a few empty component types, one of which derives from
 * another. Plain vector arithmetic is checked at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "log_capture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Rotation by sine and cosine can leave positions such as (0, 1, 0) slightly off, so they are not
// compared exactly.
constexpr float kTolerance = 1e-4f;

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
  EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

std::vector<std::string> ChildNames(const SceneObject& object) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    names.push_back(object.Child(i).Name());
  }
  return names;
}

// Circle is also a Shape, so it can be found by either type; Label is unrelated to both and serves
// for lookups that must fail.
struct Shape : Component {};
struct Circle : Shape {};
struct Label : Component {};

class SceneObjects : public ::testing::Test {
 protected:
  Runtime runtime;
};

TEST_F(SceneObjects, NameTagAndChildrenInOrder) {
  SceneObject& root = runtime.CreateObject("root");
  root.SetTag("Player");
  root.CreateChild("a");
  root.CreateChild("b");
  root.CreateChild("c");
  EXPECT_TRUE(root.CompareTag("Player"));
  EXPECT_THAT(ChildNames(root), ElementsAre("a", "b", "c"));
  EXPECT_EQ(root.Child(1).Parent(), &root);
  EXPECT_EQ(root.Child(2).GetSiblingIndex(), 2u);
}

struct SiblingCase {
  std::size_t from;
  // Where the child ends up, counted after it has been taken out: moving a from 0 to 2 leaves b,
  // c, d and puts a back before d.
  std::size_t to;
  std::vector<std::string> expected;
};

TEST_F(SceneObjects, SiblingIndexMovesWithinTheParent) {
  const SiblingCase cases[] = {
      {0, 2, {"b", "c", "a", "d"}},
      {3, 0, {"d", "a", "b", "c"}},
      {1, 1, {"a", "b", "c", "d"}},
      {1, 99, {"a", "c", "d", "b"}},  // clamped to the end
  };
  for (const auto& c : cases) {
    SceneObject& root = runtime.CreateObject("root");
    for (const char* name : {"a", "b", "c", "d"}) {
      root.CreateChild(name);
    }
    SceneObject& moved = root.Child(c.from);
    moved.SetSiblingIndex(c.to);
    EXPECT_EQ(ChildNames(root), c.expected) << c.from << " -> " << c.to;
  }
}

TEST_F(SceneObjects, ReparentMovesTheSubtreeAndRefusesCycles) {
  testing::LogCapture log;
  SceneObject& a = runtime.CreateObject("a");
  SceneObject& b = runtime.CreateObject("b");
  SceneObject& child = a.CreateChild("child");
  SceneObject& grandchild = child.CreateChild("grandchild");

  EXPECT_TRUE(child.SetParent(&b));
  EXPECT_EQ(a.ChildCount(), 0u);
  EXPECT_EQ(child.Parent(), &b);
  EXPECT_TRUE(grandchild.IsChildOf(b));

  // grandchild hangs under child, which now hangs under b, so this would close a loop; the call
  // returns false and b stays a root.
  EXPECT_FALSE(b.SetParent(&grandchild));
  EXPECT_TRUE(log.Contains("own subtree"));
  EXPECT_EQ(b.Parent(), nullptr);

  EXPECT_TRUE(child.SetParent(nullptr));
  // The three are a, b and child: a null parent makes child a root of the scene.
  EXPECT_EQ(runtime.GetScenes().ActiveScene().RootCount(), 3u);
  EXPECT_EQ(runtime.GetScenes().ActiveScene().Find("child/grandchild"), &grandchild);
  // The path breaks at its first name, so the result is null even though a grandchild exists
  // elsewhere.
  EXPECT_EQ(a.FindChild("missing/grandchild"), nullptr);
}

TEST_F(SceneObjects, ReparentUnderAnInactiveParentDisablesComponents) {
  SceneObject& hidden = runtime.CreateObject("hidden");
  hidden.SetActive(false);
  SceneObject& object = runtime.CreateObject("object");
  auto& label = object.AddComponent<Label>();
  object.SetParent(&hidden);
  EXPECT_FALSE(label.IsActiveAndEnabled());
  // The label was never disabled itself, so leaving the inactive parent is enough to bring it
  // back.
  object.SetParent(nullptr);
  EXPECT_TRUE(label.IsActiveAndEnabled());
}

struct TransformCase {
  const char* name;
  Vec3 parentPosition;
  float parentRotation;
  Vec3 parentScale;
  Vec3 childLocal;
  Vec3 expectedWorld;
};

TEST_F(SceneObjects, WorldPositionComesThroughParents) {
  // In the last row (1, 0, 0) is scaled to (2, 0, 0), turned by 180 degrees to (-2, 0, 0) and
  // shifted by 5 to (3, 0, 0). Rotation is in degrees, counter-clockwise around z, as the second
  // row shows.
  const TransformCase cases[] = {
      {"translate", {10, 5, 0}, 0, {1, 1, 1}, {1, 2, 3}, {11, 7, 3}},
      {"rotate 90", {0, 0, 0}, 90, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
      {"scale 2", {0, 0, 0}, 0, {2, 3, 1}, {1, 1, 0}, {2, 3, 0}},
      {"all three", {5, 0, 0}, 180, {2, 2, 1}, {1, 0, 0}, {3, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& parent = runtime.CreateObject("parent");
    parent.SetLocalPosition(c.parentPosition);
    parent.SetLocalRotation(c.parentRotation);
    parent.SetLocalScale(c.parentScale);
    SceneObject& child = parent.CreateChild("child");
    child.SetLocalPosition(c.childLocal);
    ExpectNear(child.Position(), c.expectedWorld);
    ExpectNear(parent.InverseTransformPoint(child.Position()), c.childLocal);
  }
}

TEST_F(SceneObjects, WorldFollowsAParentMovedAfterTheChildWasRead) {
  SceneObject& grandparent = runtime.CreateObject("grandparent");
  SceneObject& parent = grandparent.CreateChild("parent");
  SceneObject& child = parent.CreateChild("child");
  parent.SetLocalPosition({1, 0, 0});
  child.SetLocalPosition({0, 1, 0});
  // This read matters: if world values are kept after it, moving the grandparent has to make them
  // stale two levels down.
  ExpectNear(child.Position(), {1, 1, 0});

  grandparent.SetLocalPosition({100, 0, 0});
  grandparent.SetLocalRotation(90);
  // Seen from the grandparent the child sits at (1, 1, 0); 90 degrees turn that into (-1, 1, 0),
  // and adding 100 gives x = 99.
  ExpectNear(child.Position(), {99, 1, 0});
  EXPECT_NEAR(child.Rotation(), 90.0f, kTolerance);

  child.SetPosition({0, 0, 0});
  ExpectNear(child.Position(), {0, 0, 0});
}

TEST_F(SceneObjects, ReparentKeepsTheWorldPlacementWhenAsked) {
  SceneObject& holder = runtime.CreateObject("holder");
  holder.SetLocalPosition({10, 0, 0});
  holder.SetLocalRotation(90);
  holder.SetLocalScale({2, 2, 1});
  SceneObject& kept = runtime.CreateObject("kept");
  kept.SetLocalPosition({3, 4, 0});
  SceneObject& moved = runtime.CreateObject("moved");
  moved.SetLocalPosition({3, 4, 0});

  // Keeping the world placement means new local values: the local scale has to become 0.5 in x and
  // y to offset the holder's 2, and the local rotation has to undo its quarter turn.
  kept.SetParent(&holder, true);
  ExpectNear(kept.Position(), {3, 4, 0});
  ExpectNear(kept.LossyScale(), {1, 1, 1});
  EXPECT_NEAR(kept.Rotation(), 0.0f, kTolerance);

  moved.SetParent(&holder, false);
  ExpectNear(moved.LocalPosition(), {3, 4, 0});
  // (3, 4) doubled is (6, 8), turned by 90 degrees it is (-8, 6), and adding 10 to x gives (2, 6).
  ExpectNear(moved.Position(), {2, 6, 0});
}

TEST_F(SceneObjects, ComponentsAreFoundByTypeIncludingDerivedTypes) {
  SceneObject& object = runtime.CreateObject("object");
  auto& label = object.AddComponent<Label>();
  auto& circle = object.AddComponent<Circle>();
  EXPECT_EQ(object.GetComponent<Label>(), &label);
  EXPECT_EQ(object.GetComponent<Shape>(), &circle);
  EXPECT_EQ(label.GetComponent<Circle>(), &circle);
  EXPECT_THAT(object.GetComponents<Component>(), ElementsAre(&label, &circle));
}

TEST_F(SceneObjects, FindInChildrenSkipsInactiveUnlessAsked) {
  SceneObject& root = runtime.CreateObject("root");
  SceneObject& hidden = root.CreateChild("hidden");
  hidden.SetActive(false);
  // deep is not switched off itself but sits under an inactive object, which is enough to skip it.
  auto& hiddenCircle = hidden.CreateChild("deep").AddComponent<Circle>();
  SceneObject& shown = root.CreateChild("shown");
  auto& shownCircle = shown.AddComponent<Circle>();
  auto& disabledCircle = shown.CreateChild("disabled").AddComponent<Circle>();
  disabledCircle.SetEnabled(false);

  EXPECT_EQ(root.GetComponentInChildren<Shape>(), &shownCircle);
  EXPECT_EQ(root.GetComponentInChildren<Shape>(true), &hiddenCircle);
  // The search goes by the object's active state, so a disabled component on an active object is
  // still returned.
  EXPECT_THAT(root.GetComponentsInChildren<Circle>(), ElementsAre(&shownCircle, &disabledCircle));
  // Depth first in child order: hidden was created before shown, so its circle leads although it
  // lies one level lower.
  EXPECT_THAT(root.GetComponentsInChildren<Circle>(true),
              ElementsAre(&hiddenCircle, &shownCircle, &disabledCircle));
  EXPECT_EQ(root.GetComponentInChildren<Label>(true), nullptr);
  EXPECT_EQ(hidden.GetComponentInChildren<Circle>(), nullptr);
}

TEST_F(SceneObjects, FindInParentWalksUpFromItself) {
  SceneObject& root = runtime.CreateObject("root");
  auto& rootLabel = root.AddComponent<Label>();
  SceneObject& middle = root.CreateChild("middle");
  SceneObject& leaf = middle.CreateChild("leaf");
  auto& leafCircle = leaf.AddComponent<Circle>();
  EXPECT_EQ(leaf.GetComponentInParent<Label>(), &rootLabel);
  EXPECT_EQ(leaf.GetComponentInParent<Shape>(), &leafCircle);
  EXPECT_EQ(middle.GetComponentInParent<Circle>(), nullptr);
  root.SetActive(false);
  EXPECT_EQ(leaf.GetComponentInParent<Label>(), nullptr);
  EXPECT_EQ(leaf.GetComponentInParent<Label>(true), &rootLabel);
}

TEST_F(SceneObjects, HandlesEmptyOnceTheTargetIsDestroyed) {
  SceneObject& object = runtime.CreateObject("object");
  auto& circle = object.AddComponent<Circle>();
  const Handle<SceneObject> objectHandle = object.GetHandle();
  const Handle<Circle> circleHandle = &circle;
  const Handle<Component> asBase = circleHandle;
  EXPECT_EQ(asBase.As<Circle>().Get(), &circle);
  // A cast to a type the target does not have gives an empty handle.
  EXPECT_FALSE(asBase.As<Label>());
  EXPECT_TRUE(asBase == circleHandle);

  Destroy(objectHandle);
  runtime.Tick(0.25f);
  EXPECT_FALSE(objectHandle);
  EXPECT_EQ(circleHandle.Get(), nullptr);
  EXPECT_TRUE(asBase == nullptr);
  EXPECT_FALSE(Handle<Component>(circleHandle));  // converting a dead handle stays empty
  Destroy(objectHandle);                          // an empty handle destroys nothing
  runtime.Tick(0.25f);
}

TEST_F(SceneObjects, HandlesOutliveTheirRuntime) {
  Handle<SceneObject> handle;
  {
    Runtime shortLived;
    handle = &shortLived.CreateObject("object");
    EXPECT_TRUE(handle);
  }
  // The handle is read after the runtime itself is gone, so its answer can't depend on the runtime
  // still existing.
  EXPECT_FALSE(handle);
}

TEST(Vectors, ArithmeticLengthLerpDistance) {
  constexpr Vec3 a{1, 2, 3};
  constexpr Vec3 b{4, 6, 3};
  static_assert(a + b == Vec3{5, 8, 6});
  static_assert(b - a == Vec3{3, 4, 0});
  static_assert(a * 2.0f == Vec3{2, 4, 6});
  static_assert(Vec3::Lerp(a, b, 0.5f) == Vec3{2.5f, 4, 3});
  EXPECT_FLOAT_EQ(Vec3::Distance(a, b), 5.0f);
  EXPECT_FLOAT_EQ((Vec2{3, 4}).Length(), 5.0f);
  // A factor of 1.5 is not clamped to the end point: it goes on to 2 * 1.5 = 3 and 4 * 1.5 = 6.
  EXPECT_EQ(Vec2::Lerp({0, 0}, {2, 4}, 1.5f), (Vec2{3, 6}));
}

}  // namespace
}  // namespace engine
