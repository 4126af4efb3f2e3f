#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/input/pointer_event.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_types.h"

namespace engine {

class RectTransform;

// A viewport onto a larger content rectangle that the player drags. After a release the
// content glides on (inertia, slowing by the deceleration rate per second) and, past an end,
// springs back (elastic) or stops at it (clamped). The content is expected to be a child of
// the viewport. Movement runs in LateUpdate on unscaled time, so lists move while the game is
// paused. Subclasses (a recycling list, a paging snap) extend OnCreate and LateUpdate and
// call these.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType : std::uint8_t { Unrestricted, Elastic, Clamped };

  // Below this speed (units per second) a glide ends.
  static constexpr float kRestSpeed = 1.0f;
  // An elastic return this close to the end settles onto it.
  static constexpr float kSettleDistance = 0.01f;

  RectTransform* Content() const { return content_.Get(); }
  void SetContent(RectTransform* content);
  // The scroll view's own rectangle when none is set.
  RectTransform* Viewport() const;
  void SetViewport(RectTransform* viewport);

  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool value) { horizontal_ = value; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool value) { vertical_ = value; }
  MovementType Movement() const { return movement_; }
  void SetMovementType(MovementType type) { movement_ = type; }
  float Elasticity() const { return elasticity_; }
  void SetElasticity(float seconds) { elasticity_ = seconds; }
  bool Inertia() const { return inertia_; }
  void SetInertia(bool value) { inertia_ = value; }
  float DecelerationRate() const { return deceleration_; }
  void SetDecelerationRate(float rate) { deceleration_ = rate; }

  Vec2 Velocity() const { return velocity_; }
  void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
  void StopMovement() { velocity_ = {}; }
  bool IsDragging() const { return dragging_; }

  // 0 at the left or bottom end, 1 at the right or top end.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 value);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float value);
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float value);

  UiEvent<Vec2>& OnValueChanged() { return onValueChanged_; }

  void OnBeginDrag(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;
  void OnEndDrag(PointerEventData& event) override;

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void LateUpdate(float deltaTime) override;

  struct Bounds {
    Rect view;     // the viewport, in its own space
    Rect content;  // the content in viewport space, grown to the view where smaller
  };
  Bounds CurrentBounds() const;
  // How far the content (moved by delta) is past the ends, as the move that would fix it.
  Vec2 CalculateOffset(const Bounds& bounds, Vec2 delta) const;
  // Moves the content along the enabled axes only.
  virtual void SetContentAnchoredPosition(Vec2 position);
  void SetNormalizedOnAxis(float value, UiAxis axis);
  // Reports a change of position since the last report.
  void ReportIfMoved();

 private:
  Handle<RectTransform> content_;
  Handle<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movement_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float deceleration_ = 0.135f;

  Vec2 velocity_;
  bool dragging_ = false;
  Vec2 pointerStart_;
  Vec2 contentStart_;
  Vec2 previousPosition_;
  bool hasPrevious_ = false;
  UiEvent<Vec2> onValueChanged_;
};

// Critically damped approach of current to target over about smoothTime seconds; velocity is
// carried between calls. Never overshoots.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
// How far a drag of overStretch past an end shows on a view of viewSize: less and less as it
// goes on, never more than the view.
float RubberDelta(float overStretch, float viewSize);

}  // namespace engine
