/*
 * Carries window events to the input router, and pointer input the router gives to the world on to
 * the main camera. The camera and its pan control are looked up afresh for each event, as the
 * camera can change between events. A tap takes one of two routes, through the pan control or
 * straight to the colliders.
 */
#include "app/input_bridge.h"

#include <type_traits>
#include <variant>

#include "engine/input/input_router.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/world.h"

namespace app {
namespace {

// The desktop has one pointer; it stands for the first finger.
constexpr int kTouchPointer = 0;

// Null both when there is no main camera and when the camera has no pan control; the callers then
// drop the event.
engine::PanZoomCamera* PanControl() {
  const engine::CameraComponent* camera = engine::World::MainCamera();
  return camera == nullptr ? nullptr : camera->PanZoom();
}

}  // namespace

void WorldTapRelay::OnWorldPointerDown(const engine::PointerEventData& event) {
  if (engine::PanZoomCamera* control = PanControl()) {
    control->PointerDown(event.pointerId, event.position);
  }
}

void WorldTapRelay::OnWorldPointerMove(const engine::PointerEventData& event) {
  if (engine::PanZoomCamera* control = PanControl()) {
    control->PointerMove(event.pointerId, event.position);
  }
}

void WorldTapRelay::OnWorldPointerUp(const engine::PointerEventData& event) {
  if (engine::PanZoomCamera* control = PanControl()) {
    control->PointerUp(event.pointerId, event.position);
  }
}

void WorldTapRelay::OnWorldTap(const engine::PointerEventData& event) {
  const engine::CameraComponent* camera = engine::World::MainCamera();
  engine::World* world = engine::World::Current();
  // The pan control taps on its own release.
  if (camera == nullptr || world == nullptr || camera->PanZoom() != nullptr) {
    // Tapping here as well while a pan control exists would hit the colliders twice for one press.
    return;
  }
  world->Colliders().Tap(camera->ScreenToWorld(event.position).XY());
}

void ForwardToInput(engine::InputRouter& router, const engine::PlatformEvent& event) {
  std::visit(
      [&router](const auto& e) {
        using Event = std::decay_t<decltype(e)>;
        // The branches are chosen at compile time because the event types differ: the body for a
        // pointer event reads fields other types need not have. A type matching no branch compiles
        // to nothing.
        if constexpr (std::is_same_v<Event, engine::PointerDownEvent>) {
          if (e.button == engine::PointerButton::Left)
            router.PointerDown(kTouchPointer, {e.x, e.y});
        } else if constexpr (std::is_same_v<Event, engine::PointerUpEvent>) {
          if (e.button == engine::PointerButton::Left)
            router.PointerUp(kTouchPointer, {e.x, e.y});
        } else if constexpr (std::is_same_v<Event, engine::PointerMoveEvent>) {
          // Moves with the primary button up are hovering, which a finger cannot do, so they are
          // not forwarded.
          if (e.primaryHeld)
            router.PointerMove(kTouchPointer, {e.x, e.y});
        } else if constexpr (std::is_same_v<Event, engine::BackKeyEvent>) {
          router.BackKey();
        }
      },
      event);
}

}  // namespace app
