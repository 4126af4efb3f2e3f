/*
 * Exercises picking and tapping in ColliderRegistry with overlapping shapes. AddBox gives each box
 * a handler that appends its tag to clicks and stores the tapped point in lastWorld, so a test
 * taps and then reads who was reached. The order value decides between colliders under one point,
 * and insertion decides between equal orders. The handlers point back at the fixture, so they are
 * valid only while it lives.
 */
#include "engine/world/collider_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class ColliderRegistryTest : public ::testing::Test {
 protected:
  // The size is the full extent around the position: a box at (1, 1) of size (2, 2) covers 0 to 2
  // on both axes.
  ColliderId AddBox(std::string tag, Vec2 position, Vec2 size, int order = 0) {
    ColliderDesc d;
    d.shape = BoxShape{{0, 0}, size};
    d.position = position;
    d.tag = tag;
    d.order = order;
    d.onClick = Recorder();
    return colliders.Add(std::move(d));
  }
  ClickCallback Recorder() {
    return [this](const std::string& tag, Vec2 world) {
      clicks.push_back(tag);
      lastWorld = world;
    };
  }

  ColliderRegistry colliders;
  std::vector<std::string> clicks;
  Vec2 lastWorld;
};

TEST_F(ColliderRegistryTest, TapReachesTheFrontMostColliderWithItsTagAndPoint) {
  AddBox("floor", {0, 0}, {10, 10}, 0);
  AddBox("desk", {1, 1}, {2, 2}, 5);
  AddBox("machine", {1.5f, 1.5f}, {1, 1}, 3);
  struct Case {
    Vec2 tap;
    const char* expected;
  };
  const Case cases[] = {
      {{1.5f, 1.5f}, "desk"},  // desk is in front of the machine under it
      {{-4, -4}, "floor"},     // only the floor here
      {{1.9f, 1.9f}, "desk"},  // machine and desk overlap; the higher order wins
      {{4.9f, -4.9f}, "floor"},
  };
  for (const Case& c : cases) {
    clicks.clear();
    EXPECT_TRUE(colliders.Tap(c.tap));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], c.expected);
    EXPECT_EQ(lastWorld, c.tap);
  }
  // The floor ends at 5 on both axes, so nothing lies under this point and Tap reports false.
  EXPECT_FALSE(colliders.Tap({20, 20}));
}

TEST_F(ColliderRegistryTest, EqualOrdersGoToTheLaterCollider) {
  AddBox("first", {0, 0}, {2, 2});
  const ColliderId second = AddBox("second", {0, 0}, {2, 2});
  EXPECT_EQ(colliders.Pick({0, 0}), second);
  // Order is compared before insertion: at -1 the later box falls behind the first, which stays at
  // 0.
  colliders.SetOrder(second, -1);
  colliders.Tap({0, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"first"}));
}

TEST_F(ColliderRegistryTest, DisabledRemovedAndDeadCollidersAreSkipped) {
  AddBox("back", {0, 0}, {4, 4}, 0);
  const ColliderId disabled = AddBox("disabled", {0, 0}, {2, 2}, 1);
  const ColliderId removed = AddBox("removed", {0, 0}, {2, 2}, 2);
  bool alive = true;
  ColliderDesc dead;
  dead.shape = CircleShape{{0, 0}, 1.0f};
  dead.tag = "dead";
  dead.order = 3;
  dead.onClick = Recorder();
  // The flag is captured by reference, so the collider is alive when added and dead by the time of
  // the tap. Its order of 3 would otherwise win.
  dead.alive = [&alive] { return alive; };
  colliders.Add(std::move(dead));
  colliders.SetEnabled(disabled, false);
  EXPECT_TRUE(colliders.Remove(removed));
  EXPECT_FALSE(colliders.Remove(removed));
  alive = false;
  colliders.Tap({0, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"back"}));
  // Four were added; the removed and the dead one are gone, while the disabled one still counts.
  EXPECT_EQ(colliders.Count(), 2u);  // the dead one is gone for good
}

TEST_F(ColliderRegistryTest, AColliderWithoutCallbackStillTakesTheTap) {
  AddBox("behind", {0, 0}, {4, 4}, 0);
  ColliderDesc blocker;
  blocker.shape = BoxShape{{0, 0}, {2, 2}};
  blocker.order = 1;
  colliders.Add(std::move(blocker));
  // The result tells whether a collider was hit, not whether a callback ran.
  EXPECT_TRUE(colliders.Tap({0, 0}));
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ColliderRegistryTest, ShapesFollowOffsetAndScale) {
  struct Case {
    const char* name;
    ColliderDesc desc;
    Vec2 inside;
    Vec2 outside;
    Rect bounds;
  };
  // The scale applies to the offset as well as the size. Offset (1, 0) becomes (2, 0), which puts
  // the centre at (12, 10), and size (2, 1) becomes (4, 2), giving x 10 to 14 and y 9 to 11. A
  // scale of -2 flips the offset, so the centre moves to x 8, but the size stays positive.
  ColliderDesc box;
  box.shape = BoxShape{{1, 0}, {2, 1}};
  box.position = {10, 10};
  box.scale = {2, 2};
  ColliderDesc mirrored = box;
  mirrored.scale = {-2, 2};
  // The radius takes the larger scale, 3, and the centre moves to (0, 3). The outside point (2.2,
  // 0.9) is within the bounds but about 3.04 from the centre, so a test against the rectangle
  // alone would wrongly accept it.
  ColliderDesc circle;
  circle.shape = CircleShape{{0, 1}, 1.0f};
  circle.position = {0, 0};
  circle.scale = {1, 3};
  const Case cases[] = {
      {"scaled box", box, {13.9f, 10.9f}, {11.9f, 11.1f}, Rect::FromMinMax({10, 9}, {14, 11})},
      {"mirrored box", mirrored, {6.1f, 9.1f}, {10.1f, 10}, Rect::FromMinMax({6, 9}, {10, 11})},
      {"scaled circle", circle, {0, 5.9f}, {2.2f, 0.9f}, Rect::FromMinMax({-3, 0}, {3, 6})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColliderRegistry registry;
    const ColliderId id = registry.Add(c.desc);
    EXPECT_EQ(registry.Pick(c.inside), id);
    EXPECT_EQ(registry.Pick(c.outside), std::nullopt);
    EXPECT_EQ(registry.Bounds(id), c.bounds);
  }
}

TEST_F(ColliderRegistryTest, CallbackMayRemoveItsOwnCollider) {
  ColliderId id = kNoCollider;
  ColliderDesc d;
  d.shape = BoxShape{};
  d.tag = "box";
  d.onClick = [&](const std::string& tag, Vec2) {
    // The tag is read after the removal, so the registry must keep it and the running callback
    // alive until the call returns.
    colliders.Remove(id);
    clicks.push_back(tag);
  };
  id = colliders.Add(std::move(d));
  EXPECT_TRUE(colliders.Tap({0, 0}));
  EXPECT_EQ(clicks, (std::vector<std::string>{"box"}));
  EXPECT_FALSE(colliders.Contains(id));
}

}  // namespace
}  // namespace engine
