/*
 * Scrolls a content rectangle behind a viewport. A drag places the content from the pointer's
 * travel since the press, and LateUpdate carries it on after release with inertia or pulls it back
 * from beyond an end. Both measure with CurrentBounds, which puts view and content in the
 * viewport's local space, and CalculateOffset, which tells how far an edge has come inside the
 * view. LateUpdate also estimates the velocity during a drag, using the position that
 * ReportIfMoved stored a frame earlier.
 */
#include "engine/ui/scroll/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

float& Along(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

float Along(const Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

}  // namespace

// A critically damped spring that closes in on the target in roughly smoothTime. The caller keeps
// velocity between calls, since each step reads and updates it; with no time elapsed both stay as
// they are.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  if (dt <= 0.0f) {
    return current;
  }
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // True when the step reached or passed the target, or began on it; it then stops there instead
  // of swinging back.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = 0.0f;
  }
  return output;
}

// Eases the excess so that it nears viewSize but doesn't exceed it, and keeps its sign: 100 past
// the end of a 400 view yields about 48.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0.0f) {
    return 0.0f;
  }
  const float eased = 1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f);
  return eased * viewSize * (overStretch < 0.0f ? -1.0f : 1.0f);
}

void ScrollRect::SetContent(RectTransform* content) {
  content_ = Handle<RectTransform>(content);
  // The next ReportIfMoved then just records the position, so swapping the content is neither
  // reported as a scroll nor measured as speed.
  hasPrevious_ = false;
}

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* viewport = viewport_.Get()) {
    return viewport;
  }
  return Owner().GetComponent<RectTransform>();
}

void ScrollRect::SetViewport(RectTransform* viewport) {
  viewport_ = Handle<RectTransform>(viewport);
}

void ScrollRect::OnCreate() {
  // Viewport falls back to this rectangle when none has been set.
  EnsureRectTransform(Owner());
}

void ScrollRect::OnDisable() {
  // Drag events that still arrive are ignored until a new OnBeginDrag.
  dragging_ = false;
  velocity_ = {};
}

ScrollRect::Bounds ScrollRect::CurrentBounds() const {
  Bounds bounds;
  const RectTransform* viewport = Viewport();
  const RectTransform* content = content_.Get();
  if (viewport == nullptr || content == nullptr) {
    return bounds;
  }
  bounds.view = viewport->Rect();
  const Rect rect = content->Rect();
  const Vec2 a = viewport->WorldToLocal(content->LocalToWorld(rect.Min()));
  const Vec2 b = viewport->WorldToLocal(content->LocalToWorld(rect.Max()));
  // Sorting the corners keeps the size positive when a negative scale swaps them.
  Rect inView = Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                                 {std::max(a.x, b.x), std::max(a.y, b.y)});
  // Content smaller than the view behaves as if it were as large, placed by its pivot.
  const Vec2 pivot = content->Pivot();
  if (inView.width < bounds.view.width) {
    // Content 100 wide in a view of 300 moves its left edge by 200 × pivot: not at all for pivot
    // 0, by 100 for 0.5. Widened like this it has nothing to scroll, and a correction brings it to
    // rest where its pivot says.
    inView.x -= (bounds.view.width - inView.width) * pivot.x;
    inView.width = bounds.view.width;
  }
  if (inView.height < bounds.view.height) {
    inView.y -= (bounds.view.height - inView.height) * pivot.y;
    inView.height = bounds.view.height;
  }
  bounds.content = inView;
  return bounds;
}

// Returns the correction needed after a planned move of delta, without moving anything. With the
// view at 0 to 300 and content at 0 to 900, a delta of 40 gives -40 and a delta of -650 gives 50.
// Locked axes and unrestricted movement give zero.
Vec2 ScrollRect::CalculateOffset(const Bounds& bounds, Vec2 delta) const {
  Vec2 offset;
  if (movement_ == MovementType::Unrestricted) {
    return offset;
  }
  const Vec2 min = bounds.content.Min() + delta;
  const Vec2 max = bounds.content.Max() + delta;
  const Vec2 viewMin = bounds.view.Min();
  const Vec2 viewMax = bounds.view.Max();
  for (int axis = 0; axis < 2; ++axis) {
    if ((axis == 0 && !horizontal_) || (axis == 1 && !vertical_)) {
      continue;
    }
    // One test per side is enough: CurrentBounds makes the content at least as large as the view,
    // so both sides can't show a gap at once.
    if (Along(min, axis) > Along(viewMin, axis)) {
      Along(offset, axis) = Along(viewMin, axis) - Along(min, axis);
    } else if (Along(max, axis) < Along(viewMax, axis)) {
      Along(offset, axis) = Along(viewMax, axis) - Along(max, axis);
    }
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  RectTransform* content = content_.Get();
  if (content == nullptr) {
    return;
  }
  const Vec2 current = content->AnchoredPosition();
  // A locked axis keeps its current value whatever the caller asks for.
  if (!horizontal_) {
    position.x = current.x;
  }
  if (!vertical_) {
    position.y = current.y;
  }
  if (position != current) {
    content->SetAnchoredPosition(position);
  }
}

void ScrollRect::OnBeginDrag(PointerEventData& event) {
  const RectTransform* viewport = Viewport();
  RectTransform* content = content_.Get();
  if (!IsActiveAndEnabled() || viewport == nullptr || content == nullptr ||
      event.system == nullptr) {
    return;
  }
  // Pressing on content that is still gliding stops it.
  velocity_ = {};
  pointerStart_ = event.system->ScreenToLocal(*viewport, event.position);
  contentStart_ = content->AnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& event) {
  const RectTransform* viewport = Viewport();
  RectTransform* content = content_.Get();
  if (!dragging_ || viewport == nullptr || content == nullptr || event.system == nullptr) {
    return;
  }
  const Vec2 pointer = event.system->ScreenToLocal(*viewport, event.position);
  // Counted from the start of the drag rather than added up per event, so corrections at an end
  // don't accumulate and the content meets the finger again on the way back.
  Vec2 position = contentStart_ + (pointer - pointerStart_);
  const Bounds bounds = CurrentBounds();
  const Vec2 offset = CalculateOffset(bounds, position - content->AnchoredPosition());
  position += offset;
  if (movement_ == MovementType::Elastic) {
    // Past an end the content follows the finger less and less.
    if (offset.x != 0.0f) {
      // The offset has already put the content at its end; this adds back the eased excess. With a
      // view of 400 and the finger 100 too far, the content stands about 48 past the end.
      position.x -= RubberDelta(offset.x, bounds.view.width);
    }
    if (offset.y != 0.0f) {
      position.y -= RubberDelta(offset.y, bounds.view.height);
    }
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  // The velocity is kept, so LateUpdate can carry the movement on.
  dragging_ = false;
}

void ScrollRect::LateUpdate(float) {
  RectTransform* content = content_.Get();
  if (content == nullptr) {
    return;
  }
  const float dt = GetRuntime().GetTime().unscaledDeltaTime;
  const Bounds bounds = CurrentBounds();
  const Vec2 offset = CalculateOffset(bounds, {});
  if (!dragging_ && dt > 0.0f && (offset != Vec2{} || velocity_ != Vec2{})) {
    Vec2 position = content->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& v = Along(velocity_, axis);
      float& p = Along(position, axis);
      const float off = Along(offset, axis);
      // Being past an end takes precedence over inertia, so the spring works even with inertia
      // off.
      if (movement_ == MovementType::Elastic && off != 0.0f) {
        const float target = p + off;
        if (std::fabs(off) <= kSettleDistance) {
          p = target;
          v = 0.0f;
        } else {
          p = SmoothDamp(p, target, v, elasticity_, dt);
          if (std::fabs(v) < kRestSpeed) {
            v = 0.0f;
          }
        }
      } else if (inertia_) {
        // deceleration_ is the share of speed left after one second, whatever the frame rate: at
        // 0.25, half a second leaves half the speed.
        v *= std::pow(deceleration_, dt);
        if (std::fabs(v) < kRestSpeed) {
          v = 0.0f;
        }
        p += v * dt;
      } else {
        v = 0.0f;
      }
    }
    if (movement_ == MovementType::Clamped) {
      // The bounds date from before this step, so the step is passed as the delta and any excess
      // is taken off before the content is moved.
      position += CalculateOffset(bounds, position - content->AnchoredPosition());
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia_ && dt > 0.0f && hasPrevious_) {
    const Vec2 current = content->AnchoredPosition();
    const Vec2 measured = (current - previousPosition_) * (1.0f / dt);
    // Blends in the newest measurement by frame time, so one uneven frame doesn't decide the
    // release speed: a frame of 0.02 s counts for 0.2, and from 0.1 s on it replaces the old
    // value.
    velocity_ = Vec2::Lerp(velocity_, measured, std::min(1.0f, dt * 10.0f));
  }
  // Must come after the measurement above, because it overwrites previousPosition_.
  ReportIfMoved();
}

void ScrollRect::ReportIfMoved() {
  RectTransform* content = content_.Get();
  if (content == nullptr) {
    return;
  }
  const Vec2 current = content->AnchoredPosition();
  const bool moved = !hasPrevious_ || current != previousPosition_;
  previousPosition_ = current;
  const bool first = !hasPrevious_;
  // State is stored before the event goes out, so a listener that moves the content causes a
  // report on the next call.
  hasPrevious_ = true;
  if (moved && !first) {
    onValueChanged_.Invoke(NormalizedPosition());
  }
}

// 0 shows the content's left or bottom end, 1 the opposite one. With a view of 300 and content of
// 900, 600 is hidden; 150 scrolled past gives 0.25. Content pulled beyond an end gives values
// outside 0 to 1.
Vec2 ScrollRect::NormalizedPosition() const {
  const Bounds bounds = CurrentBounds();
  Vec2 result;
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = Along(bounds.content.Size(), axis) - Along(bounds.view.Size(), axis);
    const float fromStart = Along(bounds.view.Min(), axis) - Along(bounds.content.Min(), axis);
    // With nothing to scroll there is no ratio to take, so the result is one end or the other and
    // division by zero is avoided.
    if (hidden <= 0.0f) {
      Along(result, axis) = fromStart > 0.0f ? 1.0f : 0.0f;
    } else {
      Along(result, axis) = fromStart / hidden;
    }
  }
  return result;
}

// The inverse of NormalizedPosition: 0.25 with 600 hidden puts the content's low edge 150 before
// the view's. The value isn't clamped, and the axis is moved even if scrolling on it is locked.
// Listeners hear of it at the next ReportIfMoved.
void ScrollRect::SetNormalizedOnAxis(float value, UiAxis axis) {
  RectTransform* content = content_.Get();
  if (content == nullptr) {
    return;
  }
  const int a = axis == UiAxis::Horizontal ? 0 : 1;
  const Bounds bounds = CurrentBounds();
  const float hidden = Along(bounds.content.Size(), a) - Along(bounds.view.Size(), a);
  const float wantedMin = Along(bounds.view.Min(), a) - value * hidden;
  const float delta = wantedMin - Along(bounds.content.Min(), a);
  Vec2 position = content->AnchoredPosition();
  Along(position, a) += delta;
  if (position != content->AnchoredPosition()) {
    content->SetAnchoredPosition(position);
  }
  // Otherwise leftover inertia would carry the content away from the requested place.
  Along(velocity_, a) = 0.0f;
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
  SetNormalizedOnAxis(value.x, UiAxis::Horizontal);
  SetNormalizedOnAxis(value.y, UiAxis::Vertical);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  SetNormalizedOnAxis(value, UiAxis::Horizontal);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  SetNormalizedOnAxis(value, UiAxis::Vertical);
}

}  // namespace engine
