/*
 * Checks the vertical, horizontal and grid layout groups by building children of known size,
 * running a layout pass and comparing their canvas rectangles with numbers worked out by hand.
 * Container puts its box at the canvas origin, so canvas and box coordinates agree there, and y
 * runs up, so later rows have a smaller y. The pass runs through ui.UpdateLayout(), except in the
 * grid test, which calls Rebuild() on the group itself. Tests that loop over cases destroy the
 * canvas at the end of each turn.
 */
#include "engine/ui/layout/layout_group.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/widgets/text.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiFixture;

class LayoutGroupTest : public UiFixture {
 protected:
  // A 300 × 200 container at the canvas origin with children of the given sizes.
  SceneObject& Container(const std::vector<Vec2>& sizes) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& box = MakeBox(canvas, "Box", {0, 0, 300, 200});
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      MakeBox(box, "child" + std::to_string(i), {0, 0, sizes[i].x, sizes[i].y});
    }
    return box;
  }

  static Rect ChildRect(SceneObject& box, std::size_t i) {
    return box.Child(i).GetComponent<RectTransform>()->CanvasRect();
  }
};

struct StackCase {
  const char* name;
  UiAlignment alignment;
  std::vector<Rect> expected;  // canvas rectangles of the three children
};

// Padding here is 10 at the sides and 20 at top and bottom. For upper left the first child's top
// is at 200 - 20 = 180, so its y is 160, and each next child is 20 + 10 lower. For middle left the
// stack is 3 * 20 + 2 * 10 = 80 high in the 160 left by the padding, which puts the last child at
// 20 + 40 = 60.
TEST_F(LayoutGroupTest, VerticalStacksFromTheTopWithPaddingSpacingAndAlignment) {
  const StackCase cases[] = {
      {"upper left",
       UiAlignment::UpperLeft,
       {{10, 160, 50, 20}, {10, 130, 100, 20}, {10, 100, 30, 20}}},
      {"upper centre",
       UiAlignment::UpperCenter,
       {{125, 160, 50, 20}, {100, 130, 100, 20}, {135, 100, 30, 20}}},
      {"lower right",
       UiAlignment::LowerRight,
       {{240, 80, 50, 20}, {190, 50, 100, 20}, {260, 20, 30, 20}}},
      {"middle left",
       UiAlignment::MiddleLeft,
       {{10, 120, 50, 20}, {10, 90, 100, 20}, {10, 60, 30, 20}}},
  };
  for (const StackCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& box = Container({{50, 20}, {100, 20}, {30, 20}});
    auto& group = box.AddComponent<VerticalLayoutGroup>();
    group.SetPadding({10, 10, 20, 20});
    group.SetSpacing(10);
    group.SetChildAlignment(c.alignment);
    ui.UpdateLayout();
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(ChildRect(box, i), c.expected[i]) << "child " << i;
    }
    // The box's parent is the canvas that Container made, so this removes the whole tree before
    // the next case builds its own.
    runtime.Destroy(*box.Parent());
    runtime.Tick(kFrame);
  }
}

TEST_F(LayoutGroupTest, HorizontalRowSkipsInactiveChildrenAndCanControlSizes) {
  SceneObject& box = Container({{50, 20}, {100, 40}, {30, 20}});
  box.Child(1).SetActive(false);
  auto& group = box.AddComponent<HorizontalLayoutGroup>();
  group.SetSpacing(5);
  group.SetChildAlignment(UiAlignment::MiddleCenter);
  ui.UpdateLayout();
  // 50 + 5 + 30 = 85 wide, centred in 300.
  EXPECT_EQ(ChildRect(box, 0), (Rect{107.5f, 90, 50, 20}));
  // The inactive child takes neither width nor a gap: the next one starts at 107.5 + 50 + 5 =
  // 162.5.
  EXPECT_EQ(ChildRect(box, 2), (Rect{162.5f, 90, 30, 20}));

  // Controlling the height stretches a child over the full 200 of the box, while its width and x
  // stay as they were.
  group.SetControlChildHeight(true);
  ui.UpdateLayout();
  EXPECT_EQ(ChildRect(box, 0), (Rect{107.5f, 0, 50, 200}));
}

TEST_F(LayoutGroupTest, ControlledWidthUsesTheTextsPreferredSize) {
  SceneObject& box = Container({});
  SceneObject& label = MakeBox(box, "label", {0, 0, 10, 10});
  auto& text = label.AddComponent<Text>();
  text.SetText("<color=#FF0000>12</color>34");  // four characters once the tags are gone
  text.SetFontSize(20);
  auto& group = box.AddComponent<HorizontalLayoutGroup>();
  group.SetControlChildWidth(true);
  ui.UpdateLayout();
  EXPECT_FLOAT_EQ(ChildRect(box, 0).width, 4 * FixedAdvanceMetrics::kNarrowAdvance * 20);
}

TEST_F(LayoutGroupTest, FitToContentGrowsAListDownwards) {
  SceneObject& canvas = MakeCanvas("Canvas");
  SceneObject& content = MakeBox(canvas, "Content", {0, 0, 300, 0});
  auto& rect = *content.GetComponent<RectTransform>();
  rect.SetAnchors({0, 1}, {0, 1});
  // With the pivot and both anchors at the top left, a change of height moves only the bottom
  // edge, which is why the list grows downwards.
  rect.SetPivot({0, 1});
  rect.SetAnchoredPosition({0, 0});
  for (int i = 0; i < 4; ++i) {
    MakeBox(content, "row", {0, 0, 300, 100});
  }
  auto& group = content.AddComponent<VerticalLayoutGroup>();
  group.SetPadding({0, 0, 15, 5});
  group.SetSpacing(10);
  group.SetFitToContent(true);
  ui.UpdateLayout();
  EXPECT_FLOAT_EQ(rect.Size().y, 15 + 4 * 100 + 3 * 10 + 5);
  // The top stays at the canvas top; the last row ends 5 above the bottom edge.
  EXPECT_EQ(ChildRect(content, 0), (Rect{0, 1280 - 115, 300, 100}));
  EXPECT_EQ(ChildRect(content, 3), (Rect{0, 1280 - 445, 300, 100}));
}

TEST_F(LayoutGroupTest, GridFillsRowsByConstraint) {
  struct Case {
    GridLayoutGroup::Constraint constraint;
    int count;
    Rect fifth;  // where the fifth of six cells goes
  };
  // Six 50 × 40 cells fill row by row with gaps of 10. Five columns need 5 * 50 + 4 * 10 = 290, so
  // the fifth cell ends the first row at x 240. With two columns it opens the third row, at y 200
  // - 3 * 40 - 2 * 10 = 60. With two rows there are three columns, so it is the middle cell of the
  // second row.
  const Case cases[] = {
      {GridLayoutGroup::Constraint::Flexible, 1, {240, 160, 50, 40}},  // 300 wide fits five columns
      {GridLayoutGroup::Constraint::FixedColumnCount, 2, {0, 60, 50, 40}},
      {GridLayoutGroup::Constraint::FixedRowCount, 2, {60, 110, 50, 40}},
  };
  for (const Case& c : cases) {
    SceneObject& box = Container({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
    auto& grid = box.AddComponent<GridLayoutGroup>();
    grid.SetCellSize({50, 40});
    grid.SetSpacing({10, 10});
    grid.SetConstraint(c.constraint, c.count);
    grid.Rebuild();
    const Rect fifth = ChildRect(box, 4);
    EXPECT_EQ(fifth, c.fifth) << static_cast<int>(c.constraint);
    runtime.Destroy(*box.Parent());
    runtime.Tick(kFrame);
  }
}

}  // namespace
}  // namespace engine
