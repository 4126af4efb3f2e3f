/*
 * Turns a number into anchors for the fill and handle, and a pointer position back into a number.
 * Value, range and whole-number changes all funnel into Apply, which clamps, stores, redraws and
 * then notifies. Pointer input takes the same path, after being converted to a fraction of the
 * track's length.
 */
#include "engine/ui/widgets/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

float Slider::Clamp(float value) const {
  // std::clamp would hand a NaN straight back, so non-finite input, infinities included, becomes
  // the minimum first.
  if (!std::isfinite(value)) {
    value = min_;
  }
  value = std::clamp(value, min_, max_);
  return wholeNumbers_ ? std::round(value) : value;
}

void Slider::SetValue(float value) {
  Apply(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
  Apply(value, false);
}

void Slider::Apply(float value, bool notify) {
  const float clamped = Clamp(value);
  const bool changed = clamped != value_;
  // Stored and drawn before listeners run, so a callback that reads Value sees the new number. The
  // redraw happens even when the value did not change.
  value_ = clamped;
  UpdateVisuals();
  if (changed && notify) {
    onValueChanged_.Invoke(value_);
  }
}

void Slider::SetRange(float min, float max) {
  min_ = min;
  max_ = std::max(min, max);
  Apply(value_, true);
}

void Slider::SetWholeNumbers(bool value) {
  wholeNumbers_ = value;
  Apply(value_, true);
}

float Slider::NormalizedValue() const {
  // An empty range would divide by zero, so it reads as 0. With a range of 10..20, a value of 15
  // gives 0.5.
  return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::SetNormalizedValue(float value) {
  SetValue(min_ + (max_ - min_) * std::clamp(value, 0.0f, 1.0f));
}

void Slider::SetDirection(Direction direction) {
  direction_ = direction;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* fill) {
  fill_ = Handle<RectTransform>(fill);
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
  handle_ = Handle<RectTransform>(handle);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float n = NormalizedValue();
  const bool horizontal = direction_ == Direction::LeftToRight;
  // At n = 0.25, left to right, the fill's anchors span x 0 to 0.25 over the full height, while
  // both of the handle's x anchors sit at 0.25.
  if (RectTransform* fill = fill_.Get()) {
    fill->SetAnchors({0.0f, 0.0f}, horizontal ? Vec2{n, 1.0f} : Vec2{1.0f, n});
  }
  if (RectTransform* handle = handle_.Get()) {
    handle->SetAnchors(horizontal ? Vec2{n, 0.0f} : Vec2{0.0f, n},
                       horizontal ? Vec2{n, 1.0f} : Vec2{1.0f, n});
  }
}

void Slider::SetFromPointer(const PointerEventData& event) {
  if (!IsInteractable() || event.system == nullptr) {
    return;
  }
  // The fill moves inside its parent; without a fill the slider's own rectangle is the track.
  const RectTransform* track = nullptr;
  if (const RectTransform* fill = fill_.Get()) {
    track = fill->ParentRect();
  }
  if (track == nullptr) {
    track = Owner().GetComponent<RectTransform>();
  }
  if (track == nullptr) {
    return;
  }
  const Rect rect = track->Rect();
  const Vec2 local = event.system->ScreenToLocal(*track, event.position);
  const bool horizontal = direction_ == Direction::LeftToRight;
  const float length = horizontal ? rect.width : rect.height;
  if (length <= 0.0f) {
    return;
  }
  // Measured from the track's start edge: with rect.x = -50 and a width of 200, a local x of 0
  // gives 50 / 200 = 0.25. Drags past either end are clamped in SetNormalizedValue.
  const float along = horizontal ? local.x - rect.x : local.y - rect.y;
  SetNormalizedValue(along / length);
}

void Slider::OnPointerDown(PointerEventData& event) {
  SetFromPointer(event);
}

void Slider::OnDrag(PointerEventData& event) {
  SetFromPointer(event);
}

}  // namespace engine
