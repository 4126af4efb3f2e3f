/*
 * Pairs each successful SDL_InitSubSystem with one SDL_QuitSubSystem, with ok_ recording whether
 * this lease still owes that release.
 */
#include "engine/window/sdl_subsystem.h"

#include <SDL.h>

namespace engine {
namespace {

Uint32 FlagOf(SdlPart part) {
  switch (part) {
    case SdlPart::Video:
      return SDL_INIT_VIDEO;
    case SdlPart::Events:
      return SDL_INIT_EVENTS;
    case SdlPart::Audio:
      return SDL_INIT_AUDIO;
  }
  return 0;
}

}  // namespace

SdlSubsystemLease::SdlSubsystemLease(SdlPart part) : part_(part) {
  // Set before the subsystem starts, because SDL reads the hint when it installs its signal
  // handlers.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetMainReady();
  ok_ = SDL_InitSubSystem(FlagOf(part)) == 0;
  if (!ok_) {
    error_ = SDL_GetError();
  }
}

SdlSubsystemLease::~SdlSubsystemLease() {
  if (ok_) {
    SDL_QuitSubSystem(FlagOf(part_));
    // The last lease shuts SDL down fully, so nothing it allocated outlives us.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
      SDL_Quit();
    }
  }
}

SdlSubsystemLease::SdlSubsystemLease(SdlSubsystemLease&& other) noexcept
    : part_(other.part_), ok_(other.ok_), error_(std::move(other.error_)) {
  // The emptied lease must not release too, or SDL's count would drop twice for one start.
  other.ok_ = false;
}

}  // namespace engine
