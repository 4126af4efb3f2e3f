/*
 * Sends pointer taps through a camera to colliders in the world, then checks how camera components
 * follow and drive their objects. A tap goes in as screen pixels, the pan and zoom control turns
 * it into a world point, and the collider found there calls back with its object's tag and that
 * point. Colliders take taps while they are enabled on an active object. The camera tests cover
 * both directions of movement, and which camera counts as the main one.
 */
#include "engine/scene/collider_component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/camera_component.h"
#include "world_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Tap {
  std::string tag;
  Vec2 world;
};

// The main camera with pan and zoom over 200 x 400 pixels at size 2 (100 pixels a unit), and
// a desk of 1 x 1 at (0.5, 1) that notes its taps. Pointer positions have y up.
class ColliderComponentTest : public testing::WorldFixture {
 protected:
  ColliderComponentTest() {
    SceneObject& cameraObject = Object("Main Camera", {0, 0, -10});
    cameraComponent = &cameraObject.AddComponent<CameraComponent>();
    cameraComponent->SetViewportPixels(200, 400);
    PanZoomSettings settings;
    settings.zoomInSize = 1.0f;
    settings.zoomOutSize = 2.0f;
    control = cameraComponent->EnablePanZoom(settings);
    desk = &Collider("Desk", {0.5f, 1}, "desk");
  }

  // Adds a box of 1 x 1 that records its taps. The callback outlives this call, so it captures the
  // name by value. A collider with a higher order lies in front.
  ColliderComponent& Collider(const std::string& name, Vec3 position, const std::string& tag,
                              int order = 0) {
    SceneObject& object = Object(name, position);
    object.SetTag(tag);
    auto& collider = object.AddComponent<ColliderComponent>(BoxShape{{0, 0}, {1, 1}});
    collider.SetOrder(order);
    collider.SetOnClick([this, name](const std::string& tappedTag, Vec2 tapWorld) {
      taps.push_back({tappedTag, tapWorld});
      tappedNames.push_back(name);
    });
    return collider;
  }

  // Down and up at the same spot with no move between them, so the control takes it as a tap and
  // not as a pan.
  void TapAt(Vec2 screen) {
    control->PointerDown(0, screen);
    control->PointerUp(0, screen);
  }

  CameraComponent* cameraComponent = nullptr;
  PanZoomCamera* control = nullptr;
  ColliderComponent* desk = nullptr;
  std::vector<Tap> taps;
  std::vector<std::string> tappedNames;
};

TEST_F(ColliderComponentTest, TapThroughTheCameraReachesTheCallbackWithTagAndPoint) {
  ASSERT_NE(control, nullptr);
  // The view's centre is pixel (100, 200), so x is (160 - 100) / 100 = 0.6 and y is (290 - 200) /
  // 100 = 0.9. The desk covers x from 0 to 1 and y from 0.5 to 1.5.
  TapAt({160, 290});  // world (0.6, 0.9)
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0].tag, "desk");
  EXPECT_NEAR(taps[0].world.x, 0.6f, 1e-4);
  EXPECT_NEAR(taps[0].world.y, 0.9f, 1e-4);

  // World (-0.8, -1.8), outside the desk.
  TapAt({20, 20});  // the empty floor
  EXPECT_EQ(taps.size(), 1u);
}

// The tag changes after the collider was set up, and the callback must still get the new one.
TEST_F(ColliderComponentTest, TagIsReadAtTheTap) {
  desk->Owner().SetTag("desk_open");
  TapAt({150, 300});
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0].tag, "desk_open");
}

TEST_F(ColliderComponentTest, FollowsItsObjectFromTheNextFrame) {
  desk->Owner().SetPosition({-0.5f, -1, 0});
  // The collider takes over its object's new position during a tick. After it, the old spot at
  // (150, 300) no longer answers.
  runtime.Tick(0.1f);
  TapAt({150, 300});
  EXPECT_THAT(taps, IsEmpty());
  TapAt({50, 100});  // world (-0.5, -1)
  EXPECT_EQ(taps.size(), 1u);
}

struct GoneCase {
  const char* name;
  void (*makeGone)(ColliderComponent& collider);
  // True for the cases that use Destroy, which takes effect during a tick. Disabling and hiding
  // must work at once, without one.
  bool tickFirst;
};

class ColliderComponentGone : public ColliderComponentTest,
                              public ::testing::WithParamInterface<GoneCase> {};

TEST_P(ColliderComponentGone, NoLongerTakesTaps) {
  GetParam().makeGone(*desk);
  if (GetParam().tickFirst) {
    runtime.Tick(0.1f);
  }
  TapAt({150, 300});
  EXPECT_THAT(taps, IsEmpty());
  // The desk was the sole collider, so a count of zero shows it has left the world's list and is
  // not merely being passed over.
  EXPECT_EQ(world.Colliders().Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColliderComponentGone,
    ::testing::Values(
        GoneCase{"Destroyed", [](ColliderComponent& c) { Destroy(c.Owner()); }, true},
        GoneCase{"ComponentDestroyed", [](ColliderComponent& c) { Destroy(c); }, true},
        GoneCase{"Disabled", [](ColliderComponent& c) { c.SetEnabled(false); }, false},
        GoneCase{"ObjectHidden", [](ColliderComponent& c) { c.Owner().SetActive(false); }, false}),
    testing::CaseName());

TEST_F(ColliderComponentTest, FrontColliderWinsAndADisabledOneLetsTheTapThrough) {
  ColliderComponent& box = Collider("Box", {0.5f, 1}, "box", 1);
  TapAt({150, 300});
  EXPECT_THAT(tappedNames, ElementsAre("Box"));
  box.SetEnabled(false);  // the box is opened: the desk below answers again
  TapAt({150, 300});
  EXPECT_THAT(tappedNames, ElementsAre("Box", "Desk"));
  // Enabled again, the box is back in front of the desk, because its order of 1 still beats 0.
  box.SetEnabled(true);
  TapAt({150, 300});
  EXPECT_THAT(tappedNames, ElementsAre("Box", "Desk", "Box"));
}

TEST_F(ColliderComponentTest, CircleShapeScalesWithItsObject) {
  SceneObject& jar = Object("Jar", {-0.5f, -1});
  jar.SetLocalScale({2, 2, 1});
  auto& collider = jar.AddComponent<ColliderComponent>(CircleShape{{0, 0}, 0.25f});
  int jarTaps = 0;
  collider.SetOnClick([&jarTaps](const std::string&, Vec2) { ++jarTaps; });
  // The radius of 0.25 doubles to 0.5 with the object's scale, which is 50 pixels. A tap 45 pixels
  // from the centre hits and one at 55 misses.
  TapAt({50 + 45, 100});  // 0.45 from the centre: inside the scaled radius 0.5
  TapAt({50 + 55, 100});
  EXPECT_EQ(jarTaps, 1);
}

TEST(ColliderComponentWithoutWorld, WorldGoingFirstLeavesObjectsHarmless) {
  Runtime runtime;
  // Held by pointer so that the world can be destroyed while the runtime and its objects live on,
  // the reverse of the usual order.
  auto world = std::make_unique<World>(runtime);
  SceneObject& desk = runtime.CreateObject("Desk");
  desk.AddComponent<ColliderComponent>();
  ASSERT_EQ(world->Colliders().Count(), 1u);
  world.reset();
  Destroy(desk);
  runtime.Tick(0.1f);  // the collider's OnDisable finds no world
  EXPECT_EQ(runtime.GetScenes().ActiveScene().RootCount(), 0u);
}

class CameraComponentTest : public testing::WorldFixture {};

// The camera sits at its parent's origin, so its world position is the rig's. It is right as soon
// as the component is added, and a later move of the rig arrives with the next tick.
TEST_F(CameraComponentTest, FollowsItsObjectWithoutPanAndZoom) {
  SceneObject& rig = Object("Rig", {1, 2, -10});
  auto& cameraComponent = Object("Camera", {0, 0, 0}, &rig).AddComponent<CameraComponent>();
  EXPECT_EQ(cameraComponent.Camera().Position(), (Vec3{1, 2, -10}));
  rig.SetPosition({3, 4, -10});
  runtime.Tick(0.1f);
  EXPECT_EQ(cameraComponent.Camera().Position(), (Vec3{3, 4, -10}));
}

TEST_F(CameraComponentTest, PanMovesTheObjectAndCodeMovesTheCamera) {
  SceneObject& object = Object("Camera", {0, 0, -10});
  auto& cameraComponent = object.AddComponent<CameraComponent>();
  cameraComponent.SetViewportPixels(200, 400);
  PanZoomCamera* control = cameraComponent.EnablePanZoom();
  ASSERT_NE(control, nullptr);
  // Size 2 over 400 pixels makes 100 pixels a unit, so the drag of 50 pixels is half a unit.
  control->Camera().SetOrthographicSize(2.0f);
  control->PointerDown(0, {100, 200});
  control->PointerMove(0, {50, 200});  // dragged left by half a unit: the view goes right
  control->PointerUp(0, {50, 200});
  runtime.Tick(0.1f);
  EXPECT_NEAR(object.Position().x, 0.5f, 1e-4);

  // After a pan the control holds a position of its own, and one set on the object by code must
  // win over it.
  object.SetPosition({-2, 0, -10});  // a stage placing its camera
  runtime.Tick(0.1f);
  EXPECT_EQ(cameraComponent.Camera().Position(), (Vec3{-2, 0, -10}));
}

// When the main camera is hidden, the second does not take its place by itself: there is no main
// camera until MakeMain is called.
TEST_F(CameraComponentTest, FirstEnabledCameraIsMainUntilDisabled) {
  EXPECT_EQ(World::MainCamera(), nullptr);
  auto& first = Object("First").AddComponent<CameraComponent>();
  auto& second = Object("Second").AddComponent<CameraComponent>();
  EXPECT_EQ(World::MainCamera(), &first);
  EXPECT_TRUE(first.IsMain());
  EXPECT_FALSE(second.IsMain());

  first.Owner().SetActive(false);
  EXPECT_EQ(World::MainCamera(), nullptr);
  second.MakeMain();
  EXPECT_EQ(World::MainCamera(), &second);
  Destroy(second.Owner());
  runtime.Tick(0.1f);
  EXPECT_EQ(World::MainCamera(), nullptr);
}

}  // namespace
}  // namespace engine
