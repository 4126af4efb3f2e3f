/*
 * Lays out UI rectangles lazily: setters store a value and mark the transform dirty, and the work
 * is done when EnsureLayout runs on the next read. EnsureLayout brings the parent chain up to date
 * first, then either takes the size from a driving overlay canvas or lets Recompute derive the
 * rectangle and write the pivot position into the scene object. The conversions to world and
 * canvas space go through the scene object's transform, so they need the layout done first.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}

// The weight is per axis, so a pivot of (0, 1) takes x from a and y from b.
Vec2 LerpVec(Vec2 a, Vec2 b, Vec2 t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

}  // namespace

RectTransform& EnsureRectTransform(SceneObject& object) {
  if (auto* existing = object.GetComponent<RectTransform>()) {
    return *existing;
  }
  return object.AddComponent<RectTransform>();
}

void RectTransform::OnDestroy() {
  parentObject_.Reset();
  parentRect_.Reset();
}

// The result, even a null one, is kept until the owner gets another parent object, which spares a
// component search on each read.
RectTransform* RectTransform::LookupParent() const {
  SceneObject* parent = Owner().Parent();
  if (!parentLooked_ || parentObject_.Get() != parent) {
    parentLooked_ = true;
    parentObject_ = Handle<SceneObject>(parent);
    parentRect_ =
        Handle<RectTransform>(parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr);
  }
  return parentRect_.Get();
}

RectTransform* RectTransform::ParentRect() const {
  return LookupParent();
}

Canvas* RectTransform::GetCanvas() const {
  return Owner().GetComponentInParent<Canvas>(true);
}

Canvas* RectTransform::RootCanvas() const {
  Canvas* canvas = GetCanvas();
  while (canvas != nullptr) {
    Canvas* above = canvas->ParentCanvas();
    if (above == nullptr) {
      break;
    }
    canvas = above;
  }
  return canvas;
}

// In a parent spanning -50 to 50, anchors 0 and 1 with pivot 0.25 give -50 + 100 × 0.25 = -25.
Vec2 RectTransform::AnchorReference(const engine::Rect& parentRect) const {
  return parentRect.Min() + Mul(parentRect.Size(), LerpVec(anchorMin_, anchorMax_, pivot_));
}

// Fills the out parameter even when it returns false. A canvas below another rect transform is not
// driven; it is laid out by its anchors like any child.
bool RectTransform::DrivenByCanvas(const Canvas*& canvas) const {
  canvas = drivingCanvas_.Get();
  return canvas != nullptr && canvas->Enabled() &&
         canvas->RenderMode() == CanvasRenderMode::ScreenOverlay && LookupParent() == nullptr;
}

void RectTransform::EnsureLayout() const {
  RectTransform* parent = LookupParent();
  if (parent != nullptr) {
    // The parent must be current before its rect_ and version_ are read below, or this one would
    // be laid out against an old size.
    parent->EnsureLayout();
  }

  const Canvas* canvas = nullptr;
  if (DrivenByCanvas(canvas)) {
    const Vec2 screen = canvas->ScreenSize();
    const float scale = canvas->ScaleFactor();
    if (!dirty_ && screen == drivenScreen_ && scale == drivenScale_) {
      return;
    }
    drivenScreen_ = screen;
    drivenScale_ = scale;
    // A 1920 × 1080 screen at scale 1.5 gives a 1280 × 720 rectangle from (-640, -360).
    const Vec2 size = screen * (1.0f / scale);
    const engine::Rect rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    if (rect != rect_) {
      rect_ = rect;
      ++version_;
    }
    SceneObject& object = Owner();
    const Vec3 centre{screen.x * 0.5f, screen.y * 0.5f, object.Position().z};
    object.SetPosition(centre);
    const SceneObject* above = object.Parent();
    const float parentScale = above != nullptr ? above->LossyScale().x : 1.0f;
    // Cancels the parent's scale so that one canvas unit covers scale pixels; a zero parent scale
    // can't be divided out.
    const float local = parentScale != 0.0f ? scale / parentScale : scale;
    object.SetLocalScale({local, local, 1.0f});
    // The position just written comes from the screen, not the anchors, so it must not be read
    // back later as a move of the anchored position.
    wroteLocal_ = false;
    dirty_ = false;
    return;
  }

  const engine::Rect parentRect = parent != nullptr ? parent->rect_ : engine::Rect{};
  const bool parentChanged = parent != computedWithParent_;
  const bool parentMoved =
      parentChanged || (parent != nullptr && (parent->version_ != parentVersionSeen_));

  // Adopt a move of the local position made behind our back.
  const Vec3 local = Owner().LocalPosition();
  if (wroteLocal_ && (local.x != writtenLocal_.x || local.y != writtenLocal_.y)) {
    // With the same parent, the move is measured against the rectangle used for the last write, so
    // a parent resize in between isn't mistaken for part of it. Anchored at the right edge of a
    // parent spanning -50 to 50, a move from 50 to 60 adopts 10; if the parent now spans -100 to
    // 100, Recompute places it at 110. Under a new parent the position is already in that parent's
    // space.
    const engine::Rect reference = parentChanged ? parentRect : parentRectSeen_;
    anchoredPosition_ = Vec2{local.x, local.y} - AnchorReference(reference);
    dirty_ = true;
  }
  if (!dirty_ && !parentMoved) {
    return;
  }
  Recompute(parent);
}

void RectTransform::Recompute(RectTransform* parent) const {
  const engine::Rect parentRect = parent != nullptr ? parent->rect_ : engine::Rect{};
  const Vec2 size = Mul(parentRect.Size(), anchorMax_ - anchorMin_) + sizeDelta_;
  const engine::Rect rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  // Children depend on this rectangle alone, so a mere change of position leaves the version as it
  // is and doesn't make them recompute.
  if (rect != rect_) {
    rect_ = rect;
    ++version_;
  }
  const Vec2 position = AnchorReference(parentRect) + anchoredPosition_;
  SceneObject& object = Owner();
  const Vec3 local = object.LocalPosition();
  if (local.x != position.x || local.y != position.y) {
    object.SetLocalPosition({position.x, position.y, local.z});
  }
  // Remembers what this layout was based on; EnsureLayout compares against these values to detect
  // outside moves and parent changes.
  writtenLocal_ = position;
  wroteLocal_ = true;
  computedWithParent_ = parent;
  parentVersionSeen_ = parent != nullptr ? parent->version_ : 0;
  parentRectSeen_ = parentRect;
  dirty_ = false;
}

std::uint32_t RectTransform::Version() const {
  EnsureLayout();
  return version_;
}

engine::Rect RectTransform::Rect() const {
  EnsureLayout();
  return rect_;
}

Vec2 RectTransform::AnchoredPosition() const {
  EnsureLayout();
  return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vec2 value) {
  SetAnchors(value, anchorMax_);
}

void RectTransform::SetAnchorMax(Vec2 value) {
  SetAnchors(anchorMin_, value);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  // Runs before the new values are stored, here and in the other setters, so that a pending
  // outside move is converted with the anchors and pivot it was made under.
  EnsureLayout();
  anchorMin_ = min;
  anchorMax_ = max;
  MarkDirty();
}

void RectTransform::SetPivot(Vec2 value) {
  EnsureLayout();
  pivot_ = value;
  MarkDirty();
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
  EnsureLayout();
  anchoredPosition_ = value;
  MarkDirty();
}

void RectTransform::SetSizeDelta(Vec2 value) {
  EnsureLayout();
  sizeDelta_ = value;
  MarkDirty();
}

Vec2 RectTransform::OffsetMin() const {
  EnsureLayout();
  return anchoredPosition_ - Mul(sizeDelta_, pivot_);
}

Vec2 RectTransform::OffsetMax() const {
  EnsureLayout();
  return anchoredPosition_ + Mul(sizeDelta_, Vec2{1.0f, 1.0f} - pivot_);
}

// Moves the lower-left corner and leaves the upper-right one in place. With size delta 100, pivot
// 0.5 and anchored position 0, a change from -50 to -30 gives size delta 80 and position 10, so
// the other corner stays at 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vec2 value) {
  EnsureLayout();
  const Vec2 offset = value - (anchoredPosition_ - Mul(sizeDelta_, pivot_));
  sizeDelta_ -= offset;
  anchoredPosition_ += Mul(offset, Vec2{1.0f, 1.0f} - pivot_);
  MarkDirty();
}

void RectTransform::SetOffsetMax(Vec2 value) {
  EnsureLayout();
  const Vec2 offset = value - (anchoredPosition_ + Mul(sizeDelta_, Vec2{1.0f, 1.0f} - pivot_));
  sizeDelta_ += offset;
  anchoredPosition_ += Mul(offset, pivot_);
  MarkDirty();
}

// Subtracts the part of the size that the anchors already supply: in a parent 400 wide with
// anchors 0.25 and 0.75, a width of 300 needs a size delta of 100.
void RectTransform::SetSizeWithCurrentAnchors(UiAxis axis, float size) {
  EnsureLayout();
  const RectTransform* parent = LookupParent();
  const Vec2 parentSize = parent != nullptr ? parent->rect_.Size() : Vec2{};
  if (axis == UiAxis::Horizontal) {
    sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
  } else {
    sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
  }
  MarkDirty();
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
  const engine::Rect rect = Rect();
  const SceneObject& object = Owner();
  return {object.TransformPoint({rect.x, rect.y, 0.0f}),
          object.TransformPoint({rect.x, rect.YMax(), 0.0f}),
          object.TransformPoint({rect.XMax(), rect.YMax(), 0.0f}),
          object.TransformPoint({rect.XMax(), rect.y, 0.0f})};
}

Vec2 RectTransform::LocalToWorld(Vec2 local) const {
  EnsureLayout();
  return Owner().TransformPoint({local.x, local.y, 0.0f}).XY();
}

Vec2 RectTransform::WorldToLocal(Vec2 world) const {
  EnsureLayout();
  // Gives the 2D point the object's own depth before the inverse transform.
  const Vec3 origin = Owner().Position();
  return Owner().InverseTransformPoint({world.x, world.y, origin.z}).XY();
}

namespace {

const RectTransform* CanvasRectOf(const RectTransform& rect) {
  const Canvas* root = rect.RootCanvas();
  return root != nullptr ? root->Owner().GetComponent<RectTransform>() : nullptr;
}

}  // namespace

// Goes through world space, then moves the origin from the root's pivot to its lower-left corner.
// With no root rectangle the point is returned unchanged.
Vec2 RectTransform::LocalToCanvas(Vec2 local) const {
  const RectTransform* root = CanvasRectOf(*this);
  if (root == nullptr || root == this) {
    return local - (root != nullptr ? root->Rect().Min() : Vec2{});
  }
  return root->WorldToLocal(LocalToWorld(local)) - root->Rect().Min();
}

Vec2 RectTransform::CanvasToLocal(Vec2 canvasPoint) const {
  const RectTransform* root = CanvasRectOf(*this);
  if (root == nullptr || root == this) {
    return canvasPoint + (root != nullptr ? root->Rect().Min() : Vec2{});
  }
  return WorldToLocal(root->LocalToWorld(canvasPoint + root->Rect().Min()));
}

// Takes all four corners, since under rotation any of them can be the outermost: a square of side
// 100 turned by 45 degrees is about 141 wide here.
engine::Rect RectTransform::CanvasRect() const {
  const engine::Rect rect = Rect();
  const Vec2 a = LocalToCanvas(rect.Min());
  const Vec2 b = LocalToCanvas(rect.Max());
  const Vec2 c = LocalToCanvas({rect.x, rect.YMax()});
  const Vec2 d = LocalToCanvas({rect.XMax(), rect.y});
  const Vec2 min{std::min(std::min(a.x, b.x), std::min(c.x, d.x)),
                 std::min(std::min(a.y, b.y), std::min(c.y, d.y))};
  const Vec2 max{std::max(std::max(a.x, b.x), std::max(c.x, d.x)),
                 std::max(std::max(a.y, b.y), std::max(c.y, d.y))};
  return engine::Rect::FromMinMax(min, max);
}

}  // namespace engine
