/*
 * Exercises a vertical scroll list with set positions, drags, inertia and both kinds of end, then
 * tests the damping and rubber-band functions on their own. The content's anchored y is the scroll
 * offset: 0 at the top of the list and 2000 - 500 = 1500 at the bottom, so moving the pointer up
 * scrolls down the list. Drag feeds the router one move per frame, and Frames then lets the list
 * glide or spring back.
 */
#include "engine/ui/scroll/scroll_rect.h"

#include <gtest/gtest.h>

#include "engine/input/input_router.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiFixture;

// A vertical list: a 400 × 500 viewport at (100, 100) with a 400 × 2000 content whose top
// starts at the viewport's top (content y 0 is the top of the list).
class ScrollRectTest : public UiFixture {
 protected:
  void SetUp() override {
    SceneObject& canvas = MakeCanvas("Canvas");
    Image& view = MakeImage(canvas, "view", {100, 100, 400, 500});
    scroll = &view.Owner().AddComponent<ScrollRect>();
    SceneObject& contentObject = view.Owner().CreateChild("content");
    content = &contentObject.AddComponent<RectTransform>();
    // The content is pinned to the viewport's top edge by both anchors and pivot, so changing its
    // height leaves the top in place.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 2000});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      runtime.Tick(kFrame);
    }
  }

  // A drag from one screen point to another in even steps, one per frame.
  void Drag(Vec2 from, Vec2 to, int steps, bool release = true) {
    router.PointerDown(0, Window(from));
    for (int i = 1; i <= steps; ++i) {
      router.PointerMove(0, Window(Vec2::Lerp(from, to, static_cast<float>(i) / steps)));
      runtime.Tick(kFrame);
    }
    if (release) {
      router.PointerUp(0, Window(to));
    }
  }

  float ContentY() const { return content->AnchoredPosition().y; }

  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  InputRouter router{ui};
};

TEST_F(ScrollRectTest, NormalisedPositionRunsFromTopOneToBottomZero) {
  struct Case {
    float normalised;
    float contentY;
  };
  // The offset is (1 - normalised) * 1500, so 0.2 gives 1200.
  const Case cases[] = {{1.0f, 0.0f}, {0.0f, 1500.0f}, {0.5f, 750.0f}, {0.2f, 1200.0f}};
  for (const Case& c : cases) {
    scroll->SetVerticalNormalizedPosition(c.normalised);
    EXPECT_NEAR(ContentY(), c.contentY, 1e-3) << c.normalised;
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), c.normalised, 1e-5);
  }
}

TEST_F(ScrollRectTest, ContentSmallerThanTheViewSitsAtItsPivotEnd) {
  // At 300 high the content leaves nothing to scroll in a view of 500, so after the drag it has to
  // return to offset 0.
  content->SetSizeDelta({0, 300});
  Drag({300, 400}, {300, 600}, 10);
  Frames(120);
  EXPECT_NEAR(ContentY(), 0.0f, ScrollRect::kSettleDistance);
}

TEST_F(ScrollRectTest, DragMovesTheContentWithThePointer) {
  Drag({300, 300}, {300, 500}, 10, false);
  // The drag starts at the first move past the threshold (one 20 px step), and counts from there.
  EXPECT_NEAR(ContentY(), 180.0f, 1e-3);
  EXPECT_TRUE(scroll->IsDragging());
  router.PointerUp(0, Window({300, 500}));
  EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(ScrollRectTest, InertiaGlidesOnAndComesToRest) {
  Drag({300, 200}, {300, 500}, 5);
  const float released = ContentY();
  ASSERT_GT(scroll->Velocity().y, 0.0f);
  // Ten seconds of frames are enough for the glide to end. The velocity must then be exactly zero,
  // not just small, and the list may not rest beyond its bottom end.
  Frames(600);
  EXPECT_GT(ContentY(), released + 50.0f);
  EXPECT_EQ(scroll->Velocity(), Vec2());
  EXPECT_LE(ContentY(), 1500.0f + ScrollRect::kSettleDistance);
}

TEST_F(ScrollRectTest, ElasticEndSpringsBackAfterAnOverDrag) {
  Drag({300, 500}, {300, 200}, 10);  // pulls the top of the list down, past its end
  const float stretched = ContentY();
  EXPECT_LT(stretched, 0.0f);
  EXPECT_GT(stretched, -290.0f);  // rubber-banded: less than the finger moved
  Frames(120);
  EXPECT_NEAR(ContentY(), 0.0f, 1e-3);
  EXPECT_EQ(scroll->Velocity(), Vec2());
}

TEST_F(ScrollRectTest, ClampedStopsAtTheEnds) {
  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  Drag({300, 500}, {300, 200}, 10);
  EXPECT_NEAR(ContentY(), 0.0f, 1e-3);
  // The pointer travels 1000, less than the 1500 to the bottom, so the glide after release has to
  // cover the rest and stop at the end.
  Drag({300, 100}, {300, 1100}, 5);  // a fast flick down the list
  Frames(600);
  EXPECT_NEAR(ContentY(), 1500.0f, 1e-3);
}

TEST_F(ScrollRectTest, ReportsMovesAsNormalisedPositions) {
  std::vector<float> reported;
  scroll->OnValueChanged().AddListener([&](Vec2 p) { reported.push_back(p.y); });
  // An idle frame must report nothing, even with a listener attached; the later change is reported
  // once.
  runtime.Tick(kFrame);
  EXPECT_TRUE(reported.empty());
  scroll->SetVerticalNormalizedPosition(0.5f);
  runtime.Tick(kFrame);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NEAR(reported[0], 0.5f, 1e-5);
}

TEST(ScrollMathTest, SmoothDampSettlesWithoutOvershoot) {
  float velocity = 0.0f;
  float position = 100.0f;
  for (int i = 0; i < 120; ++i) {
    // The velocity is passed by reference and carries over from step to step, so it must live
    // outside the loop.
    position = SmoothDamp(position, 0.0f, velocity, 0.1f, 1.0f / 60.0f);
    ASSERT_GE(position, 0.0f);
  }
  EXPECT_NEAR(position, 0.0f, 0.01f);
}

TEST(ScrollMathTest, RubberDeltaShrinksAndNeverPassesTheView) {
  EXPECT_EQ(RubberDelta(0.0f, 500.0f), 0.0f);
  EXPECT_LT(RubberDelta(100.0f, 500.0f), 100.0f);
  // The sign of the stretch is kept, so both ends of a list give way alike. However large the
  // pull, the result stays below the view size.
  EXPECT_FLOAT_EQ(RubberDelta(-100.0f, 500.0f), -RubberDelta(100.0f, 500.0f));
  EXPECT_LT(RubberDelta(1e9f, 500.0f), 500.0f);
}

}  // namespace
}  // namespace engine
