/*
 * Turns pointer events into calls on the handler components of the UI object under the pointer, or
 * on the world listener when the press hits no UI. PointerDown makes that choice and it holds
 * until PointerUp, wherever the pointer goes in between. State for each pressed pointer lives in
 * pointers_ under its id. Targets are kept as handles and checked again by DropLostTargets,
 * because a handler may destroy or disable them between or during events. BeginFrame comes before
 * the frame's events, as it clears the flags they set in Input.
 */
#include "engine/input/input_router.h"

#include "engine/core/component.h"
#include "engine/core/guarded.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// Only this id feeds the state polled through Input; other pointers are routed to handlers alone.
constexpr int kPrimaryPointer = 0;

bool Receives(const Component* component) {
  return component != nullptr && component->IsActiveAndEnabled();
}

// The first live component on the object that implements H.
template <class H>
Component* OnObject(const SceneObject& object) {
  for (Component* component : object.GetComponents<Component>()) {
    if (Receives(component) && dynamic_cast<H*>(component) != nullptr) {
      return component;
    }
  }
  return nullptr;
}

// The object itself, then each ancestor.
template <class H>
Component* FindUp(const SceneObject* from) {
  for (const SceneObject* node = from; node != nullptr; node = node->Parent()) {
    if (Component* found = OnObject<H>(*node)) {
      return found;
    }
  }
  return nullptr;
}

// Counts live components only, so disabling an object's last handler of a kind makes it a lost
// target.
template <class H>
bool HasHandler(const SceneObject& object) {
  return OnObject<H>(object) != nullptr;
}

// Every live component on the object that implements H gets the call, in component order.
template <class H, class Call>
void SendToObject(const SceneObject* object, const char* what, Call&& call) {
  if (object == nullptr) {
    return;
  }
  for (Component* component : object->GetComponents<Component>()) {
    // Checked right before each call, so a component disabled by an earlier handler in this loop
    // is skipped.
    if (auto* handler = dynamic_cast<H*>(component); handler != nullptr && Receives(component)) {
      detail::Guarded(what, object->Name(), [&] { call(*handler); });
    }
  }
}

}  // namespace

InputRouter::InputRouter(UiSystem& ui) : ui_(ui) {}

void InputRouter::BeginFrame() {
  Input::BeginFrame();
  for (auto& [id, state] : pointers_) {
    DropLostTargets(state);
  }
}

void InputRouter::BackKey() {
  Input::NoteBackKeyReleased();
}

bool InputRouter::IsPointerOverUi(int pointerId) const {
  const auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.overUi;
}

// Null once the pointer is up, even inside the handlers PointerUp calls. The result points into
// pointers_, so don't keep it past the event.
const PointerEventData* InputRouter::Pointer(int pointerId) const {
  const auto it = pointers_.find(pointerId);
  return it != pointers_.end() ? &it->second.data : nullptr;
}

// A press survives while its object has any live down, up or click handler; a drag needs a live
// drag handler. overUi is left set, so a pointer that loses its target does not start reaching the
// world.
void InputRouter::DropLostTargets(PointerState& state) {
  const SceneObject* pressed = state.data.pressed.Get();
  if (state.pressLive &&
      (pressed == nullptr || !pressed->ActiveInHierarchy() ||
       !(HasHandler<IPointerDownHandler>(*pressed) || HasHandler<IPointerUpHandler>(*pressed) ||
         HasHandler<IPointerClickHandler>(*pressed)))) {
    state.data.pressed.Reset();
    state.pressLive = false;
    state.eligibleForClick = false;
  }
  const SceneObject* dragged = state.dragTarget.Get();
  if (state.dragLive && (dragged == nullptr || !dragged->ActiveInHierarchy() ||
                         !HasHandler<IDragHandler>(*dragged))) {
    state.dragTarget.Reset();
    state.dragLive = false;
    state.data.dragged.Reset();
    state.data.dragging = false;
  }
}

void InputRouter::Update(PointerState& state, Vec2 position) {
  state.data.delta = position - state.data.position;
  state.data.position = position;
  // Measured straight from the press position, and the flag is never cleared: with a threshold of
  // 10, a move from (100, 100) to (106, 108) sets it, and coming back does not make it a tap
  // again.
  if (Vec2::Distance(position, state.data.pressPosition) >= dragThreshold_) {
    state.movedBeyondThreshold = true;
  }
}

void InputRouter::PointerDown(int pointerId, Vec2 windowPosition) {
  const Vec2 position = ui_.FromTopLeft(windowPosition);
  if (pointerId == kPrimaryPointer) {
    Input::NotePrimaryDown(position);
  }
  PointerState& state = pointers_[pointerId];
  // A repeated down with the same id starts afresh, without an up or end-drag call for the old
  // press.
  state = PointerState{};
  state.data.pointerId = pointerId;
  state.data.position = position;
  state.data.pressPosition = position;
  state.data.system = &ui_;

  ui_.UpdateLayout();
  const std::optional<UiHit> hit = ui_.Raycast(position);
  const SceneObject* target = hit ? hit->object.Get() : nullptr;
  if (target == nullptr) {
    if (world_ != nullptr) {
      detail::Guarded("world pointer down", "", [&] { world_->OnWorldPointerDown(state.data); });
    }
    return;
  }
  state.overUi = true;
  Component* down = FindUp<IPointerDownHandler>(target);
  // A down handler anywhere up the chain wins over a nearer object that only handles clicks.
  Component* receiver = down != nullptr ? down : FindUp<IPointerClickHandler>(target);
  if (receiver != nullptr) {
    state.data.pressed = receiver->Owner().GetHandle();
    state.pressLive = true;
    state.eligibleForClick = true;
  }
  // Looked up separately from the press, so a button inside a draggable list can be pressed while
  // the list waits for the drag.
  if (Component* drag = FindUp<IDragHandler>(target)) {
    state.dragTarget = drag->Owner().GetHandle();
    state.dragLive = true;
  }
  if (down != nullptr) {
    SendToObject<IPointerDownHandler>(&down->Owner(), "OnPointerDown",
                                      [&](IPointerDownHandler& h) { h.OnPointerDown(state.data); });
  }
}

void InputRouter::PointerMove(int pointerId, Vec2 windowPosition) {
  const Vec2 position = ui_.FromTopLeft(windowPosition);
  if (pointerId == kPrimaryPointer) {
    Input::NotePointerPosition(position);
  }
  const auto it = pointers_.find(pointerId);
  // A pointer that is not down has no entry: its move reaches Input at most.
  if (it == pointers_.end()) {
    return;
  }
  PointerState& state = it->second;
  Update(state, position);
  DropLostTargets(state);
  if (!state.overUi) {
    if (world_ != nullptr) {
      detail::Guarded("world pointer move", "", [&] { world_->OnWorldPointerMove(state.data); });
    }
    return;
  }
  if (!state.data.dragging && state.movedBeyondThreshold) {
    if (SceneObject* dragTarget = state.dragTarget.Get(); dragTarget && state.dragLive) {
      SceneObject& dragObject = *dragTarget;
      // When the pressed object is also the drag target, the press goes on and can still end in a
      // click.
      if (SceneObject* pressed = state.data.pressed.Get(); pressed && pressed != &dragObject) {
        // Another object takes the drag: the press ends here, without a click.
        SendToObject<IPointerUpHandler>(pressed, "OnPointerUp",
                                        [&](IPointerUpHandler& h) { h.OnPointerUp(state.data); });
        state.data.pressed.Reset();
        state.pressLive = false;
        state.eligibleForClick = false;
      }
      state.data.dragged = dragObject.GetHandle();
      state.data.dragging = true;
      SendToObject<IBeginDragHandler>(&dragObject, "OnBeginDrag",
                                      [&](IBeginDragHandler& h) { h.OnBeginDrag(state.data); });
      // OnBeginDrag may have disabled or destroyed the target; this clears dragging so that OnDrag
      // is not sent. Otherwise the same move delivers both calls.
      DropLostTargets(state);
    }
  }
  if (state.data.dragging) {
    SendToObject<IDragHandler>(state.dragTarget.Get(), "OnDrag",
                               [&](IDragHandler& h) { h.OnDrag(state.data); });
  }
}

void InputRouter::PointerUp(int pointerId, Vec2 windowPosition) {
  const Vec2 position = ui_.FromTopLeft(windowPosition);
  if (pointerId == kPrimaryPointer) {
    Input::NotePrimaryUp(position);
  }
  const auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) {
    return;
  }
  // Taken out first: a handler may press again with the same id.
  PointerState state = std::move(it->second);
  pointers_.erase(it);
  // The release position counts too, so a far release with no move before it is not a tap.
  Update(state, position);
  DropLostTargets(state);

  if (!state.overUi) {
    if (world_ != nullptr) {
      detail::Guarded("world pointer up", "", [&] {
        world_->OnWorldPointerUp(state.data);
        if (!state.movedBeyondThreshold) {
          world_->OnWorldTap(state.data);
        }
      });
    }
    return;
  }
  if (SceneObject* pressed = state.data.pressed.Get()) {
    SendToObject<IPointerUpHandler>(pressed, "OnPointerUp",
                                    [&](IPointerUpHandler& h) { h.OnPointerUp(state.data); });
    DropLostTargets(state);
    // Tested again because OnPointerUp may have removed the target.
    if (state.eligibleForClick && state.data.pressed) {
      const std::optional<UiHit> hit = ui_.Raycast(position);
      Component* click = hit ? FindUp<IPointerClickHandler>(hit->object.Get()) : nullptr;
      // A click needs the release to lead up to the pressed object: letting go over a button's
      // label clicks the button, letting go beside it does not.
      if (click != nullptr && &click->Owner() == state.data.pressed.Get()) {
        SendToObject<IPointerClickHandler>(
            state.data.pressed.Get(), "OnPointerClick",
            [&](IPointerClickHandler& h) { h.OnPointerClick(state.data); });
      }
    }
  }
  // The end of a drag comes after the up and click calls, which may have destroyed the dragged
  // object; its handle is then null.
  if (state.data.dragging) {
    if (SceneObject* dragged = state.data.dragged.Get()) {
      SendToObject<IEndDragHandler>(dragged, "OnEndDrag",
                                    [&](IEndDragHandler& h) { h.OnEndDrag(state.data); });
    }
  }
}

}  // namespace engine
