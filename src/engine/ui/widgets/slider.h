#pragma once

#include <cstdint>

#include "engine/core/handle.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/widgets/selectable.h"

namespace engine {

class RectTransform;

// A value between a minimum and a maximum, shown by a fill rectangle (stretched from the start
// edge to the value) and an optional handle. Pressing or dragging sets the value from the
// pointer's place along the fill's parent rectangle; as a drag receiver it keeps drags from an
// enclosing scroll view.
class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
 public:
  enum class Direction : std::uint8_t { LeftToRight, BottomToTop };

  float Value() const { return value_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  // A maximum below the minimum is raised to it. The value is clamped again.
  void SetRange(float min, float max);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool value);
  float NormalizedValue() const;
  void SetNormalizedValue(float value);
  Direction GetDirection() const { return direction_; }
  void SetDirection(Direction direction);
  UiEvent<float>& OnValueChanged() { return onValueChanged_; }

  void SetFillRect(RectTransform* fill);
  void SetHandleRect(RectTransform* handle);

  void OnPointerDown(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;

 private:
  float Clamp(float value) const;
  void Apply(float value, bool notify);
  void UpdateVisuals();
  void SetFromPointer(const PointerEventData& event);

  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::LeftToRight;
  UiEvent<float> onValueChanged_;
  Handle<RectTransform> fill_;
  Handle<RectTransform> handle_;
};

}  // namespace engine
