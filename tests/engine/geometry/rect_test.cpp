/*
 * Checks rectangle arithmetic: flipping between y-up and y-down coordinates, point tests, overlap
 * and intersection. Two edge rules exist side by side, one that leaves out the high edges and one
 * that includes all four, and the cases sit on those edges to tell them apart.
 */
#include "engine/geometry/rect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RectFlipY, TurnsAUiRectangleIntoScreenPixelsAndBack) {
  // A 100 x 50 box whose lower-left sits at (20, 30) on a 400-high canvas: on the screen its
  // top edge is 400 - 80 = 320 pixels down.
  const Rect ui{20.0f, 30.0f, 100.0f, 50.0f};
  // The new y is the height minus the old top edge. The same formula undoes itself: 400 - (320 +
  // 50) = 30.
  const Rect screen = FlipY(ui, 400.0f);
  EXPECT_EQ(screen, (Rect{20.0f, 320.0f, 100.0f, 50.0f}));
  EXPECT_EQ(FlipY(screen, 400.0f), ui);
  // The canvas's top-left corner is the screen's origin.
  EXPECT_EQ(FlipY(Rect{0.0f, 350.0f, 10.0f, 50.0f}, 400.0f).Min(), (Vec2{0.0f, 0.0f}));
}

TEST(RectEdges, PickingOwnsTheLowEdgesOnlyWhileBoundsOwnEveryEdge) {
  const Rect r = Rect::FromMinMax({0.0f, 0.0f}, {2.0f, 1.0f});
  struct Case {
    Vec2 point;
    bool halfOpen;
    bool closed;
  };
  // (2, 0.5) and (1, 1) lie on the high edges, where the two rules differ.
  const Case cases[] = {
      {{1.0f, 0.5f}, true, true},  {{0.0f, 0.0f}, true, true},   {{2.0f, 0.5f}, false, true},
      {{1.0f, 1.0f}, false, true}, {{2.1f, 0.5f}, false, false}, {{1.0f, -0.1f}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(r.Contains(c.point), c.halfOpen) << c.point.x << "," << c.point.y;
    EXPECT_EQ(r.ContainsWithEdges(c.point), c.closed) << c.point.x << "," << c.point.y;
  }
}

TEST(RectOverlap, TouchingCountsForBoundsButLeavesAnEmptyIntersection) {
  const Rect a = Rect::FromMinMax({0.0f, 0.0f}, {2.0f, 2.0f});
  // Shares only the line x = 2 with a, so the intersection has no width.
  const Rect touching = Rect::FromMinMax({2.0f, 1.0f}, {3.0f, 3.0f});
  const Rect apart = Rect::FromMinMax({2.5f, 0.0f}, {3.0f, 1.0f});
  const Rect crossing = Rect::FromMinMax({1.0f, 1.0f}, {3.0f, 3.0f});
  EXPECT_TRUE(a.OverlapsWithEdges(touching));
  EXPECT_TRUE(Rect::Intersect(a, touching).IsEmpty());
  EXPECT_FALSE(a.OverlapsWithEdges(apart));
  EXPECT_TRUE(Rect::Intersect(a, apart).IsEmpty());
  EXPECT_EQ(Rect::Intersect(a, crossing), Rect::FromMinMax({1.0f, 1.0f}, {2.0f, 2.0f}));
  // The second argument is half the size: 1 ± 1 gives 0 to 2 across, and 1 ± 0.5 gives 0.5 to 1.5
  // in height.
  EXPECT_EQ(Rect::FromCenter({1.0f, 1.0f}, {1.0f, 0.5f}),
            Rect::FromMinMax({0.0f, 0.5f}, {2.0f, 1.5f}));
}

}  // namespace
}  // namespace engine
