/*
 * Checks the two triangle lists that BuildPlaceholderGeometry returns for a sprite command: the
 * body, which covers the filled part of the box, and the marker, a small triangle in the image's
 * own top-left corner. Table-driven tests build a command, reduce the returned points to a
 * bounding box and a total area, and compare both with numbers worked out by hand. The box tells
 * where the shape lies and the area how much of it is there; neither is enough alone, since a
 * three-quarter radial fill has the same box as a full one.
 */
#include "engine/render/sprite_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Adds up half the absolute cross product of each point triple. Taking the absolute value makes
// winding irrelevant, which matters because a flip reverses it. For (0,0), (10,0), (0,10) the sum
// is |10 * 10 - 0| / 2 = 50. Overlapping triangles count twice, so an overlap shows up as too much
// area.
float Area(const std::vector<Vec2>& triangles) {
  float area = 0.0f;
  // Written as i + 2 < size because size() is unsigned: size() - 2 would wrap round on an empty
  // list.
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const Vec2& a = triangles[i];
    const Vec2& b = triangles[i + 1];
    const Vec2& c = triangles[i + 2];
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

struct Bounds {
  float left, top, right, bottom;
};

// The box starts inside out so that the first point replaces all four sides. An empty list leaves
// it that way, and no expected box can match it. Y grows downwards, so top is the smallest y.
Bounds BoundsOf(const std::vector<Vec2>& points) {
  Bounds b{1e9f, 1e9f, -1e9f, -1e9f};
  for (const auto& p : points) {
    b.left = std::min(b.left, p.x);
    b.top = std::min(b.top, p.y);
    b.right = std::max(b.right, p.x);
    b.bottom = std::max(b.bottom, p.y);
  }
  return b;
}

// The expected boxes in the fill and scroll tables, and the area of 80 * 40 = 3200, are worked out
// from this dest; change them together.
SpriteCommand Sprite(FillMethod method, float amount) {
  SpriteCommand s;
  s.sprite = "gauge";
  s.dest = {100, 200, 80, 40};
  s.fillMethod = method;
  s.fillAmount = amount;
  return s;
}

// Horizontal fill grows from the left: 100 + 80 * 0.25 = 120. Vertical fill grows from the bottom:
// 240 - 40 * 0.5 = 220. Radial fill runs clockwise from the middle of the top edge.
struct FillCase {
  FillMethod method;
  float amount;
  Bounds expected;
};

// dest is 80 x 40 at (100, 200).
const FillCase kFillCases[] = {
    {FillMethod::Horizontal, 0.25f, {100, 200, 120, 240}},
    {FillMethod::Horizontal, 1.0f, {100, 200, 180, 240}},
    {FillMethod::Vertical, 0.5f, {100, 220, 180, 240}},
    {FillMethod::Radial, 0.25f, {140, 200, 180, 220}},  // the top-right quarter
    {FillMethod::Radial, 0.5f, {140, 200, 180, 240}},   // the right half
    {FillMethod::Radial, 0.75f, {100, 200, 180, 240}},
};

TEST(PlaceholderFill, CoversTheFilledShareFromItsOrigin) {
  for (const auto& c : kFillCases) {
    const auto geometry = BuildPlaceholderGeometry(Sprite(c.method, c.amount));
    const Bounds b = BoundsOf(geometry.body);
    const auto what = ::testing::Message()
                      << "method " << static_cast<int>(c.method) << " amount " << c.amount;
    EXPECT_NEAR(b.left, c.expected.left, 0.01f) << what;
    EXPECT_NEAR(b.top, c.expected.top, 0.01f) << what;
    EXPECT_NEAR(b.right, c.expected.right, 0.01f) << what;
    EXPECT_NEAR(b.bottom, c.expected.bottom, 0.01f) << what;
    // A linear share holds for the radial rows only because their amounts are whole quarters,
    // where the fan ends on a line through the middle of the box.
    EXPECT_NEAR(Area(geometry.body), 80.0f * 40.0f * c.amount, 0.5f) << what;
  }
}

TEST(PlaceholderFill, RadialAreaGrowsWithTheAmountBetweenCorners) {
  // Off the corner angles the fan's area is no longer a linear share, but must keep growing.
  float previous = 0.0f;
  for (float amount = 0.05f; amount < 1.0f; amount += 0.05f) {
    const float area = Area(BuildPlaceholderGeometry(Sprite(FillMethod::Radial, amount)).body);
    EXPECT_GT(area, previous) << amount;
    previous = area;
  }
}

// Amounts below zero act as zero and amounts above one as one: 3.0 gives the full 3200 and, like
// any full image, a marker.
TEST(PlaceholderFill, NothingAtZeroOrOutOfRangeClamped) {
  EXPECT_TRUE(BuildPlaceholderGeometry(Sprite(FillMethod::Horizontal, 0.0f)).body.empty());
  EXPECT_TRUE(BuildPlaceholderGeometry(Sprite(FillMethod::Radial, -1.0f)).body.empty());
  const auto over = BuildPlaceholderGeometry(Sprite(FillMethod::Vertical, 3.0f));
  EXPECT_NEAR(Area(over.body), 80.0f * 40.0f, 0.5f);
  EXPECT_FALSE(over.marker.empty());
  // A partly filled image shows no marker: it would poke out of the filled part.
  EXPECT_TRUE(BuildPlaceholderGeometry(Sprite(FillMethod::Horizontal, 0.5f)).marker.empty());
}

// Flipping comes before turning. For "flip then turn" the corner goes from (0, 0) to (40, 0), and
// a clockwise quarter turn about the centre (20, 20) takes it to (40, 40). Turning first would
// bring it back to (0, 0).
struct MarkerCase {
  const char* what;
  bool flipX;
  bool flipY;
  float rotation;
  Vec2 corner;  // where the image's own top-left corner lands
};

// A 40 x 40 square at (0, 0).
const MarkerCase kMarkerCases[] = {
    {"plain", false, false, 0.0f, {0, 0}},
    {"flip x", true, false, 0.0f, {40, 0}},
    {"flip y", false, true, 0.0f, {0, 40}},
    {"flip both", true, true, 0.0f, {40, 40}},
    {"quarter turn clockwise", false, false, 90.0f, {40, 0}},
    {"half turn", false, false, 180.0f, {40, 40}},
    {"flip then turn", true, false, 90.0f, {40, 40}},
};

TEST(PlaceholderMarker, ShowsFlipAndRotation) {
  for (const auto& c : kMarkerCases) {
    SpriteCommand s;
    s.dest = {0, 0, 40, 40};
    s.flipX = c.flipX;
    s.flipY = c.flipY;
    s.rotationDegrees = c.rotation;
    const auto geometry = BuildPlaceholderGeometry(s);
    // The next checks index the list and rely on point 0 being the corner vertex, so the order of
    // the marker's points matters here.
    ASSERT_EQ(geometry.marker.size(), 3u) << c.what;
    EXPECT_NEAR(geometry.marker[0].x, c.corner.x, 0.01f) << c.what;
    EXPECT_NEAR(geometry.marker[0].y, c.corner.y, 0.01f) << c.what;
    // The marker's legs are a quarter of the box's sides, 40 / 4 = 10, and flips and turns keep
    // that size.
    EXPECT_NEAR(Area(geometry.marker), 0.5f * 10.0f * 10.0f, 0.01f) << c.what;
    EXPECT_NEAR(Area(geometry.body), 1600.0f, 0.5f) << c.what;
  }
}

// With an x offset of 0.1 the marker moves 8 left, to 92..112. The part left of 100 comes back at
// 172..180, so the joint box spans 100..180.
struct ScrollCase {
  const char* what;
  Vec2 offset;
  Bounds expected;  // of the marker's pieces together
  std::size_t pieces;
};

// dest is 80 x 40 at (100, 200), so the marker is 20 x 10. The picture moves by minus the
// offset (y up), so a negative x moves it right and a positive y moves it down.
const ScrollCase kScrollCases[] = {
    {"no offset", {0.0f, 0.0f}, {100, 200, 120, 210}, 1},
    {"half a picture right", {-0.5f, 0.0f}, {140, 200, 160, 210}, 1},
    {"a quarter down", {0.0f, 0.25f}, {100, 210, 120, 220}, 1},
    {"whole pictures change nothing", {-3.0f, 2.0f}, {100, 200, 120, 210}, 1},
    {"wraps past the right edge", {0.1f, 0.0f}, {100, 200, 180, 210}, 2},
    {"wraps past the right and bottom edges", {0.1f, -0.1f}, {100, 200, 180, 240}, 4},
};

TEST(PlaceholderMarker, MovesWithTheTextureOffsetAndWrapsInsideTheImage) {
  for (const auto& c : kScrollCases) {
    SpriteCommand s = Sprite(FillMethod::Horizontal, 1.0f);
    s.textureOffset = c.offset;
    const auto geometry = BuildPlaceholderGeometry(s);
    ASSERT_FALSE(geometry.marker.empty()) << c.what;
    // A lower bound, because cutting a triangle at an edge can leave a four-sided piece that
    // itself needs two triangles.
    EXPECT_GE(geometry.marker.size(), 3u * c.pieces) << c.what;
    const Bounds b = BoundsOf(geometry.marker);
    EXPECT_NEAR(b.left, c.expected.left, 0.01f) << c.what;
    EXPECT_NEAR(b.top, c.expected.top, 0.01f) << c.what;
    EXPECT_NEAR(b.right, c.expected.right, 0.01f) << c.what;
    EXPECT_NEAR(b.bottom, c.expected.bottom, 0.01f) << c.what;
    // Wrapped or not, the marker keeps its size and the body stays where it was.
    EXPECT_NEAR(Area(geometry.marker), 0.5f * 20.0f * 10.0f, 0.05f) << c.what;
    EXPECT_NEAR(Area(geometry.body), 80.0f * 40.0f, 0.5f) << c.what;
  }
}

}  // namespace
}  // namespace engine
