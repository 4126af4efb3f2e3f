/*
 * Checks the arrow that points the player to a target away from the middle of the view, from its
 * arithmetic up to the running page. The bounds and the target's box are tested on their own with
 * plain numbers. The last fixture boots the game, registers a play mode with a camera, opens the
 * page and gives it a target. Its tests then move that target and run a frame before looking at
 * the arrow.
 */
#include "ui/hud/page_navigator.h"

#include <gtest/gtest.h>

#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "engine/core/scene_object.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/collider_component.h"
#include "engine/ui/widgets/image.h"
#include "restaurant/floor/in_game_mode.h"
#include "restaurant/flow/in_game_system.h"
#include "ui/framework/ui_system.h"

namespace {

TEST(PageNavigatorTest, TheArrowStaysOnTheLineToTheTargetInsideItsBounds) {
  PageNavigator page;
  page.SetBounds(1000.0f, 2000.0f);
  // For a 1000 by 2000 area the sides lie at 0.3 of the width, while the bottom lies at 0.3 and
  // the top at only 0.2 of the height, so the box is not symmetric about the centre.
  EXPECT_FLOAT_EQ(page.boundsMinX, -300.0f);
  EXPECT_FLOAT_EQ(page.boundsMaxX, 300.0f);
  EXPECT_FLOAT_EQ(page.boundsMinY, -600.0f);
  EXPECT_FLOAT_EQ(page.boundsMaxY, 400.0f);
  struct Case {
    const char* what;
    engine::Vec2 target;
    engine::Vec2 arrow;
  };
  // A target outside is pulled towards the centre by one factor for both axes, which keeps its
  // direction. For (3000, 300) the side allows 300 / 3000 = 0.1, giving (300, 30); for (-1500,
  // -200) it is 0.2, giving (-300, -40). Clamping each axis alone would bend the line. A target
  // inside is left as it is.
  const Case cases[] = {
      {"far right, a little up: scaled onto the side", {3000.0f, 300.0f}, {300.0f, 30.0f}},
      {"far left, a little down", {-1500.0f, -200.0f}, {-300.0f, -40.0f}},
      {"far above", {0.0f, 5000.0f}, {0.0f, 400.0f}},
      {"far below", {0.0f, -5000.0f}, {0.0f, -600.0f}},
      {"inside", {100.0f, -50.0f}, {100.0f, -50.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::Vec2 p = PageNavigator::ClampToBounds(c.target, page.boundsMinX, page.boundsMinY,
                                                        page.boundsMaxX, page.boundsMaxY);
    EXPECT_NEAR(p.x, c.arrow.x, 1e-3f);
    EXPECT_NEAR(p.y, c.arrow.y, 1e-3f);
  }
}

TEST(PageNavigatorTest, TheTargetsBoxComesFromItsColliderAndScale) {
  engine::Runtime runtime;
  engine::SceneObject& object = runtime.CreateObject("Target");
  object.SetPosition({10.0f, 20.0f, 0.0f});
  object.SetLocalScale({2.0f, 2.0f, 1.0f});
  auto& box =
      object.AddComponent<engine::ColliderComponent>(engine::BoxShape{{1.0f, 0.0f}, {3.0f, 4.0f}});
  // The scale applies to the offset as well as the size: the centre is (10 + 2 * 1, 20) = (12, 20)
  // and the size (6, 8), so the rectangle starts at its low corner (12 - 3, 20 - 4) = (9, 16).
  const engine::Rect r = PageNavigator::WorldBounds(box);
  EXPECT_FLOAT_EQ(r.x, 9.0f);
  EXPECT_FLOAT_EQ(r.y, 16.0f);
  EXPECT_FLOAT_EQ(r.width, 6.0f);
  EXPECT_FLOAT_EQ(r.height, 8.0f);
}

TEST(PageNavigatorTest, TheGameHoldsThePageAndItStaysHiddenWithoutATarget) {
  game_root_testing::RootBoot boot;
  ASSERT_TRUE(boot.Boot());
  boot.Root().UISystem().OpenUI<PageNavigator>();
  for (int frame = 0; frame < 5; ++frame) {
    boot.Frame();
  }
  PageNavigator* page = boot.Root().UISystem().GetUI<PageNavigator>();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->naviRoot->ActiveSelf());
  EXPECT_GT(page->boundsMaxX, 0.0f);
  page->GotoNavi();  // no target: nothing happens
}

}  // namespace

namespace {

// The page over a play mode whose camera looks at the origin, with a target placed on the
// floor.
class PageNavigatorInPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(boot.Boot());
    for (int frame = 0; frame < 10; ++frame) {
      boot.Frame();
    }
    engine::SceneObject& cameraObject = boot.runtime.CreateObject("Camera");
    camera = &cameraObject.AddComponent<engine::CameraComponent>();
    auto& mode = boot.runtime.CreateObject("Mode").AddComponent<InGameMode>();
    // The mode gets its camera before it is registered, so whoever reads it from then on finds
    // one.
    mode.MainCamera = camera;
    boot.Root().InGameSystem().RegisteInGame(&mode);
    boot.Root().UISystem().OpenUI<PageNavigator>();
    for (int frame = 0; frame < 5; ++frame) {
      boot.Frame();
    }
    page = boot.Root().UISystem().GetUI<PageNavigator>();
    ASSERT_NE(page, nullptr);
    engine::SceneObject& target = boot.runtime.CreateObject("Target");
    page->targetCollider = &target.AddComponent<engine::ColliderComponent>(engine::BoxShape{});
    page->targetTrans = target.GetHandle();
  }
  // The frame is part of the placement: the page re-evaluates the arrow as the game runs, so a
  // check right after the move alone would see the old state.
  void PlaceTarget(engine::Vec3 at) {
    page->targetTrans->SetPosition(at);
    boot.Frame();
  }
  bool ArrowShown() const { return page->naviRoot->ActiveSelf(); }

  // Declared first and therefore destroyed last, after the handles to objects living in its
  // runtime.
  game_root_testing::RootBoot boot;
  engine::Handle<engine::CameraComponent> camera;
  engine::Handle<PageNavigator> page;
};

TEST_F(PageNavigatorInPlayTest, TheArrowShowsOnceTheTargetLeavesTheCentralView) {
  const engine::Vec2 half = camera->Camera().HalfExtents();
  PlaceTarget({0.0f, 0.0f, 0.0f});
  EXPECT_FALSE(ArrowShown());
  // Inside the view but outside its central 70 %.
  PlaceTarget({half.x * 0.7f + 1.0f, 0.0f, 0.0f});
  EXPECT_TRUE(ArrowShown());
  PlaceTarget({half.x * 20.0f, 0.0f, 0.0f});
  EXPECT_TRUE(ArrowShown());
  EXPECT_NEAR(page->bg->Owner().LocalRotation(), 270.0f, 1e-3f);  // straight right: 0 + 270
  PlaceTarget({0.0f, half.y * 20.0f, 0.0f});
  // The angle is expected as 360 and not wrapped round to 0.
  EXPECT_NEAR(page->bg->Owner().LocalRotation(), 360.0f, 1e-3f);  // straight up: 90 + 270
  // The arrow never leaves its bounds.
  const engine::Vec3 at = page->naviRoot->LocalPosition();
  EXPECT_LE(at.y, page->boundsMaxY + 1e-3f);
  EXPECT_GE(at.x, page->boundsMinX - 1e-3f);
  EXPECT_LE(at.x, page->boundsMaxX + 1e-3f);
  // Back near the centre the arrow has to go again, so it follows the present position and does
  // not stay on once shown.
  PlaceTarget({0.2f, 0.1f, 0.0f});
  EXPECT_FALSE(ArrowShown());
}

}  // namespace
