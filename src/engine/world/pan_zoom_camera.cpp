/*
 * Turns pointer and wheel events into pans, zooms and collider taps, and runs focus tweens on the
 * same camera. Presses are kept in order of arrival, and their count decides whether a move pans
 * or pinches. Pans, zooms and immediate focusing end in MoveTo, which applies the bounds, while
 * the animated focus writes the position itself. Presses, moves and wheel turns are dropped as
 * long as a focus tween is active.
 */
#include "engine/world/pan_zoom_camera.h"

#include <algorithm>
#include <utility>

#include "engine/tween/tween_manager.h"
#include "engine/world/collider_registry.h"

namespace engine {
namespace {

// Bounds on one axis only leave the other as good as free.
constexpr Rect kUnbounded = Rect::FromMinMax({-1e9f, -1e9f}, {1e9f, 1e9f});

}  // namespace

PanZoomCamera::PanZoomCamera(TweenManager& tweens, ColliderRegistry& colliders,
                             PanZoomSettings settings)
    : tweens_(tweens), colliders_(colliders), settings_(settings) {
  // Goes through the setter so that limits given in reverse are sorted before the larger becomes
  // the starting size.
  SetZoomLimits(settings_.zoomInSize, settings_.zoomOutSize);
  camera_.SetOrthographicSize(settings_.zoomOutSize);
}

PanZoomCamera::~PanZoomCamera() {
  // The tween's callbacks capture this control, so it is stopped before the members go.
  focus_.Kill();
}

void PanZoomCamera::SetZoomLimits(float zoomInSize, float zoomOutSize) {
  // Sorts the pair and holds the smaller to at least 0.01: (8, 3) is stored as 3 and 8. The
  // camera's current size is left alone until the next zoom clamps it.
  settings_.zoomInSize = std::max(0.01f, std::min(zoomInSize, zoomOutSize));
  settings_.zoomOutSize = std::max(settings_.zoomInSize, std::max(zoomInSize, zoomOutSize));
}

void PanZoomCamera::SetBounds(float minX, float minY, float maxX, float maxY) {
  bounds_ = Rect::FromMinMax({minX, minY}, {maxX, maxY});
  // Moving to the current position clamps it, so a camera outside the new bounds comes in at once.
  MoveTo(camera_.Position().XY());
}

void PanZoomCamera::SetBoundMinY(float minY) {
  const Rect b = bounds_.value_or(kUnbounded);
  bounds_ = Rect::FromMinMax({b.x, minY}, b.Max());
  MoveTo(camera_.Position().XY());
}

void PanZoomCamera::SetBoundMaxY(float maxY) {
  const Rect b = bounds_.value_or(kUnbounded);
  bounds_ = Rect::FromMinMax(b.Min(), {b.XMax(), maxY});
  MoveTo(camera_.Position().XY());
}

PanZoomCamera::Pointer* PanZoomCamera::FindPointer(int id) {
  for (Pointer& p : pointers_) {
    if (p.id == id) {
      return &p;
    }
  }
  return nullptr;
}

void PanZoomCamera::PointerDown(int pointer, Vec2 screen) {
  // A second entry for an id already down would stay behind after its release and turn later drags
  // into pinches.
  if (IsFocusing() || FindPointer(pointer) != nullptr) {
    return;
  }
  pointers_.push_back(Pointer{pointer, screen, screen});
  // Only a lone press can become a tap; a second finger makes it a pinch for good.
  tapCandidate_ = pointers_.size() == 1;
}

void PanZoomCamera::PointerMove(int pointer, Vec2 screen) {
  Pointer* p = FindPointer(pointer);
  if (p == nullptr || IsFocusing()) {
    return;
  }
  const Vec2 previous = p->last;
  // Stored before the branches, so a third finger or a move within the slop still leaves the right
  // start for the next delta.
  p->last = screen;
  if (pointers_.size() >= 2) {
    // Pinch with the first two pointers: zoom by the change of their spread, pan with their
    // midpoint.
    const Pointer& a = pointers_[0];
    const Pointer& b = pointers_[1];
    if (p != &a && p != &b) {
      return;
    }
    // One event moves one pointer, so the other's last position serves for both the old and the
    // new spread.
    const Vec2 otherNow = p == &a ? b.last : a.last;
    const float before = Vec2::Distance(previous, otherNow);
    const float after = Vec2::Distance(screen, otherNow);
    const Vec2 midBefore = (previous + otherNow) * 0.5f;
    const Vec2 midAfter = (screen + otherNow) * 0.5f;
    // Spreading from 100 to 200 pixels halves the size, which zooms in. A zero spread on either
    // side gives no usable ratio and keeps the size.
    const float size = after > 0.0f && before > 0.0f ? camera_.OrthographicSize() * (before / after)
                                                     : camera_.OrthographicSize();
    ZoomAround(size, midBefore, midAfter);
    // When one finger lifts, the other goes on panning from its last position without passing the
    // slop again.
    dragging_ = true;
    return;
  }
  if (!dragging_) {
    if (Vec2::Distance(p->down, screen) <= settings_.tapSlopPixels) {
      return;
    }
    // Past the slop the view catches up with the whole way from the press.
    dragging_ = true;
    tapCandidate_ = false;
    PanByScreen(p->down, screen);
    return;
  }
  PanByScreen(previous, screen);
}

void PanZoomCamera::PointerUp(int pointer, Vec2 screen) {
  const auto it = std::find_if(pointers_.begin(), pointers_.end(),
                               [pointer](const Pointer& p) { return p.id == pointer; });
  if (it == pointers_.end()) {
    return;
  }
  // Worked out before the erase invalidates the iterator. The distance is measured again because
  // the release point may differ from the last move.
  const bool tap = tapCandidate_ && pointers_.size() == 1 &&
                   Vec2::Distance(it->down, screen) <= settings_.tapSlopPixels;
  pointers_.erase(it);
  if (!pointers_.empty()) {
    return;  // the remaining finger goes on dragging
  }
  tapCandidate_ = false;
  dragging_ = false;
  if (tap && !IsFocusing()) {
    colliders_.Tap(camera_.ScreenToWorld(screen));
  }
}

void PanZoomCamera::CancelPointers() {
  pointers_.clear();
  tapCandidate_ = false;
  dragging_ = false;
}

void PanZoomCamera::Wheel(float notches, Vec2 screen) {
  if (IsFocusing() || notches == 0.0f) {
    return;
  }
  // With a step of 0.1 one notch in gives 0.9 and one notch out 1.1; the floor keeps the factor
  // positive on a fast spin.
  const float factor = std::max(0.01f, 1.0f - settings_.wheelZoomStep * notches);
  ZoomAround(camera_.OrthographicSize() * factor, screen, screen);
}

void PanZoomCamera::PanByScreen(Vec2 from, Vec2 to) {
  // The world point under the finger stays under it: the camera moves the other way.
  const Vec2 delta = camera_.ScreenToWorld(from) - camera_.ScreenToWorld(to);
  MoveTo(camera_.Position().XY() + delta);
}

void PanZoomCamera::ZoomAround(float size, Vec2 anchor, Vec2 anchorAfter) {
  // Read before the size changes, since the same pixel then maps to another world point; the
  // difference is the shift that brings the anchor back. At a zoom limit the size stays put and
  // only the anchor's own travel moves the camera, as far as the bounds let it.
  const Vec2 world = camera_.ScreenToWorld(anchor);
  camera_.SetOrthographicSize(std::clamp(size, settings_.zoomInSize, settings_.zoomOutSize));
  const Vec2 worldAfter = camera_.ScreenToWorld(anchorAfter);
  MoveTo(camera_.Position().XY() + (world - worldAfter));
}

Vec2 PanZoomCamera::Clamped(Vec2 position) const {
  if (!bounds_) {
    return position;
  }
  // Crossed bounds (min above max) pin the camera to their middle rather than misbehave.
  const auto clampAxis = [](float v, float lo, float hi) {
    return lo <= hi ? std::clamp(v, lo, hi) : (lo + hi) * 0.5f;
  };
  return {clampAxis(position.x, bounds_->x, bounds_->XMax()),
          clampAxis(position.y, bounds_->y, bounds_->YMax())};
}

void PanZoomCamera::MoveTo(Vec2 position) {
  const Vec2 p = Clamped(position);
  camera_.SetPosition({p.x, p.y, camera_.Position().z});
}

void PanZoomCamera::FocusImmediately(Vec2 point, float size) {
  // A glide still running would overwrite the position set here.
  focus_.Kill();
  camera_.SetOrthographicSize(size);
  MoveTo(point);
}

void PanZoomCamera::FocusAnimated(Vec2 point) {
  focus_.Kill();
  // Fingers already down are forgotten, so their later release finds no pointer and cannot tap.
  CancelPointers();
  // The target is clamped once, here, and the tween's setter bypasses MoveTo, so bounds changed
  // during the glide do not alter its end point.
  focus_ = tweens_
               .To([this] { return camera_.Position().XY(); },
                   [this](Vec2 p) {
                     camera_.SetPosition({p.x, p.y, camera_.Position().z});
                   },
                   Clamped(point), settings_.focusDuration)
               .SetEase(settings_.focusEase)
               .SetOwner(std::weak_ptr<const void>(life_))
               .OnComplete([this] {
                 if (focusEnd_) {
                   // A copy: the callback may assign the next one.
                   auto callback = focusEnd_;
                   callback();
                 }
               })
               .Handle();
}

}  // namespace engine
