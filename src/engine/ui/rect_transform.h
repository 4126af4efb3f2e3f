#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_types.h"

namespace engine {

class Canvas;
class SceneObject;

// The rectangle of a UI object, placed in its parent's rectangle by anchors and a pivot.
//   size           = parent size × (anchorMax − anchorMin) + sizeDelta
//   pivot position = parent rect min + parent size × lerp(anchorMin, anchorMax, pivot)
//                    + anchoredPosition
// The pivot position is written into the object's local position, so the scene tree's world
// transform (scale, rotation, tweens) applies to UI as to anything else. A move of the local
// position made elsewhere (a tween, a reparent that keeps the world position) is read back as a
// move of the anchored position.
//
// Computed on read and only when something changed: a setter marks this one dirty, and a
// child notices that its parent's rectangle changed through a version number, so reading 500
// unchanged rectangles costs a comparison each.
//
// A rectangle whose parent object has no rect transform is placed as if in an empty parent
// rectangle at the origin. A root canvas in screen overlay mode drives its own rectangle: the
// screen size divided by its scale factor, centred on the screen.
class RectTransform : public Component {
 public:
  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 AnchoredPosition() const;
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 value);
  void SetAnchorMax(Vec2 value);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 value);
  void SetAnchoredPosition(Vec2 value);
  void SetSizeDelta(Vec2 value);

  // Distances of the lower-left and upper-right corners from their anchors.
  Vec2 OffsetMin() const;
  Vec2 OffsetMax() const;
  void SetOffsetMin(Vec2 value);
  void SetOffsetMax(Vec2 value);
  // Keeps the anchors and the pivot position; changes the size along one axis.
  void SetSizeWithCurrentAnchors(UiAxis axis, float size);

  // The rectangle in local space, relative to the pivot.
  engine::Rect Rect() const;
  Vec2 Size() const { return Rect().Size(); }
  // Lower-left, upper-left, upper-right, lower-right, in world space (screen pixels, y up, for
  // an overlay canvas).
  std::array<Vec3, 4> WorldCorners() const;
  Vec2 LocalToWorld(Vec2 local) const;
  Vec2 WorldToLocal(Vec2 world) const;

  // Canvas space: the root canvas's units, origin at its lower-left corner.
  engine::Rect CanvasRect() const;
  Vec2 LocalToCanvas(Vec2 local) const;
  Vec2 CanvasToLocal(Vec2 canvasPoint) const;

  // The rect transform of the parent object, if it has one.
  RectTransform* ParentRect() const;
  // The nearest canvas on this object or above it, and the root of its canvas tree.
  Canvas* GetCanvas() const;
  Canvas* RootCanvas() const;

  // Brings the cached rectangle and the local position up to date. Reads do this themselves.
  void EnsureLayout() const;
  std::uint32_t Version() const;

 protected:
  void OnDestroy() override;

 private:
  friend class Canvas;

  RectTransform* LookupParent() const;
  // The reference point the anchored position is measured from, in the parent's local space.
  Vec2 AnchorReference(const engine::Rect& parentRect) const;
  void MarkDirty() { dirty_ = true; }
  void Recompute(RectTransform* parent) const;
  bool DrivenByCanvas(const Canvas*& canvas) const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  mutable Vec2 anchoredPosition_;
  Vec2 sizeDelta_{100.0f, 100.0f};

  Handle<Canvas> drivingCanvas_;  // a canvas on this object

  mutable bool dirty_ = true;
  mutable engine::Rect rect_;
  mutable std::uint32_t version_ = 1;
  mutable Handle<SceneObject> parentObject_;  // the parent the cache below was looked up for
  mutable Handle<RectTransform> parentRect_;
  mutable bool parentLooked_ = false;
  mutable const RectTransform* computedWithParent_ = nullptr;
  mutable std::uint32_t parentVersionSeen_ = 0;
  mutable engine::Rect parentRectSeen_;
  mutable bool wroteLocal_ = false;
  mutable Vec2 writtenLocal_;
  mutable Vec2 drivenScreen_;
  mutable float drivenScale_ = 0.0f;
};

// The object's rect transform, added when it has none.
RectTransform& EnsureRectTransform(SceneObject& object);

}  // namespace engine
