/*
 * Drives a pan and zoom control with simulated pointers, wheel steps and tween ticks, then reads
 * the outcome from its camera and from the taps a desk collider records. A press that stays within
 * the slop becomes a tap on the collider registry, a longer movement drags the camera, and two
 * pointers pinch. An animated focus runs on the TweenManager, so it advances only when a test
 * calls Tick, and it holds back pointer and wheel input until it arrives.
 */
#include "engine/world/pan_zoom_camera.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/tween/tween_manager.h"
#include "engine/world/collider_registry.h"

namespace engine {
namespace {

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// A 1000 x 2000 pixel view at size 5 around the origin: 200 pixels per world unit, the screen
// centre (500, 1000) over the origin. A desk collider of 2 x 2 sits at the origin.
class PanZoomCameraTest : public ::testing::Test {
 protected:
  PanZoomCameraTest() : control(tweens, colliders, Settings()) {
    control.Camera().SetViewportPixels(1000, 2000);
    control.Camera().SetOrthographicSize(5.0f);
    control.Camera().SetPosition({0, 0, -10});
    ColliderDesc desk;
    desk.shape = BoxShape{{0, 0}, {2, 2}};
    desk.tag = "desk";
    desk.onClick = [this](const std::string& tag, Vec2 world) {
      taps.push_back(tag);
      tapWorld = world;
    };
    colliders.Add(std::move(desk));
  }
  // This is static because the constructor calls it while the members are still being initialised.
  // Linear easing makes half the duration exactly half the way, which the focus tests rely on. A
  // smaller size is a closer view, so zoomInSize is the lower limit.
  static PanZoomSettings Settings() {
    PanZoomSettings s;
    s.zoomInSize = 2.0f;
    s.zoomOutSize = 8.0f;
    s.tapSlopPixels = 12.0f;
    s.focusDuration = 0.5f;
    s.focusEase = Ease::Linear;
    return s;
  }
  Vec2 CameraXY() const { return control.Camera().Position().XY(); }

  // Members are initialised in declaration order, so the two objects handed to control must stay
  // above it. They are also destroyed after it.
  TweenManager tweens;
  ColliderRegistry colliders;
  PanZoomCamera control;
  std::vector<std::string> taps;
  Vec2 tapWorld;
};

TEST_F(PanZoomCameraTest, DragKeepsTheGrabbedWorldPointUnderTheFinger) {
  const Vec2 grabbed = control.Camera().ScreenToWorld({500, 1000});
  control.PointerDown(0, {500, 1000});
  control.PointerMove(0, {505, 1000});  // within the slop: nothing moves yet
  ExpectNear(CameraXY(), {0, 0});
  // Once the slop is passed, the camera follows the whole distance from the press, including the
  // part the slop held back. The final offset of (200, 400) pixels is (1, 2) units, so the camera
  // ends at (-1, -2).
  control.PointerMove(0, {600, 900});
  control.PointerMove(0, {700, 1400});
  EXPECT_TRUE(control.IsDragging());
  ExpectNear(control.Camera().ScreenToWorld({700, 1400}), grabbed);
  ExpectNear(CameraXY(), {-1, -2});
  control.PointerUp(0, {700, 1400});
  EXPECT_FALSE(control.IsDragging());
  EXPECT_TRUE(taps.empty());
}

TEST_F(PanZoomCameraTest, OnlyAPressThatStaysWithinTheSlopIsATap) {
  struct Case {
    const char* name;
    std::vector<Vec2> moves;  // from the press at (500, 1000); released at the last one
    bool tap;
  };
  // Distance is measured from the press, not from the previous move: (511, 1000) is 11 pixels away
  // and passes, although it is 16 from the move before. Having once left the slop, a press stays a
  // drag even when it returns to its start.
  const Case cases[] = {
      {"still", {}, true},
      {"jitter within the slop", {{508, 1004}, {495, 1000}, {511, 1000}}, true},
      {"just past the slop", {{513, 1000}}, false},
      {"out and back", {{540, 1000}, {500, 1000}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows that drag leave the camera displaced, so it goes back to put the desk under the press.
    control.Camera().SetPosition({0, 0, -10});
    taps.clear();
    control.PointerDown(0, {500, 1000});
    Vec2 at{500, 1000};
    for (Vec2 m : c.moves) {
      control.PointerMove(0, m);
      at = m;
    }
    control.PointerUp(0, at);
    EXPECT_EQ(taps.size(), c.tap ? 1u : 0u);
  }
}

TEST_F(PanZoomCameraTest, TapGoesThroughTheCameraToTheColliderUnderIt) {
  // The tap is 400 pixels left of and 100 above the centre, so (-2, 0.5) units from the camera,
  // which gives (1, 0.5), on the right edge of the desk.
  control.Camera().SetPosition({3, 0, -10});  // the desk is now left of the screen centre
  control.PointerDown(0, {100, 1100});
  control.PointerUp(0, {100, 1100});
  ASSERT_EQ(taps.size(), 1u);
  ExpectNear(tapWorld, {1, 0.5f});
  control.PointerDown(0, {500, 1000});  // the screen centre is over (3, 0): nothing there
  control.PointerUp(0, {500, 1000});
  EXPECT_EQ(taps.size(), 1u);
}

TEST_F(PanZoomCameraTest, PinchZoomsAroundTheFingersAndIsNeverATap) {
  control.PointerDown(0, {400, 1000});
  control.PointerDown(1, {600, 1000});
  // The midpoint moves from 500 to 600 while the size halves to 2.5. A unit is now 400 pixels, so
  // the camera must shift by -0.25 to keep the origin under the midpoint.
  control.PointerMove(1, {800, 1000});  // spread 200 -> 400 pixels: twice as close
  EXPECT_FLOAT_EQ(control.Camera().OrthographicSize(), 2.5f);
  // The world point that was under the midpoint follows the midpoint.
  ExpectNear(control.Camera().ScreenToWorld({600, 1000}), {0, 0});
  // A spread of 1600 pixels asks for a size of 5 * 200 / 1600 = 0.625, which is held at the limit
  // of 2.
  control.PointerMove(1, {2000, 1000});  // far beyond the zoom-in limit
  EXPECT_FLOAT_EQ(control.Camera().OrthographicSize(), 2.0f);
  control.PointerUp(1, {2000, 1000});
  // Pointer 0 never moved, yet its release must not count as a tap after a pinch.
  control.PointerUp(0, {400, 1000});
  EXPECT_TRUE(taps.empty());
}

TEST_F(PanZoomCameraTest, WheelZoomsTowardsTheCursorWithinTheLimits) {
  const Vec2 corner = control.Camera().ScreenToWorld({1000, 2000});
  // One step takes the size from 5 to 4.5. The corner under the cursor stays at (2.5, 5), so the
  // camera itself has to move towards it.
  control.Wheel(1.0f, {1000, 2000});
  EXPECT_FLOAT_EQ(control.Camera().OrthographicSize(), 4.5f);
  ExpectNear(control.Camera().ScreenToWorld({1000, 2000}), corner);
  control.Wheel(50.0f, {500, 1000});
  EXPECT_FLOAT_EQ(control.Camera().OrthographicSize(), control.ZoomInSize());
  control.Wheel(-50.0f, {500, 1000});
  EXPECT_FLOAT_EQ(control.Camera().OrthographicSize(), control.ZoomOutSize());
}

TEST_F(PanZoomCameraTest, CameraStaysWithinItsBounds) {
  // The bounds limit the camera's centre, not the edges of the view, which is wider than they are.
  control.SetBounds(-1.0f, -2.0f, 1.0f, 2.0f);
  control.PointerDown(0, {500, 1000});
  // The pointer travels (-3500, 4000) pixels, which asks for a camera at (17.5, -20); each axis is
  // then clamped on its own.
  control.PointerMove(0, {-3000, 5000});  // drags the view far right and down
  ExpectNear(CameraXY(), {1, -2});
  control.PointerUp(0, {-3000, 5000});
  control.SetBoundMinY(-0.5f);  // tightening a bound moves the camera in
  ExpectNear(CameraXY(), {1, -0.5f});
  control.FocusImmediately({10, 10}, 4.0f);
  ExpectNear(CameraXY(), {1, 2});
}

TEST_F(PanZoomCameraTest, ImmediateFocusTakesTheSizeAndPlaceAtOnce) {
  control.FocusImmediately({1.5f, -2.0f}, control.ZoomOutSize() / 1.2f);
  ExpectNear(CameraXY(), {1.5f, -2.0f});
  EXPECT_FLOAT_EQ(control.Camera().OrthographicSize(), 8.0f / 1.2f);
  EXPECT_EQ(control.Camera().Position().z, -10.0f);
}

TEST_F(PanZoomCameraTest, AnimatedFocusGlidesThereKeepsTheSizeAndReportsArrival) {
  int arrivals = 0;
  control.SetFocusEndCallback([&] { ++arrivals; });
  control.FocusAnimated({2, 4});
  EXPECT_TRUE(control.IsFocusing());
  tweens.Tick(0.25f, 0.25f);
  ExpectNear(CameraXY(), {1, 2});
  // The player's input waits until the camera has arrived.
  control.PointerDown(0, {500, 1000});
  control.PointerMove(0, {900, 1000});
  control.Wheel(3.0f, {500, 1000});
  ExpectNear(CameraXY(), {1, 2});
  EXPECT_EQ(arrivals, 0);
  tweens.Tick(0.25f, 0.25f);
  ExpectNear(CameraXY(), {2, 4});
  EXPECT_EQ(arrivals, 1);
  EXPECT_FALSE(control.IsFocusing());
  // The wheel steps made during the glide were dropped, not saved up for the arrival.
  EXPECT_FLOAT_EQ(control.Camera().OrthographicSize(), 5.0f);
  EXPECT_EQ(control.Camera().Position().z, -10.0f);
}

TEST_F(PanZoomCameraTest, ANewFocusReplacesTheOneUnderWay) {
  std::vector<std::string> arrivals;
  control.SetFocusEndCallback([&] { arrivals.push_back("first"); });
  control.FocusAnimated({2, 0});
  tweens.Tick(0.25f, 0.25f);
  // The callback is swapped before the new focus starts. If the old tween still ran, its arrival
  // would add a second entry, so a single "second" shows that it was dropped.
  control.SetFocusEndCallback([&] { arrivals.push_back("second"); });
  control.FocusAnimated({0, 2});
  tweens.Tick(0.5f, 0.5f);
  ExpectNear(CameraXY(), {0, 2});
  EXPECT_EQ(arrivals, (std::vector<std::string>{"second"}));
}

TEST(PanZoomCameraLifetimeTest, FocusTweenOutlivingTheControlDoesNothing) {
  TweenManager tweens;
  ColliderRegistry colliders;
  // Held by pointer so that the control can be destroyed while the manager and the tween are still
  // there.
  auto control = std::make_unique<PanZoomCamera>(tweens, colliders);
  control->FocusAnimated({3, 3});
  tweens.Tick(0.1f, 0.1f);
  control.reset();
  // This runs past the end of the focus. The tween must finish and leave the manager without
  // touching the destroyed control.
  tweens.Tick(1.0f, 1.0f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
}  // namespace engine
