/*
 * Computes where a group's children go and writes the result into their rect transforms. Rebuild
 * collects the active children, asks the subclass's Arrange for placements inside the padded area,
 * optionally resizes its own rectangle and arranges again, then applies the placements. Arrange
 * only computes, so PreferredSize can run it and throw the placements away. Nested groups are
 * measured by recursion through PreferredSizeOf, while Rebuild itself moves direct children only.
 */
#include "engine/ui/layout/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/text.h"

namespace engine {

namespace {

std::vector<LayoutGroup*>& Live() {
  static std::vector<LayoutGroup*> live;
  return live;
}

// Anchor y grows upward, so the top edge is 1, while placements measure y downward.
constexpr Vec2 kTopLeft{0.0f, 1.0f};

}  // namespace

namespace detail {
const std::vector<LayoutGroup*>& LiveLayoutGroups() {
  return Live();
}
}  // namespace detail

LayoutGroup::~LayoutGroup() {
  if (listed_) {
    std::erase(Live(), this);
  }
}

void LayoutGroup::OnEnable() {
  if (!listed_) {
    Live().push_back(this);
    listed_ = true;
  }
}

void LayoutGroup::OnDisable() {
  if (listed_) {
    std::erase(Live(), this);
    listed_ = false;
  }
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> children;
  const SceneObject& owner = Owner();
  children.reserve(owner.ChildCount());
  for (std::size_t i = 0; i < owner.ChildCount(); ++i) {
    SceneObject& child = owner.Child(i);
    if (!child.ActiveSelf()) {
      continue;
    }
    if (auto* rect = child.GetComponent<RectTransform>()) {
      children.push_back(rect);
    }
  }
  return children;
}

// The order matters: an enabled group on the object wins over a text on it, and the current size
// is the last resort.
Vec2 LayoutGroup::PreferredSizeOf(const RectTransform& child) {
  const SceneObject& object = child.Owner();
  if (const auto* group = object.GetComponent<LayoutGroup>(); group && group->Enabled()) {
    return group->PreferredSize();
  }
  if (const auto* text = object.GetComponent<Text>(); text && text->Enabled()) {
    return text->PreferredSize();
  }
  return child.Size();
}

Vec2 LayoutGroup::PreferredSize() const {
  const auto* own = Owner().GetComponent<RectTransform>();
  const Vec2 extra{padding_.left + padding_.right, padding_.top + padding_.bottom};
  // Measuring uses the current inner size, so a result that depends on it, such as the column
  // count of a flexible grid, changes with the rectangle.
  const Vec2 inner = own != nullptr ? own->Size() - extra : Vec2{};
  std::vector<Placement> placements;
  return Arrange(LayoutChildren(), inner, placements) + extra;
}

void LayoutGroup::Rebuild() {
  auto* own = Owner().GetComponent<RectTransform>();
  if (own == nullptr) {
    return;
  }
  const std::vector<RectTransform*> children = LayoutChildren();
  const Vec2 extra{padding_.left + padding_.right, padding_.top + padding_.bottom};
  std::vector<Placement> placements;
  Vec2 inner = own->Size() - extra;
  const Vec2 block = Arrange(children, inner, placements);
  if (fitToContent_) {
    const UiAxis axis = GrowAxis();
    const float needed = (axis == UiAxis::Horizontal ? block.x + extra.x : block.y + extra.y);
    const float current = axis == UiAxis::Horizontal ? own->Size().x : own->Size().y;
    // Resizing changes the inner area that alignment and stretching were based on, so the first
    // placements are stale and must be cleared before arranging again; Arrange only appends. When
    // the size already fits, the second pass is skipped.
    if (needed != current) {
      own->SetSizeWithCurrentAnchors(axis, needed);
      inner = own->Size() - extra;
      placements.clear();
      Arrange(children, inner, placements);
    }
  }
  for (const Placement& place : placements) {
    RectTransform& child = *place.child;
    // Each setter below runs only on a real difference, so rebuilding a settled layout writes
    // nothing to the children.
    if (child.AnchorMin() != kTopLeft || child.AnchorMax() != kTopLeft) {
      child.SetAnchors(kTopLeft, kTopLeft);
    }
    const Vec2 current = child.SizeDelta();
    // An axis the group does not control keeps the child's own size, which still enters the pivot
    // offset below.
    const Vec2 size{place.setWidth ? place.size.x : current.x,
                    place.setHeight ? place.size.y : current.y};
    if (size != current) {
      child.SetSizeDelta(size);
    }
    const Vec2 pivot = child.Pivot();
    // Converts a top-left corner, y down, into a pivot position, y up. With left padding 10,
    // topLeft.x 20, width 100 and pivot 0.5, x is 80. With top padding 5, topLeft.y 0, height 40
    // and pivot 0.5, y is -25.
    const Vec2 position{padding_.left + place.topLeft.x + pivot.x * size.x,
                        -(padding_.top + place.topLeft.y) - (1.0f - pivot.y) * size.y};
    if (child.AnchoredPosition() != position) {
      child.SetAnchoredPosition(position);
    }
  }
}

Vec2 HorizontalOrVerticalLayoutGroup::Arrange(const std::vector<RectTransform*>& children,
                                              Vec2 inner, std::vector<Placement>& out) const {
  const bool horizontal = axis_ == UiAxis::Horizontal;
  const float alignX = HorizontalFraction(ChildAlignment());
  // Flipped because the offsets here run downward from the top.
  const float alignDown = 1.0f - VerticalFraction(ChildAlignment());

  std::vector<Vec2> sizes;
  sizes.reserve(children.size());
  float along = 0.0f;
  float across = 0.0f;
  for (const RectTransform* child : children) {
    const Vec2 preferred = PreferredSizeOf(*child);
    Vec2 size = child->Size();
    // Along the row a controlled child gets its preferred size; across it, the full inner extent,
    // which then also becomes the block's reported cross size.
    if (horizontal) {
      size.x = controlWidth_ ? preferred.x : size.x;
      size.y = controlHeight_ ? inner.y : size.y;
    } else {
      size.x = controlWidth_ ? inner.x : size.x;
      size.y = controlHeight_ ? preferred.y : size.y;
    }
    sizes.push_back(size);
    along += horizontal ? size.x : size.y;
    across = std::max(across, horizontal ? size.y : size.x);
  }
  // Without this check, size() - 1 would wrap around for an empty list. Three children of 100 with
  // spacing 10 give 320.
  if (!children.empty()) {
    along += spacing_ * static_cast<float>(children.size() - 1);
  }

  const float innerAlong = horizontal ? inner.x : inner.y;
  // An inner length of 400 and a block of 320 at fraction 0.5 leave a lead of 40. A block longer
  // than the area makes the lead negative, so a centred row overflows equally at both ends.
  const float lead = (innerAlong - along) * (horizontal ? alignX : alignDown);
  float cursor = lead;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Vec2 size = sizes[i];
    Placement place;
    place.child = children[i];
    place.size = size;
    place.setWidth = controlWidth_;
    place.setHeight = controlHeight_;
    if (horizontal) {
      place.topLeft = {cursor, (inner.y - size.y) * alignDown};
      cursor += size.x + spacing_;
    } else {
      place.topLeft = {(inner.x - size.x) * alignX, cursor};
      cursor += size.y + spacing_;
    }
    out.push_back(place);
  }
  return horizontal ? Vec2{along, across} : Vec2{across, along};
}

void GridLayoutGroup::SetConstraint(Constraint constraint, int count) {
  constraint_ = constraint;
  // Keeps the division by constraintCount_ in Arrange from dividing by zero.
  constraintCount_ = std::max(1, count);
}

Vec2 GridLayoutGroup::Arrange(const std::vector<RectTransform*>& children, Vec2 inner,
                              std::vector<Placement>& out) const {
  const int count = static_cast<int>(children.size());
  const Vec2 pitch = cellSize_ + spacing_;
  int columns = 1;
  switch (constraint_) {
    case Constraint::FixedColumnCount:
      columns = constraintCount_;
      break;
    case Constraint::FixedRowCount:
      // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
      columns = std::max(1, (count + constraintCount_ - 1) / constraintCount_);
      break;
    case Constraint::Flexible:
      // The last column needs no spacing after it, so one spacing is added to the width first. An
      // inner width of 430 with cells of 100 and spacing 10 gives 440 / 110 = 4 columns; 430 / 110
      // would give 3.
      columns = pitch.x > 0.0f
                    ? std::max(1, static_cast<int>(std::floor((inner.x + spacing_.x) / pitch.x)))
                    : 1;
      break;
  }
  // Columns that would stay empty are dropped, so alignment works on the width actually filled.
  if (constraint_ != Constraint::FixedRowCount && count > 0) {
    columns = std::min(columns, count);
  }
  const int rows = count > 0 ? (count + columns - 1) / columns : 0;
  // The trailing spacing is taken off again, and an empty grid takes no space rather than a
  // negative one.
  const Vec2 block{columns > 0 && count > 0 ? columns * pitch.x - spacing_.x : 0.0f,
                   rows > 0 ? rows * pitch.y - spacing_.y : 0.0f};
  const Vec2 lead{(inner.x - block.x) * HorizontalFraction(ChildAlignment()),
                  (inner.y - block.y) * (1.0f - VerticalFraction(ChildAlignment()))};
  for (int i = 0; i < count; ++i) {
    Placement place;
    place.child = children[static_cast<std::size_t>(i)];
    place.size = cellSize_;
    place.setWidth = true;
    place.setHeight = true;
    // Fills row by row: with 3 columns, child 4 lands in column 1 of row 1, both counted from 0.
    place.topLeft = {lead.x + static_cast<float>(i % columns) * pitch.x,
                     lead.y + static_cast<float>(i / columns) * pitch.y};
    out.push_back(place);
  }
  return block;
}

}  // namespace engine
