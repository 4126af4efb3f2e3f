/*
 * Builds small widget trees and checks the list of items the UI would draw, from back to front.
 * The ordering tests compare only the names of the drawn graphics, while the geometry tests read
 * the boxes, alpha, clip and rotation of single items. Boxes are given relative to their parent
 * with y going up, and the items come out in screen space with y going down from a height of 1280.
 * The list is fetched anew after each change to the tree.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/widgets/text.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::UiFixture;

class DrawWalkTest : public UiFixture {};

TEST_F(DrawWalkTest, CanvasesDrawByLayerThenOrderThenTreeOrder) {
  // Made in an order unrelated to the expected drawing order.
  MakeImage(MakeCanvas("TopCanvas", "Top", 0), "top", {0, 0, 10, 10});
  MakeImage(MakeCanvas("PopupHigh", "Popup", 10100), "popup-2", {0, 0, 10, 10});
  MakeImage(MakeCanvas("PopupLow", "Popup", 10000), "popup-1", {0, 0, 10, 10});
  MakeImage(MakeCanvas("Page", "Page", 100), "page", {0, 0, 10, 10});
  // Order 5000 still draws before the page's 100, because the layer is compared first and the
  // order only within a layer.
  MakeImage(MakeCanvas("InGame", "InGame", 5000), "ingame", {0, 0, 10, 10});
  // Same layer and order as "Page", so being made later puts it after.
  MakeImage(MakeCanvas("PageTieA", "Page", 100), "page-tie", {0, 0, 10, 10});
  EXPECT_THAT(DrawnNames(), ElementsAre("ingame", "page", "page-tie", "popup-1", "popup-2", "top"));
}

TEST_F(DrawWalkTest, NestedCanvasDrawsInlineUnlessItOverridesSorting) {
  SceneObject& page = MakeCanvas("Page", "Page", 100);
  MakeImage(page, "background", {0, 0, 100, 100});
  SceneObject& inline_ = MakeBox(page, "Inline", {0, 0, 100, 100});
  inline_.AddComponent<Canvas>().SetSortingOrder(99999);  // ignored: no override
  MakeImage(inline_, "inline-child", {0, 0, 10, 10});
  SceneObject& raised = MakeBox(page, "Raised", {0, 0, 100, 100});
  auto& raisedCanvas = raised.AddComponent<Canvas>();
  // The override lifts the whole subtree out of the page: it draws after "foreground", and before
  // the popup because 10000 is less than 10050.
  raisedCanvas.SetOverrideSorting(true);
  raisedCanvas.SetSortingLayerName("Popup");
  raisedCanvas.SetSortingOrder(10000);
  MakeImage(raised, "raised-child", {0, 0, 10, 10});
  MakeImage(page, "foreground", {0, 0, 100, 100});
  MakeImage(MakeCanvas("Popup", "Popup", 10050), "popup", {0, 0, 10, 10});

  EXPECT_THAT(DrawnNames(),
              ElementsAre("background", "inline-child", "foreground", "raised-child", "popup"));

  // The layer and order stay set but no longer count, so the child returns to its place in the
  // tree.
  raisedCanvas.SetOverrideSorting(false);
  EXPECT_THAT(DrawnNames(),
              ElementsAre("background", "inline-child", "raised-child", "foreground", "popup"));
}

TEST_F(DrawWalkTest, SkipsInactiveObjectsAndDisabledGraphics) {
  SceneObject& canvas = MakeCanvas("Canvas");
  SceneObject& hidden = MakeBox(canvas, "Hidden", {0, 0, 100, 100});
  MakeImage(hidden, "under-hidden", {0, 0, 10, 10});
  // Switching off the object hides its children too, whereas disabling a graphic, as below,
  // concerns that graphic.
  hidden.SetActive(false);
  MakeImage(canvas, "disabled", {0, 0, 10, 10}).SetEnabled(false);
  MakeImage(canvas, "shown", {0, 0, 10, 10});
  EXPECT_THAT(DrawnNames(), ElementsAre("shown"));
}

TEST_F(DrawWalkTest, ItemsCarryScreenBoxesAlphaAndClips) {
  SceneObject& canvas = MakeCanvas("Canvas");
  SceneObject& faded = MakeBox(canvas, "Faded", {0, 0, 720, 1280});
  faded.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  SceneObject& inner = MakeBox(faded, "Inner", {0, 0, 720, 1280});
  inner.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  SceneObject& viewport = MakeBox(inner, "Viewport", {100, 200, 300, 400});
  viewport.AddComponent<RectMask>();
  MakeImage(viewport, "row", {-50, 350, 100, 100});
  faded.SetLocalScale({1, 1, 1});

  const auto items = Draws();
  ASSERT_EQ(items.size(), 1u);
  const UiDrawItem& row = items[0];
  // Canvas (50, 550)..(150, 650) in y-up is top 1280 − 650 = 630 on the screen.
  EXPECT_EQ(row.rect, (Rect{50, 630, 100, 100}));
  // Nested groups multiply: 0.5 * 0.5.
  EXPECT_FLOAT_EQ(row.alpha, 0.25f);
  ASSERT_TRUE(row.clipped);
  // The viewport's top is at 200 + 400 = 600, which is 680 from the top of the screen. The item
  // keeps its full box, reaching left of the clip to x = 50; the clip travels beside it.
  EXPECT_EQ(row.clip, (Rect{100, 680, 300, 400}));
}

TEST_F(DrawWalkTest, MaskGraphicIsDrawnOnlyWhenShown) {
  SceneObject& canvas = MakeCanvas("Canvas");
  Image& maskImage = MakeImage(canvas, "mask", {0, 0, 100, 100});
  auto& mask = maskImage.Owner().AddComponent<Mask>();
  MakeImage(maskImage.Owner(), "content", {0, 0, 10, 10});
  EXPECT_THAT(DrawnNames(), ElementsAre("mask", "content"));
  // Hides the mask's own image while its children go on being drawn.
  mask.SetShowMaskGraphic(false);
  EXPECT_THAT(DrawnNames(), ElementsAre("content"));
}

TEST_F(DrawWalkTest, ScaledAndRotatedWidgetsKeepTheirCentre) {
  SceneObject& canvas = MakeCanvas("Canvas");
  Image& image = MakeImage(canvas, "icon", {100, 100, 40, 20});
  auto& rect = image.Rect();
  // Scale and rotation turn about the pivot, so it has to be in the middle for the centre to stay
  // put.
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition({120, 110});  // centre stays at (120, 110)
  image.Owner().SetLocalScale({2, 2, 1});
  image.Owner().SetLocalRotation(90);

  const auto items = Draws();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_NEAR(items[0].rect.x + items[0].rect.width / 2, 120, 1e-3);
  EXPECT_NEAR(items[0].rect.y + items[0].rect.height / 2, 1280 - 110, 1e-3);
  // The size is scaled, 40 * 2 by 20 * 2, but not swapped by the quarter turn: the box is the
  // unrotated one, and the angle is carried separately.
  EXPECT_NEAR(items[0].rect.width, 80, 1e-3);
  EXPECT_NEAR(items[0].rect.height, 40, 1e-3);
  // Counter-clockwise in the scene is clockwise −90 on a y-down screen.
  EXPECT_NEAR(items[0].rotationDegrees, -90, 1e-3);
}

}  // namespace
}  // namespace engine
