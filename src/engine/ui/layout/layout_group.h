#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_types.h"

namespace engine {

class RectTransform;

struct UiPadding {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;

  constexpr bool operator==(const UiPadding&) const = default;
};

// Places the active children of its object (those with a rect transform, in sibling order)
// inside its rectangle less the padding. Children are anchored at the top-left corner; their
// pivots are respected. The UI system runs every enabled group before it draws or routes a
// press; Rebuild runs one at once, for code that reads positions right after a change.
// With fit-to-content on, the group also resizes its own rectangle along its growing axis to
// hold the children (a list's content that grows with its rows).
class LayoutGroup : public Component {
 public:
  ~LayoutGroup() override;

  UiPadding Padding() const { return padding_; }
  void SetPadding(UiPadding padding) { padding_ = padding; }
  UiAlignment ChildAlignment() const { return alignment_; }
  void SetChildAlignment(UiAlignment alignment) { alignment_ = alignment; }
  bool FitToContent() const { return fitToContent_; }
  void SetFitToContent(bool value) { fitToContent_ = value; }

  void Rebuild();
  // The size the children need, padding included.
  Vec2 PreferredSize() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

  struct Placement {
    RectTransform* child = nullptr;
    Vec2 topLeft;  // offset of the child's top-left corner from the inner area's top-left, y down
    Vec2 size;
    bool setWidth = false;
    bool setHeight = false;
  };
  // The children's places inside an inner area of the given size, and the size the block of
  // children takes.
  virtual Vec2 Arrange(const std::vector<RectTransform*>& children, Vec2 inner,
                       std::vector<Placement>& out) const = 0;
  virtual UiAxis GrowAxis() const = 0;

  std::vector<RectTransform*> LayoutChildren() const;
  // Text and nested groups report their own need; anything else its current size.
  static Vec2 PreferredSizeOf(const RectTransform& child);

 private:
  UiPadding padding_;
  UiAlignment alignment_ = UiAlignment::UpperLeft;
  bool fitToContent_ = false;
  bool listed_ = false;
};

// A row (horizontal) or a column (vertical) with spacing between the children. Controlling the
// size along the row's axis gives each child its preferred size; across it, the child fills the
// inner area.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return spacing_; }
  void SetSpacing(float spacing) { spacing_ = spacing; }
  bool ControlChildWidth() const { return controlWidth_; }
  void SetControlChildWidth(bool value) { controlWidth_ = value; }
  bool ControlChildHeight() const { return controlHeight_; }
  void SetControlChildHeight(bool value) { controlHeight_ = value; }

 protected:
  explicit HorizontalOrVerticalLayoutGroup(UiAxis axis) : axis_(axis) {}
  Vec2 Arrange(const std::vector<RectTransform*>& children, Vec2 inner,
               std::vector<Placement>& out) const override;
  UiAxis GrowAxis() const override { return axis_; }

 private:
  UiAxis axis_;
  float spacing_ = 0.0f;
  bool controlWidth_ = false;
  bool controlHeight_ = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(UiAxis::Horizontal) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(UiAxis::Vertical) {}
};

// Cells of one size, filled row by row from the top-left corner.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint : std::uint8_t { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 CellSize() const { return cellSize_; }
  void SetCellSize(Vec2 size) { cellSize_ = size; }
  Vec2 Spacing() const { return spacing_; }
  void SetSpacing(Vec2 spacing) { spacing_ = spacing; }
  Constraint GetConstraint() const { return constraint_; }
  int ConstraintCount() const { return constraintCount_; }
  // Flexible fits as many columns as the width allows; a count below 1 counts as 1.
  void SetConstraint(Constraint constraint, int count = 1);

 protected:
  Vec2 Arrange(const std::vector<RectTransform*>& children, Vec2 inner,
               std::vector<Placement>& out) const override;
  UiAxis GrowAxis() const override {
    return constraint_ == Constraint::FixedRowCount ? UiAxis::Horizontal : UiAxis::Vertical;
  }

 private:
  Vec2 cellSize_{100.0f, 100.0f};
  Vec2 spacing_;
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 1;
};

namespace detail {
// Every enabled layout group of every runtime. Main thread only.
const std::vector<LayoutGroup*>& LiveLayoutGroups();
}  // namespace detail

}  // namespace engine
