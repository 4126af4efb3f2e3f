#pragma once

#include "engine/window/platform_event.h"

namespace engine {
class InputRouter;
}

namespace app {

// Hands one window event to the input router: the left button is the touch, Escape the back
// key. Other events are not input and are ignored here.
void ForwardToInput(engine::InputRouter& router, const engine::PlatformEvent& event);

}  // namespace app
