#pragma once

#include <map>

#include "engine/core/handle.h"
#include "engine/input/pointer_event.h"
#include "engine/math/vector.h"

namespace engine {

class Component;
class SceneObject;
class UiSystem;

// Turns plain pointer events into UI events, front to back:
// - down: the front-most raycast target is hit; the first object up from it with a down
//   handler takes the press (or, when none has one, the first with a click handler). The
//   first object up from the hit with a drag handler is the drag candidate.
// - move: beyond the drag threshold the candidate's drag begins; when it is not the pressed
//   object, the press ends there (up, no click). Then each move is a drag.
// - up: the pressed object gets up wherever the pointer is; it also gets a click when the
//   release lands on it again; a drag ends.
// Every live component of the receiving object that implements the event's handler gets it.
// A press or drag whose object is destroyed or deactivated, or has no enabled handler left, is
// dropped without further events. Input that hit no UI goes to the world
// listener, if one is set. Pointer 0 is the primary pointer that Input reports.
// Positions come in as window pixels (origin top-left, y down), as the platform reports them.
class InputRouter {
 public:
  static constexpr float kDragThreshold = 10.0f;  // pixels

  explicit InputRouter(UiSystem& ui);

  // Clears the per-frame input flags and drops presses whose target went away.
  void BeginFrame();

  void PointerDown(int pointerId, Vec2 windowPosition);
  void PointerMove(int pointerId, Vec2 windowPosition);
  void PointerUp(int pointerId, Vec2 windowPosition);
  void BackKey();

  // Null stops passing world input on. The listener must outlive its use here.
  void SetWorldListener(IWorldPointerListener* listener) { world_ = listener; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

  bool IsPointerOverUi(int pointerId) const;
  const PointerEventData* Pointer(int pointerId) const;

 private:
  struct PointerState {
    PointerEventData data;
    bool overUi = false;
    bool eligibleForClick = false;
    bool movedBeyondThreshold = false;
    bool pressLive = false;
    Handle<SceneObject> dragTarget;
    bool dragLive = false;
  };

  void DropLostTargets(PointerState& state);
  void Update(PointerState& state, Vec2 position);

  UiSystem& ui_;
  IWorldPointerListener* world_ = nullptr;
  float dragThreshold_ = kDragThreshold;
  std::map<int, PointerState> pointers_;
};

}  // namespace engine
