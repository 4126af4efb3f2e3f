#pragma once

#include "engine/input/pointer_event.h"
#include "engine/window/platform_event.h"

namespace engine {
class InputRouter;
}

namespace app {

// Taps that hit no UI go through the main camera to the world's colliders (the machine lines,
// the boxes); nothing happens while there is no camera or world.
class WorldTapRelay : public engine::IWorldPointerListener {
 public:
  void OnWorldTap(const engine::PointerEventData& event) override;
};

// Hands one window event to the input router: the left button is the touch, Escape the back
// key. Other events are not input and are ignored here.
void ForwardToInput(engine::InputRouter& router, const engine::PlatformEvent& event);

}  // namespace app
