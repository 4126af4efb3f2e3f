#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiFixture;

class HitTest : public UiFixture {
 protected:
  // A page with a button, a popup over part of it, and a raised strip of the page above the
  // popup; every box is 100 wide.
  void SetUp() override {
    page = &MakeCanvas("Page", "Page", 100);
    MakeImage(*page, "page-bg", {0, 0, 720, 1280});
    MakeImage(*page, "page-button", {0, 0, 100, 100});
    popup = &MakeCanvas("Popup", "Popup", 10000);
    MakeImage(*popup, "popup-bg", {50, 0, 100, 100});
    SceneObject& raised = MakeBox(*page, "Raised", {0, 200, 100, 100});
    auto& canvas = raised.AddComponent<Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayerName("Top");
    MakeImage(raised, "raised", {0, 0, 100, 100});
    MakeImage(*popup, "popup-over-raised", {0, 200, 100, 100});
  }

  SceneObject* page = nullptr;
  SceneObject* popup = nullptr;
};

struct HitCase {
  Vec2 point;
  const char* expected;
};

TEST_F(HitTest, FrontMostTargetAcrossCanvasesAndLayers) {
  const HitCase cases[] = {
      {{10, 10}, "page-button"},  // only the page is there
      {{60, 10}, "popup-bg"},     // the popup layer is over the page layer
      {{120, 50}, "popup-bg"},    //
      {{160, 50}, "page-bg"},     // beside the popup
      {{10, 250}, "raised"},      // the raised canvas is on "Top", over the popup
      {{-5, 10}, "<none>"},       // off the screen
      {{150, 50}, "page-bg"},     // the right edge is outside the popup
  };
  for (const HitCase& c : cases) {
    EXPECT_EQ(HitName(c.point), c.expected) << c.point.x << "," << c.point.y;
  }
}

TEST_F(HitTest, RaycastTargetsOnlyAndActiveOnly) {
  popup->FindChild("popup-bg")->GetComponent<Image>()->SetRaycastTarget(false);
  EXPECT_EQ(HitName({60, 10}), "page-button");
  popup->SetActive(false);
  EXPECT_EQ(HitName({10, 250}), "raised");
  page->FindChild("Raised")->SetActive(false);
  EXPECT_EQ(HitName({10, 250}), "page-bg");
}

TEST_F(HitTest, CanvasGroupThatDoesNotBlockLetsHitsThrough) {
  auto& group = popup->AddComponent<CanvasGroup>();
  group.SetBlocksRaycasts(false);
  EXPECT_EQ(HitName({60, 10}), "page-button");
  group.SetBlocksRaycasts(true);
  group.SetAlpha(0.0f);  // invisible still blocks
  EXPECT_EQ(HitName({60, 10}), "popup-bg");
}

TEST_F(HitTest, MasksClipHitsOfTheirChildren) {
  SceneObject& overlay = MakeCanvas("Overlay", "Top", 100);
  SceneObject& viewport = MakeBox(overlay, "Viewport", {400, 400, 100, 100});
  viewport.AddComponent<RectMask>();
  SceneObject& inner = MakeBox(viewport, "InnerViewport", {50, 0, 100, 100});
  inner.AddComponent<RectMask>();
  MakeImage(inner, "row", {-100, 0, 300, 100});  // reaches beyond both masks

  const HitCase cases[] = {
      {{460, 450}, "row"},      // inside both masks
      {{420, 450}, "page-bg"},  // inside the outer mask only
      {{520, 450}, "page-bg"},  // inside the inner mask only
      {{360, 450}, "page-bg"},  // under the row, outside every mask
  };
  for (const HitCase& c : cases) {
    EXPECT_EQ(HitName(c.point), c.expected) << c.point.x << "," << c.point.y;
  }
}

TEST_F(HitTest, RotatedAndScaledTargetsAreHitInTheirOwnSpace) {
  SceneObject& overlay = MakeCanvas("Overlay", "Top", 100);
  Image& bar = MakeImage(overlay, "bar", {0, 0, 200, 20});
  bar.Rect().SetPivot({0.5f, 0.5f});
  bar.Rect().SetAnchoredPosition({500, 800});
  bar.Owner().SetLocalRotation(90);  // now 20 wide and 200 high around (500, 800)
  EXPECT_EQ(HitName({500, 890}), "bar");
  EXPECT_EQ(HitName({580, 800}), "page-bg");
  bar.Owner().SetLocalScale({1, 3, 1});  // 60 wide now
  EXPECT_EQ(HitName({525, 800}), "bar");
}

TEST_F(HitTest, WorldSpaceCanvasIsHitThroughTheWorldView) {
  // A camera that shows world units at 10 pixels each, world origin at the screen's centre.
  struct TenPixelsPerUnit : UiWorldView {
    Vec2 WorldToScreen(Vec3 w) const override { return {360 + w.x * 10, 640 + w.y * 10}; }
    Vec3 ScreenToWorld(Vec2 s) const override { return {(s.x - 360) / 10, (s.y - 640) / 10}; }
  } view;
  ui.SetWorldView(&view);
  SceneObject& world = MakeCanvas("World", "Top", 200);
  world.GetComponent<Canvas>()->SetRenderMode(CanvasRenderMode::WorldSpace);
  world.GetComponent<RectTransform>()->SetSizeDelta({100, 100});
  world.SetLocalScale({0.1f, 0.1f, 1});  // 100 canvas units are 10 world units
  world.SetLocalPosition({20, 0, 0});
  Image& icon = MakeImage(world, "icon", {0, 0, 20, 20});  // canvas lower-left corner

  // Canvas (−50, −50)..(−30, −30) is world (15, −5)..(17, −3), screen (510, 590)..(530, 610).
  EXPECT_EQ(HitName({520, 600}), "icon");
  EXPECT_EQ(HitName({540, 600}), "page-bg");
  const auto items = Draws();
  for (const auto& item : items) {
    if (item.graphic == &icon) {
      EXPECT_NEAR(item.rect.x, 510, 1e-3);
      EXPECT_NEAR(item.rect.y, 1280 - 610, 1e-3);
      EXPECT_NEAR(item.rect.width, 20, 1e-3);
    }
  }
}

}  // namespace
}  // namespace engine
