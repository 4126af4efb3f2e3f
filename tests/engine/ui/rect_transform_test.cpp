/*
 * Checks how anchors, pivot, position and size delta turn into a canvas rectangle, and how the
 * result follows changes to the parent, the local position and the screen size. Most tests build a
 * parent with MakeBox, set up a child in it and read CanvasRect. The last tests cover
 * CanvasScaler, first on a live canvas and then through ScaleFor on a scaler that stands alone.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_scaler.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiFixture;

class RectTransformTest : public UiFixture {};

// The size is the anchor span times the parent's size, plus sizeDelta. The pivot point lies
// anchoredPosition away from the point at the pivot's fraction between the anchors. For the
// quarter anchors the width is 0.5 * 400 = 200 and the pivot is at x 100 + 200 + 5 = 305, so the
// left edge is 305 - 100 = 205.
struct RectCase {
  const char* name;
  Vec2 anchorMin;
  Vec2 anchorMax;
  Vec2 pivot;
  Vec2 anchoredPosition;
  Vec2 sizeDelta;
  Rect expectedCanvasRect;  // in a 400 × 200 parent whose lower-left is the canvas origin
};

// The parent is 400 × 200 with its lower-left corner at canvas (100, 300).
const RectCase kRectCases[] = {
    {"centred point anchors",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {50, 20},
     {275, 390, 50, 20}},
    {"top-left corner, pivot top-left",
     {0, 1},
     {0, 1},
     {0, 1},
     {10, -5},
     {40, 30},
     {110, 465, 40, 30}},
    {"bottom-right corner, pivot bottom-right",
     {1, 0},
     {1, 0},
     {1, 0},
     {-10, 10},
     {40, 30},
     {450, 310, 40, 30}},
    {"stretched both ways, full size",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {100, 300, 400, 200}},
    {"stretched with a 10 inset",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-20, -20},
     {110, 310, 380, 180}},
    {"stretched across, fixed height at the top",
     {0, 1},
     {1, 1},
     {0.5f, 1},
     {0, 0},
     {0, 50},
     {100, 450, 400, 50}},
    {"stretched down the left, pivot right",
     {0, 0},
     {0, 1},
     {1, 0.5f},
     {60, 0},
     {60, 0},
     {100, 300, 60, 200}},
    {"anchors at a quarter and three quarters",
     {0.25f, 0.25f},
     {0.75f, 0.75f},
     {0.5f, 0.5f},
     {5, 0},
     {0, 0},
     {205, 350, 200, 100}},
};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangle) {
  SceneObject& canvas = MakeCanvas("Canvas");
  SceneObject& parent = MakeBox(canvas, "Parent", {100, 300, 400, 200});
  for (const RectCase& c : kRectCases) {
    SCOPED_TRACE(c.name);
    // The children share one parent but not a layout group, so earlier cases don't shift later
    // ones.
    SceneObject& child = parent.CreateChild(c.name);
    auto& rect = child.AddComponent<RectTransform>();
    rect.SetAnchors(c.anchorMin, c.anchorMax);
    rect.SetPivot(c.pivot);
    rect.SetAnchoredPosition(c.anchoredPosition);
    rect.SetSizeDelta(c.sizeDelta);
    const Rect got = rect.CanvasRect();
    EXPECT_FLOAT_EQ(got.x, c.expectedCanvasRect.x);
    EXPECT_FLOAT_EQ(got.y, c.expectedCanvasRect.y);
    EXPECT_FLOAT_EQ(got.width, c.expectedCanvasRect.width);
    EXPECT_FLOAT_EQ(got.height, c.expectedCanvasRect.height);
  }
}

TEST_F(RectTransformTest, OffsetsAreTheCornersDistancesFromTheirAnchors) {
  SceneObject& canvas = MakeCanvas("Canvas");
  SceneObject& parent = MakeBox(canvas, "Parent", {0, 0, 400, 200});
  auto& rect = parent.CreateChild("Child").AddComponent<RectTransform>();
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetOffsetMin({10, 20});
  // The maximum offset is measured from the upper right anchor, so negative values move the corner
  // inwards: the width is 400 - 10 - 30 = 360 and the height 200 - 20 - 40 = 140.
  rect.SetOffsetMax({-30, -40});
  EXPECT_EQ(rect.OffsetMin(), Vec2(10, 20));
  EXPECT_EQ(rect.OffsetMax(), Vec2(-30, -40));
  EXPECT_EQ(rect.CanvasRect(), (Rect{10, 20, 360, 140}));

  // The result must be 100 wide even though the anchors still span 400, so the size delta has to
  // make up the difference.
  rect.SetSizeWithCurrentAnchors(UiAxis::Horizontal, 100);
  EXPECT_FLOAT_EQ(rect.Size().x, 100);
}

TEST_F(RectTransformTest, ParentResizeMovesAndResizesChildren) {
  SceneObject& canvas = MakeCanvas("Canvas");
  SceneObject& parent = MakeBox(canvas, "Parent", {0, 0, 400, 200});
  auto& child = parent.CreateChild("Child").AddComponent<RectTransform>();
  child.SetAnchors({0, 1}, {1, 1});
  child.SetPivot({0.5f, 1});
  child.SetSizeDelta({0, 50});
  auto& grandchild = child.Owner().CreateChild("Grandchild").AddComponent<RectTransform>();
  grandchild.SetAnchors({1, 0}, {1, 0});
  grandchild.SetPivot({1, 0});
  grandchild.SetSizeDelta({10, 10});
  // Reading the rectangle before the resize matters: a value kept from this call and not refreshed
  // would make the later checks fail.
  ASSERT_EQ(grandchild.CanvasRect(), (Rect{390, 150, 10, 10}));

  // The parent grows up and to the right from its lower-left pivot. The child stays 50 high under
  // the new top, at y 300 - 50 = 250, and the grandchild keeps to the child's lower right corner,
  // at x 600 - 10 = 590.
  parent.GetComponent<RectTransform>()->SetSizeDelta({600, 300});
  EXPECT_EQ(child.CanvasRect(), (Rect{0, 250, 600, 50}));
  EXPECT_EQ(grandchild.CanvasRect(), (Rect{590, 250, 10, 10}));
}

TEST_F(RectTransformTest, MovingTheLocalPositionMovesTheAnchoredPosition) {
  SceneObject& canvas = MakeCanvas("Canvas");
  SceneObject& box = MakeBox(canvas, "Box", {100, 100, 50, 50});
  auto& rect = *box.GetComponent<RectTransform>();
  ASSERT_EQ(rect.AnchoredPosition(), Vec2(100, 100));

  // What a tween on the transform does.
  const Vec3 local = box.LocalPosition();
  box.SetLocalPosition({local.x + 30, local.y - 10, local.z});
  EXPECT_EQ(rect.AnchoredPosition(), Vec2(130, 90));
  EXPECT_EQ(rect.CanvasRect(), (Rect{130, 90, 50, 50}));

  // Reparenting with the world position kept keeps the box on screen.
  SceneObject& other = MakeBox(canvas, "Other", {300, 400, 200, 200});
  // The box stays where it is, so its anchored position is now counted from the new parent's
  // corner: 130 - 300 = -170 and 90 - 400 = -310.
  box.SetParent(&other, true);
  EXPECT_EQ(rect.CanvasRect(), (Rect{130, 90, 50, 50}));
  EXPECT_EQ(rect.AnchoredPosition(), Vec2(-170, -310));
}

TEST_F(RectTransformTest, OverlayCanvasCoversTheScreenInCanvasUnits) {
  SceneObject& canvasObject = MakeCanvas("Canvas");
  auto& scaler = canvasObject.AddComponent<CanvasScaler>();
  // A match of 0 looks at the width alone: 1440 / 720 gives a scale of 2, and the canvas is the
  // screen size divided by it.
  scaler.SetMatchWidthOrHeight(0.0f);
  ui.SetScreenSize({1440, 2560});
  const auto& root = *canvasObject.GetComponent<RectTransform>();
  EXPECT_EQ(root.Size(), Vec2(720, 1280));
  EXPECT_EQ(canvasObject.LossyScale().x, 2.0f);

  SceneObject& box = MakeBox(canvasObject, "Box", {100, 200, 10, 10});
  // Screen pixels are twice the canvas units.
  EXPECT_EQ(box.GetComponent<RectTransform>()->LocalToWorld({0, 0}), Vec2(200, 400));
  // The result is in the box's own units: 10 pixels from its corner, divided by the scale of 2.
  EXPECT_EQ(ui.ScreenToLocal(*box.GetComponent<RectTransform>(), {210, 410}), Vec2(5, 5));
}

struct ScalerCase {
  Vec2 screen;
  float match;
  float expected;
};

const ScalerCase kScalerCases[] = {
    {{720, 1280}, 0.0f, 1.0f},
    {{1440, 2560}, 0.5f, 2.0f},
    {{1080, 1280}, 0.0f, 1.5f},
    {{1080, 1280}, 1.0f, 1.0f},
    {{720, 2560}, 0.5f, 1.41421356f},
    {{0, 1280}, 0.5f, 1.0f},  // a degenerate screen keeps the design scale
};

// Blending logarithms makes a doubling and a halving cancel out. For 720 × 2560 the ratios are 1
// and 2, and an even blend gives the square root of 2, where a plain average would give 1.5.
TEST(CanvasScalerTest, BlendsWidthAndHeightRatiosInLogSpace) {
  for (const ScalerCase& c : kScalerCases) {
    CanvasScaler scaler;
    scaler.SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(scaler.ScaleFor(c.screen), c.expected, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

}  // namespace
}  // namespace engine
