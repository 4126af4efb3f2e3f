/*
 * Checks an orthographic camera's conversions between world units, viewport fractions and screen
 * pixels in both directions, then its view rectangle and visibility test. The size is half the
 * height of the view, and the width follows from the pixel aspect. Screen y grows upwards like
 * world y, so pixel (0, 0) is the lower-left corner of the view.
 */
#include "engine/world/ortho_camera.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// A portrait view of 1000 x 2000 pixels at size 5 around (2, 3): 5 wide and 10 high.
class OrthoCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    camera.SetViewportPixels(1000, 2000);
    camera.SetOrthographicSize(5.0f);
    camera.SetPosition({2.0f, 3.0f, -10.0f});
  }
  OrthoCamera camera;
};

TEST_F(OrthoCameraTest, ConvertsBetweenWorldViewportAndScreen) {
  struct Case {
    Vec2 world;
    Vec2 viewport;
    Vec2 screen;
  };
  // The point (3, 3) is one unit right of the centre in a view 5 wide, a fifth of the width, so it
  // lands at 0.7 of the viewport and at pixel 700.
  const Case cases[] = {
      {{2, 3}, {0.5f, 0.5f}, {500, 1000}},    {{-0.5f, -2}, {0, 0}, {0, 0}},
      {{4.5f, 8}, {1, 1}, {1000, 2000}},      {{3, 3}, {0.7f, 0.5f}, {700, 1000}},
      {{2, -7}, {0.5f, -0.5f}, {500, -1000}},  // beyond the view still converts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.world.x << ", " << c.world.y);
    ExpectNear(camera.WorldToViewport(c.world), c.viewport);
    // Pixel values run to the thousands, where float rounding is coarser, so this check gets a
    // wider tolerance than the others.
    ExpectNear(camera.WorldToScreen(c.world), c.screen, 1e-2f);
    ExpectNear(camera.ViewportToWorld(c.viewport), c.world);
    ExpectNear(camera.ScreenToWorld(c.screen), c.world);
  }
}

TEST_F(OrthoCameraTest, PanAndZoomMoveTheConversions) {
  camera.SetPosition({0.0f, 0.0f, -10.0f});
  camera.SetOrthographicSize(2.5f);  // zoomed in twice
  // At size 2.5 the view is 5 high and 2.5 wide, which puts its upper-right corner at (1.25, 2.5).
  ExpectNear(camera.ScreenToWorld({1000, 2000}), {1.25f, 2.5f});
  ExpectNear(camera.WorldToScreen({0, 0}), {500, 1000}, 1e-2f);
  EXPECT_EQ(camera.ViewRect(), (Rect::FromMinMax({-1.25f, -2.5f}, {1.25f, 2.5f})));
  camera.SetOrthographicSize(-1.0f);  // ignored
  EXPECT_EQ(camera.OrthographicSize(), 2.5f);
}

TEST_F(OrthoCameraTest, VisibilityOfRectanglesAgainstFullAndShrunkenViews) {
  struct Case {
    const char* name;
    Rect rect;
    float viewScale;
    bool visible;
  };
  // The view spans x -0.5..4.5 and y -2..8; at 0.7 it spans x 0.25..3.75 and y -0.5..6.5.
  const Case cases[] = {
      {"centre", Rect::FromMinMax({1.5f, 2.5f}, {2.5f, 3.5f}), 1.0f, true},
      {"far right", Rect::FromMinMax({5, 0}, {6, 1}), 1.0f, false},
      {"straddles the left edge", Rect::FromMinMax({-1, 0}, {0, 1}), 1.0f, true},
      {"touches the top edge", Rect::FromMinMax({0, 8}, {1, 9}), 1.0f, true},
      {"inside the view, outside its middle", Rect::FromMinMax({0, 7}, {1, 7.5f}), 0.7f, false},
      {"reaches into the middle", Rect::FromMinMax({0, 6}, {1, 7.5f}), 0.7f, true},
  };
  for (const Case& c : cases) {
    // The scale shrinks the view around its centre, and touching an edge counts as visible. At 0.7
    // the top drops from 8 to 6.5, so a rectangle starting at 7 is missed and one starting at 6 is
    // seen.
    EXPECT_EQ(camera.IsVisible(c.rect, c.viewScale), c.visible) << c.name;
  }
}

}  // namespace
}  // namespace engine
