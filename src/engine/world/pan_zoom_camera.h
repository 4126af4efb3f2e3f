#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/geometry/rect.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/world/ortho_camera.h"

namespace engine {

class ColliderRegistry;
class TweenManager;

struct PanZoomSettings {
  // Limits of the orthographic size that the player's zoom keeps to: in (small) and out.
  float zoomInSize = 3.0f;
  float zoomOutSize = 8.0f;
  // A press released within this many pixels of where it went down is a tap, not a drag.
  float tapSlopPixels = 12.0f;
  // Share of the size one wheel notch zooms by.
  float wheelZoomStep = 0.1f;
  float focusDuration = 0.5f;
  Ease focusEase = Ease::OutQuad;
};

// The player's control of the world camera: one finger (or the mouse) drags the view, two
// fingers pinch and the wheel zooms within the limits, and the camera's position stays within
// the bounds. A press that does not move past the tap slop is a tap: it goes through the
// camera to the front-most collider under it. Focus operations move the camera for guided
// steps. Pointer positions are screen pixels with a lower-left origin (see OrthoCamera).
class PanZoomCamera {
 public:
  PanZoomCamera(TweenManager& tweens, ColliderRegistry& colliders, PanZoomSettings settings = {});
  ~PanZoomCamera();
  PanZoomCamera(const PanZoomCamera&) = delete;
  PanZoomCamera& operator=(const PanZoomCamera&) = delete;

  OrthoCamera& Camera() { return camera_; }
  const OrthoCamera& Camera() const { return camera_; }
  float ZoomInSize() const { return settings_.zoomInSize; }
  float ZoomOutSize() const { return settings_.zoomOutSize; }
  void SetZoomLimits(float zoomInSize, float zoomOutSize);

  // Bounds of the camera's position (not of its view edges). Until set, nothing is clamped.
  void SetBounds(float minX, float minY, float maxX, float maxY);
  void SetBoundMinY(float minY);
  void SetBoundMaxY(float maxY);
  std::optional<Rect> Bounds() const { return bounds_; }

  void PointerDown(int pointer, Vec2 screen);
  void PointerMove(int pointer, Vec2 screen);
  void PointerUp(int pointer, Vec2 screen);
  // Positive notches zoom in, towards the point under the cursor.
  void Wheel(float notches, Vec2 screen);
  // Forgets every pressed pointer without a tap (the window lost focus).
  void CancelPointers();
  bool IsDragging() const { return dragging_; }

  // Takes the size (not held to the zoom limits) and moves to the point at once.
  void FocusImmediately(Vec2 point, float size);
  // Glides from where the camera is to the point, keeping the size and the depth; the
  // focus-end callback runs on arrival. Player input is ignored while it glides.
  void FocusAnimated(Vec2 point);
  void SetFocusEndCallback(std::function<void()> callback) { focusEnd_ = std::move(callback); }
  bool IsFocusing() const { return focus_.IsActive(); }

 private:
  struct Pointer {
    int id;
    Vec2 down;
    Vec2 last;
  };

  Pointer* FindPointer(int id);
  void PanByScreen(Vec2 from, Vec2 to);
  // Zooms to the size while the world point under `anchor` moves to `anchorAfter`.
  void ZoomAround(float size, Vec2 anchor, Vec2 anchorAfter);
  Vec2 Clamped(Vec2 position) const;
  void MoveTo(Vec2 position);

  TweenManager& tweens_;
  ColliderRegistry& colliders_;
  PanZoomSettings settings_;
  OrthoCamera camera_;
  std::optional<Rect> bounds_;
  std::vector<Pointer> pointers_;
  // Still a tap: one pointer, not moved past the slop.
  bool tapCandidate_ = false;
  bool dragging_ = false;
  TweenHandle focus_;
  std::function<void()> focusEnd_;
  // Lets a focus tween outliving this control find that out.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace engine
