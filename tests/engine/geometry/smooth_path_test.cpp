/*
 * Builds smooth curves through lists of anchor points and checks positions along them. A position
 * is asked for as a fraction of the curve's length, from 0 at the first anchor to 1 at the last.
 * The curve is held as a row of vertices, each with its own fraction, and the tests use both
 * views: exact vertices for the shape, and fractions for even speed. Shapes with known lengths,
 * such as lines and a quarter circle, give the expected numbers.
 */
#include "engine/geometry/smooth_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

struct LineCase {
  const char* name;
  std::vector<Vec2> anchors;
};

TEST(SmoothPathTest, StraightLinesAreWalkedAtAnEvenSpeed) {
  // Uneven anchor spacing must not change where a fraction of the length lies.
  const LineCase cases[] = {
      {"two points", {{0, 0}, {4, 0}}},
      {"uneven along x", {{0, 0}, {0.5f, 0}, {3, 0}, {4, 0}}},
      {"diagonal", {{-1, -1}, {0, 0}, {2, 2}, {3, 3}}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SmoothPath path(c.anchors);
    const Vec2 start = c.anchors.front();
    const Vec2 end = c.anchors.back();
    EXPECT_NEAR(path.Length(), Vec2::Distance(start, end), 1e-4f);
    for (float f : {0.0f, 0.1f, 0.25f, 0.5f, 0.77f, 0.9f, 1.0f}) {
      SCOPED_TRACE(f);
      ExpectNear(path.PointAtFraction(f), Vec2::Lerp(start, end, f), 1e-4f);
    }
  }
}

TEST(SmoothPathTest, AnchorsOnAnArcGiveACircle) {
  constexpr float kRadius = 5.0f;
  constexpr int kAnchors = 7;
  std::vector<Vec2> anchors;
  for (int i = 0; i < kAnchors; ++i) {
    // Seven anchors make six gaps, so they stand 15 degrees apart over a quarter circle.
    const float angle = std::numbers::pi_v<float> * 0.5f * static_cast<float>(i) / (kAnchors - 1);
    anchors.push_back({kRadius * std::cos(angle), kRadius * std::sin(angle)});
  }
  const SmoothPath path(anchors);
  // A quarter of the circumference is about 7.854, and the allowed error is 0.025.
  EXPECT_NEAR(path.Length(), std::numbers::pi_v<float> * kRadius / 2.0f, 0.005f * kRadius);
  for (std::size_t i = 0; i < path.VertexCount(); ++i) {
    // Every vertex must lie within 0.01 of the circle, including those between the anchors.
    EXPECT_NEAR(path.Vertex(i).Length(), kRadius, 0.002f * kRadius) << "vertex " << i;
  }
  // Half the length is the middle of the arc.
  const float diagonal = kRadius * std::numbers::sqrt2_v<float> / 2.0f;
  ExpectNear(path.PointAtFraction(0.5f), {diagonal, diagonal}, 0.02f);
}

TEST(SmoothPathTest, CurvePassesThroughEveryAnchorInOrder) {
  const std::vector<Vec2> anchors = {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {3, -2}, {1, -3}};
  const SmoothPath path(anchors);
  // The tolerance is zero: the ends must be the anchors themselves, without rounding.
  ExpectNear(path.PointAtFraction(0.0f), anchors.front(), 0.0f);
  ExpectNear(path.PointAtFraction(1.0f), anchors.back(), 0.0f);
  std::size_t next = 0;
  for (std::size_t i = 0; i < path.VertexCount() && next < anchors.size(); ++i) {
    // Moves on only at an exact match, so next reaches the number of anchors only if all of them
    // occur as vertices in the given order.
    if (path.Vertex(i) == anchors[next]) {
      ++next;
    }
  }
  EXPECT_EQ(next, anchors.size());
}

TEST(SmoothPathTest, EqualStepsOfFractionCoverEqualStretchesOfTheCurve) {
  const SmoothPath path({{0, 0}, {1, 1}, {2, 1}, {3, 0}, {3, -2}, {1, -3}});
  constexpr int kSteps = 200;
  // Starts below zero so that the first vertex, at fraction 0, passes the same check as the
  // others.
  float previousFraction = -1.0f;
  for (std::size_t i = 0; i < path.VertexCount(); ++i) {
    EXPECT_GE(path.VertexFraction(i), previousFraction);
    previousFraction = path.VertexFraction(i);
  }
  EXPECT_EQ(path.VertexFraction(0), 0.0f);
  EXPECT_EQ(path.VertexFraction(path.VertexCount() - 1), 1.0f);
  Vec2 previous = path.PointAtFraction(0.0f);
  float walked = 0.0f;
  for (int i = 1; i <= kSteps; ++i) {
    const Vec2 point = path.PointAtFraction(static_cast<float>(i) / kSteps);
    // With even speed each of the 200 steps covers 1/200 of the length. The straight distance may
    // fall up to 5% short where the curve bends, and the small excess allows for rounding.
    const float step = Vec2::Distance(previous, point);
    // A chord is never longer than its stretch of curve, and here barely shorter.
    EXPECT_LE(step, path.Length() / kSteps * 1.001f);
    EXPECT_GE(step, path.Length() / kSteps * 0.95f);
    walked += step;
    previous = point;
  }
  // Adding up the chords guards the total as well: many slightly short steps must not lose more
  // than 1% of the length.
  EXPECT_NEAR(walked, path.Length(), path.Length() * 0.01f);
}

// An input whose curve has no length, with the one point that any fraction must return.
struct DegenerateCase {
  const char* name;
  std::vector<Vec2> anchors;
  Vec2 everywhere;
};

TEST(SmoothPathTest, DegenerateAnchorListsAreSafe) {
  // With a length of zero, a fraction cannot be found by dividing by the length. The single point
  // is returned instead, or the origin when there are no anchors.
  const DegenerateCase cases[] = {
      {"no anchors", {}, {0, 0}},
      {"one anchor", {{2, 3}}, {2, 3}},
      {"two identical anchors", {{2, 3}, {2, 3}}, {2, 3}},
      {"all identical", {{-1, 4}, {-1, 4}, {-1, 4}}, {-1, 4}},
  };
  for (const DegenerateCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SmoothPath path(c.anchors);
    EXPECT_EQ(path.Length(), 0.0f);
    for (float f : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f}) {
      EXPECT_EQ(path.PointAtFraction(f), c.everywhere);
    }
    // With no length to walk, the search settles on index 0, even for an empty list.
    EXPECT_EQ(path.VertexIndexAtFraction(0.5f), 0u);
  }
}

TEST(SmoothPathTest, RepeatedAnchorsChangeNothing) {
  const SmoothPath plain({{0, 0}, {2, 0}, {2, 2}});
  // A repeated anchor adds a stretch of zero length, which must affect neither the shape nor the
  // fractions after it.
  const SmoothPath repeated({{0, 0}, {2, 0}, {2, 0}, {2, 2}, {2, 2}});
  EXPECT_FLOAT_EQ(plain.Length(), repeated.Length());
  for (float f : {0.2f, 0.5f, 0.8f}) {
    EXPECT_EQ(plain.PointAtFraction(f), repeated.PointAtFraction(f));
  }
}

TEST(SmoothPathTest, SmallControlSpacingRunsNearlyStraightBetweenAnchors) {
  // A right-angle turn: the default rounds the corner, a spacing of 0.01 hugs it.
  const std::vector<Vec2> corner = {{0, 0}, {2, 0}, {2, 2}};
  const SmoothPath tight(corner, 0.01f);
  const SmoothPath round(corner);
  // The two legs are 2 long each, so a path that hugs the corner measures almost exactly 4.
  EXPECT_NEAR(tight.Length(), 4.0f, 0.01f);
  // A quarter of 4 is one unit along the first leg, at (1, 0). Three quarters is one unit up the
  // second, at (2, 1).
  ExpectNear(tight.PointAtFraction(0.25f), {1, 0}, 0.02f);
  // The rounded curve must be clearly elsewhere at the same fraction, which shows that the spacing
  // argument has an effect.
  EXPECT_GT(Vec2::Distance(round.PointAtFraction(0.25f), {1, 0}), 0.05f);
  ExpectNear(tight.PointAtFraction(0.75f), {2, 1}, 0.02f);
}

TEST(SmoothPathTest, FractionsOutsideTheCurveStopAtItsEnds) {
  const SmoothPath path({{0, 0}, {1, 2}, {3, 3}});
  EXPECT_EQ(path.PointAtFraction(-0.5f), (Vec2{0, 0}));
  EXPECT_EQ(path.PointAtFraction(1.5f), (Vec2{3, 3}));
  // Indexes are clamped like points, so a fraction past the end gives the last vertex and not one
  // beyond it.
  EXPECT_EQ(path.VertexIndexAtFraction(2.0f), path.VertexCount() - 1);
  EXPECT_EQ(path.VertexIndexAtFraction(-1.0f), 0u);
  // The vertex found lies at or before the fraction asked for, and the next one after it.
  const std::size_t i = path.VertexIndexAtFraction(0.4f);
  EXPECT_LE(path.VertexFraction(i), 0.4f);
  // Vertex i + 1 exists because the last vertex has fraction 1, which is above 0.4.
  EXPECT_GT(path.VertexFraction(i + 1), 0.4f);
}

}  // namespace
}  // namespace engine
