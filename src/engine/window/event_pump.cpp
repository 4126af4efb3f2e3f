/*
 * Translates SDL's queue into the engine's own events. The constructor takes a lease on SDL's
 * event subsystem, and PollEvents then empties the queue, appending one event for each SDL event
 * it cares about and dropping the rest. The minimised flag is the one piece of state kept between
 * polls, since a minimise and its restore can arrive in different frames.
 */
#include "engine/window/event_pump.h"

#include <SDL.h>

#include "engine/log/log.h"
#include "engine/window/sdl_subsystem.h"

namespace engine {
namespace {

PointerButton ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return PointerButton::Left;
    case SDL_BUTTON_MIDDLE:
      return PointerButton::Middle;
    case SDL_BUTTON_RIGHT:
      return PointerButton::Right;
    default:
      return PointerButton::Other;
  }
}

bool LeftHeld(Uint32 state) {
  // The motion state is a bit mask of held buttons: left and right together give 1 + 4 = 5, and
  // masking with the left bit leaves 1.
  return (state & SDL_BUTTON_LMASK) != 0;
}

}  // namespace

struct EventPump::Impl {
  SdlSubsystemLease events{SdlPart::Events};
  bool minimized = false;
};

EventPump::EventPump() : impl_(std::make_unique<Impl>()) {
  // A failed start is logged once here and the object stays usable, with PollEvents returning at
  // once.
  if (!impl_->events.ok()) {
    Log().error("Cannot read input events: {}", impl_->events.error());
  }
}

EventPump::~EventPump() = default;

bool EventPump::ok() const {
  return impl_->events.ok();
}

void EventPump::PollEvents(std::vector<PlatformEvent>& out) {
  if (!impl_->events.ok()) {
    return;
  }
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        out.emplace_back(QuitRequestedEvent{});
        break;
      case SDL_MOUSEBUTTONDOWN:
        out.emplace_back(PointerDownEvent{static_cast<float>(event.button.x),
                                          static_cast<float>(event.button.y),
                                          ButtonOf(event.button.button)});
        break;
      case SDL_MOUSEBUTTONUP:
        out.emplace_back(PointerUpEvent{static_cast<float>(event.button.x),
                                        static_cast<float>(event.button.y),
                                        ButtonOf(event.button.button)});
        break;
      case SDL_MOUSEMOTION:
        out.emplace_back(PointerMoveEvent{static_cast<float>(event.motion.x),
                                          static_cast<float>(event.motion.y),
                                          LeftHeld(event.motion.state)});
        break;
      case SDL_KEYUP:
        // Acts on release, so holding the key down yields one event rather than a stream of
        // repeats. SDLK_AC_BACK is how Android's back button arrives.
        if (event.key.repeat == 0 &&
            (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
          out.emplace_back(BackKeyEvent{});
        }
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
            // Repeated minimise messages collapse into one event, so each WindowMinimizedEvent is
            // followed by a restore before the next one.
            if (!impl_->minimized) {
              impl_->minimized = true;
              out.emplace_back(WindowMinimizedEvent{});
            }
            break;
          case SDL_WINDOWEVENT_RESTORED:
            // SDL also sends this when a maximised window is restored; that is no resume.
            if (impl_->minimized) {
              impl_->minimized = false;
              out.emplace_back(WindowRestoredEvent{});
            }
            break;
          // SDL sends SIZE_CHANGED for resizes made by the program as well as by the user, whereas
          // RESIZED covers only outside changes. Handling both would report a user's resize twice.
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.emplace_back(WindowResizedEvent{event.window.data1, event.window.data2});
            break;
          default:
            break;
        }
        break;
      case SDL_AUDIODEVICEADDED:
      case SDL_AUDIODEVICEREMOVED:
        // Microphones and other capture devices are ignored; only outputs matter here.
        if (event.adevice.iscapture == 0) {
          out.emplace_back(AudioDeviceChangedEvent{event.type == SDL_AUDIODEVICEREMOVED});
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace engine
