/*
 * Builds small worlds in the shared fixture, runs the draw pass over them and reads the resulting
 * draw list back. Sorting is checked through the names in sorted order, culling through the names
 * and the pass's counts, and placement through the screen rectangle of a single sprite. The camera
 * shows x -1..1 and y -2..2 at 100 pixels a unit, and the expected pixels and visibility follow
 * from that. Further tests cover children, kept objects, skeleton placeholders and greyscale.
 */
#include "engine/scene/world_draw_pass.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/core/scene.h"
#include "engine/render/placeholder_style.h"
#include "engine/scene/skeletal_animation_component.h"
#include "engine/ui/canvas.h"
#include "world_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class WorldDrawPassTest : public testing::WorldFixture {
 protected:
  WorldDrawStats Draw(WorldSortAxis axis = WorldSortAxis::Y) {
    // The list is a fixture member and some tests draw twice, so commands of an earlier pass must
    // go first or they would be counted again.
    list.Clear();
    pass.SetOptions({axis});
    return pass.Draw(runtime, camera, list);
  }

  WorldDrawPass pass;
  DrawList list;
};

struct SortCase {
  const char* name;
  WorldSortAxis axis;
  // Sprites made in this order: name, layer, order, position.
  struct Entry {
    const char* sprite;
    int layer;
    int order;
    Vec3 position;
  };
  // Creation order matters: it becomes the tree order, which settles ties.
  std::vector<Entry> entries;
  std::vector<std::string> expected;
};

class WorldDrawPassSorting : public WorldDrawPassTest,
                             public ::testing::WithParamInterface<SortCase> {};

// Layer is compared first, then order, then the chosen axis, then tree order. DrawnSprites reads
// the sorted list, so the first expected name is the one painted first and covered by the later
// ones.
TEST_P(WorldDrawPassSorting, DrawsBackToFront) {
  for (const auto& entry : GetParam().entries) {
    SpriteRenderer& sprite = Sprite(entry.sprite, entry.position);
    sprite.SetSortingLayer(entry.layer);
    sprite.SetSortingOrder(entry.order);
  }
  Draw(GetParam().axis);
  EXPECT_THAT(DrawnSprites(list), ElementsAreArray(GetParam().expected));
}

// Most cases give the weaker key the opposite answer, so only the right precedence passes. Bubble
// has order -5 against Floor's 9 and also stands higher, yet its layer 1 puts it last. In the
// depth case the Y axis would draw Near (y 1) before Far (y -1), while Z puts Far at depth 5
// first.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldDrawPassSorting,
    ::testing::Values(
        // A guest lower on the screen stands in front of the cat behind the counter.
        SortCase{"LowerIsInFront",
                 WorldSortAxis::Y,
                 {{"Guest", 0, 0, {0, -1}}, {"Cat", 0, 0, {0, 1}}, {"Desk", 0, 0, {0, 0}}},
                 {"Cat", "Desk", "Guest"}},
        SortCase{"OrderBeatsHeight",
                 WorldSortAxis::Y,
                 {{"Shadow", 0, -1, {0, -1}}, {"Cat", 0, 0, {0, 1}}},
                 {"Shadow", "Cat"}},
        SortCase{"LayerBeatsOrder",
                 WorldSortAxis::Y,
                 {{"Bubble", 1, -5, {0, 1}}, {"Floor", 0, 9, {0, -1}}},
                 {"Floor", "Bubble"}},
        SortCase{"SameHeightKeepsTreeOrder",
                 WorldSortAxis::Y,
                 {{"First", 0, 0, {0.5f, 0}}, {"Second", 0, 0, {-0.5f, 0}}},
                 {"First", "Second"}},
        SortCase{"DepthFarthestFirst",
                 WorldSortAxis::Z,
                 {{"Near", 0, 0, {0, 1, 0}}, {"Far", 0, 0, {0, -1, 5}}},
                 {"Far", "Near"}},
        SortCase{"TreeOrderOnly",
                 WorldSortAxis::None,
                 {{"Low", 0, 0, {0, -1}}, {"High", 0, 0, {0, 1}}},
                 {"Low", "High"}}),
    testing::CaseName());

// Sprites here are 0.5 units wide and high. Right spans x 1.25..1.75 and Below y -2.75..-2.25,
// both wholly outside the view. Hidden, Disabled and the canvas button are passed over before
// counting, so they appear in neither drawn nor culled.
TEST_F(WorldDrawPassTest, SkipsWhatTheCameraCannotSeeOrShouldNotDraw) {
  Sprite("InView", {0, 0});
  Sprite("Edge", {1.2f, 0});  // reaches x 0.95..1.45: its left edge is in view
  Sprite("Right", {1.5f, 0});
  Sprite("Below", {0, -2.5f});
  Sprite("Hidden", {0, 0}).Owner().SetActive(false);
  Sprite("Disabled", {0, 0}).SetEnabled(false);
  Sprite("Clear", {0, 0}).SetAlpha(0.0f);
  Sprite("", {0, 0});
  // The button lies at the origin, in full view, so only its place under a canvas can keep it out
  // of the world pass.
  SceneObject& canvas = Object("Canvas");
  canvas.AddComponent<Canvas>();
  Object("Button", {}, &canvas).AddComponent<SpriteRenderer>("Atlas_UI", "Button");

  const WorldDrawStats stats = Draw();
  EXPECT_THAT(DrawnSprites(list), ElementsAre("InView", "Edge"));
  EXPECT_EQ(stats.drawn, 2u);
  EXPECT_EQ(stats.culled, 4u);  // Right, Below, Clear and the nameless one
}

TEST_F(WorldDrawPassTest, FollowsTheCameraAsItMoves) {
  Sprite("Oven", {3, 0});
  Draw();
  EXPECT_THAT(DrawnSprites(list), IsEmpty());
  // The view moves to x 2..4, which takes in the oven's 2.75..3.25. The same pass object draws
  // both times, so it may not hold on to the earlier view.
  camera.SetPosition({3, 0, -10});
  Draw();
  EXPECT_THAT(DrawnSprites(list), ElementsAre("Oven"));
}

// The position, scale, rotation and pivot are world inputs; dest, screenRotation and flipX are the
// expected command. Dest is the box before turning, to be rotated about its own centre, and its
// width stays positive for a negative x scale because flipX carries the mirroring.
struct PlacementCase {
  const char* name;
  Vec3 position;
  Vec3 scale;
  float rotation;
  Vec2 pivot;
  Rect dest;
  float screenRotation;
  bool flipX;
};

class WorldDrawPassPlacement : public WorldDrawPassTest,
                               public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(WorldDrawPassPlacement, PlacesTheSpriteInScreenPixels) {
  const PlacementCase& c = GetParam();
  // A size of one unit makes the unscaled box 100 by 100 pixels.
  SpriteRenderer& sprite = Sprite("Cat", c.position, {1, 1});
  sprite.SetPivot(c.pivot);
  sprite.Owner().SetLocalScale(c.scale);
  sprite.Owner().SetLocalRotation(c.rotation);
  Draw();
  const SpriteCommand* drawn = FindSprite(list, "Cat");
  ASSERT_NE(drawn, nullptr);
  EXPECT_NEAR(drawn->dest.x, c.dest.x, 1e-3);
  EXPECT_NEAR(drawn->dest.y, c.dest.y, 1e-3);
  EXPECT_NEAR(drawn->dest.width, c.dest.width, 1e-3);
  EXPECT_NEAR(drawn->dest.height, c.dest.height, 1e-3);
  EXPECT_NEAR(drawn->rotationDegrees, c.screenRotation, 1e-3);
  EXPECT_EQ(drawn->flipX, c.flipX);
  EXPECT_EQ(drawn->atlas, "Atlas_Stage_1");
}

// In the turned case the position is pixel (100, 200) and the upright body is centred 50 pixels
// above it, at (100, 150). A quarter turn about the feet moves that centre to (50, 200), so the
// box starts at (0, 150). The mirrored left pivot turns x 100..200 into 0..100 in the same way.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldDrawPassPlacement,
    ::testing::Values(
        // World (0.5, 1) is pixel (150, 100); y grows down on the screen.
        PlacementCase{
            "Centred", {0.5f, 1}, {1, 1, 1}, 0, {0.5f, 0.5f}, {100, 50, 100, 100}, 0, false},
        // Feet at the position: the body stands above it.
        PlacementCase{
            "FeetPivot", {0.5f, 1}, {1, 1, 1}, 0, {0.5f, 0}, {100, 0, 100, 100}, 0, false},
        PlacementCase{"Scaled", {0, 0}, {2, 0.5f, 1}, 0, {0.5f, 0.5f}, {0, 175, 200, 50}, 0, false},
        // A mirrored guest: same box, drawn flipped.
        PlacementCase{
            "Mirrored", {0, 0}, {-1, 1, 1}, 0, {0.5f, 0.5f}, {50, 150, 100, 100}, 0, true},
        // A left pivot mirrored: the body lies left of the position.
        PlacementCase{
            "MirroredPivot", {0, 0}, {-1, 1, 1}, 0, {0, 0.5f}, {0, 150, 100, 100}, 0, true},
        // Turned a quarter counter-clockwise about its feet: the body lies left of them, and
        // the screen turns the other way.
        PlacementCase{
            "TurnedAboutPivot", {0, 0}, {1, 1, 1}, 90, {0.5f, 0}, {0, 150, 100, 100}, -90, false}),
    testing::CaseName());

TEST_F(WorldDrawPassTest, ChildrenAndKeptObjectsAreDrawnToo) {
  SceneObject& desk = Sprite("Desk", {0, 0.5f}).Owner();
  // The cup's local zero puts it at the desk's height of 0.5, so the tie falls to tree order and
  // the parent is drawn first.
  Object("Cup", {0, 0}, &desk).AddComponent<SpriteRenderer>("Atlas_Stage_1", "Cup");
  SceneObject& kept = Sprite("Piggy", {0, -1}).Owner();
  runtime.DontDestroyOnLoad(kept);
  Draw();
  EXPECT_THAT(DrawnSprites(list), ElementsAre("Desk", "Cup", "Piggy"));
}

TEST_F(WorldDrawPassTest, SkeletonPlaceholderShowsItsAnimationName) {
  auto data = std::make_shared<SkeletonData>();
  data->name = "Piggy";
  data->animations = {{"Idle", 1.0f}, {"Run", 0.5f}};
  SceneObject& piggy = Object("Piggy", {0, 0});
  auto& skeleton = piggy.AddComponent<SkeletalAnimationComponent>(data, Vec2{1, 1});
  // Run is the second animation in the data, so the label must come from what is playing and not
  // from the first entry.
  ASSERT_TRUE(skeleton.SetAnimation("Run", true));
  Draw();
  ASSERT_NE(FindSprite(list, "Piggy"), nullptr);
  std::vector<std::string> texts;
  for (const DrawCommand& command : list.Commands()) {
    if (const auto* text = std::get_if<TextCommand>(&command.body)) {
      texts.push_back(text->text);
      EXPECT_GE(text->rect.y, 150.0f);  // in the lower part of the 100-pixel body
      EXPECT_LE(text->rect.YMax(), 250.0f + 1e-3f);
    }
  }
  // Matching the whole list also proves that exactly one label was drawn.
  EXPECT_THAT(texts, ElementsAre("Run"));
}

TEST_F(WorldDrawPassTest, GreyscaleTintsThePlaceholderGrey) {
  SpriteRenderer& locked = Sprite("Machine_03", {0, 0});
  locked.SetGreyscale(true);
  Draw();
  const SpriteCommand* drawn = FindSprite(list, "Machine_03");
  ASSERT_NE(drawn, nullptr);
  // The tint multiplies the placeholder's own colour, so a plain grey tint would leave a coloured
  // one coloured. The product is what must be grey, within 2 steps for rounding.
  const Color shown = PlaceholderColor("Machine_03").Modulate(drawn->tint);
  EXPECT_NEAR(shown.r, shown.g, 2);
  EXPECT_NEAR(shown.g, shown.b, 2);
}

}  // namespace
}  // namespace engine
