#pragma once

#include "engine/input/pointer_event.h"
#include "engine/window/platform_event.h"

namespace engine {
class InputRouter;
}

namespace app {

// Pointer input that hit no UI goes to the main camera: with the player's pan on, it drags the
// view, and its taps reach the world's colliders (the machine lines, the boxes); without it a
// tap goes through the camera to the colliders. Nothing happens while there is no camera or
// world.
class WorldTapRelay : public engine::IWorldPointerListener {
 public:
  void OnWorldPointerDown(const engine::PointerEventData& event) override;
  void OnWorldPointerMove(const engine::PointerEventData& event) override;
  void OnWorldPointerUp(const engine::PointerEventData& event) override;
  void OnWorldTap(const engine::PointerEventData& event) override;
};

// Hands one window event to the input router: the left button is the touch, Escape the back
// key. Other events are not input and are ignored here.
void ForwardToInput(engine::InputRouter& router, const engine::PlatformEvent& event);

}  // namespace app
