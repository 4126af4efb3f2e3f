#pragma once

#include "engine/core/handle.h"
#include "engine/math/vector.h"

namespace engine {

class SceneObject;
class UiSystem;

// One pointer (a finger or the mouse) as the handlers see it. Positions are screen pixels
// with y up, the space of overlay canvases; UiSystem::ScreenToLocal turns them into a
// rectangle's space.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;
  Vec2 delta;  // since the last event of this pointer
  Vec2 pressPosition;
  Handle<SceneObject> pressed;  // the object that took the press, if any
  Handle<SceneObject> dragged;  // the object that took the drag, if any
  bool dragging = false;
  const UiSystem* system = nullptr;
};

// Components take pointer events by implementing these. The router finds the receiver by
// walking up from the hit object to the first active, enabled component that implements one.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& event) = 0;
};

// Sent to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& event) = 0;
};

// Released over the same object that took the press, without a drag taken elsewhere.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& event) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& event) = 0;
};

// Implementing this makes an object the drag receiver for presses on it and below it, so a
// child that handles drags keeps them from an enclosing scroll view.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& event) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& event) = 0;
};

// Pointer input that hit no UI: for the world (camera pan and zoom, taps on colliders).
class IWorldPointerListener {
 public:
  virtual ~IWorldPointerListener() = default;
  virtual void OnWorldPointerDown(const PointerEventData& event) { static_cast<void>(event); }
  virtual void OnWorldPointerMove(const PointerEventData& event) { static_cast<void>(event); }
  virtual void OnWorldPointerUp(const PointerEventData& event) { static_cast<void>(event); }
  // A press and release that stayed within the drag threshold.
  virtual void OnWorldTap(const PointerEventData& event) { static_cast<void>(event); }
};

}  // namespace engine
