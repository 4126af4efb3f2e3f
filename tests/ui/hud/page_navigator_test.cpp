#include "ui/hud/page_navigator.h"

#include <gtest/gtest.h>

#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "engine/core/scene_object.h"
#include "engine/scene/collider_component.h"
#include "ui/framework/ui_system.h"

namespace {

TEST(PageNavigatorTest, TheArrowStaysOnTheLineToTheTargetInsideItsBounds) {
  PageNavigator page;
  page.SetBounds(1000.0f, 2000.0f);
  EXPECT_FLOAT_EQ(page.boundsMinX, -300.0f);
  EXPECT_FLOAT_EQ(page.boundsMaxX, 300.0f);
  EXPECT_FLOAT_EQ(page.boundsMinY, -600.0f);
  EXPECT_FLOAT_EQ(page.boundsMaxY, 400.0f);
  struct Case {
    const char* what;
    engine::Vec2 target;
    engine::Vec2 arrow;
  };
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
