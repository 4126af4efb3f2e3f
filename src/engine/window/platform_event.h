#pragma once

#include <cstdint>
#include <variant>

namespace engine {

enum class PointerButton : std::uint8_t { Left, Middle, Right, Other };

// Pointer positions are in screen pixels, the same space draw lists use.
struct PointerDownEvent {
  float x = 0.0f;
  float y = 0.0f;
  PointerButton button = PointerButton::Left;

  bool operator==(const PointerDownEvent&) const = default;
};

struct PointerUpEvent {
  float x = 0.0f;
  float y = 0.0f;
  PointerButton button = PointerButton::Left;

  bool operator==(const PointerUpEvent&) const = default;
};

struct PointerMoveEvent {
  float x = 0.0f;
  float y = 0.0f;
  bool primaryHeld = false;  // the left button is down: a drag

  bool operator==(const PointerMoveEvent&) const = default;
};

// The back key (Escape on a desktop) was released.
struct BackKeyEvent {
  bool operator==(const BackKeyEvent&) const = default;
};

// The user closed the window or the system asked the program to end.
struct QuitRequestedEvent {
  bool operator==(const QuitRequestedEvent&) const = default;
};

struct WindowMinimizedEvent {
  bool operator==(const WindowMinimizedEvent&) const = default;
};
// Only after a minimise: a window that was merely un-maximised was never away.
struct WindowRestoredEvent {
  bool operator==(const WindowRestoredEvent&) const = default;
};

struct WindowResizedEvent {
  int width = 0;
  int height = 0;

  bool operator==(const WindowResizedEvent&) const = default;
};

// An output device appeared or went away; the audio back end may need to reopen.
struct AudioDeviceChangedEvent {
  bool removed = false;

  bool operator==(const AudioDeviceChangedEvent&) const = default;
};

using PlatformEvent = std::variant<PointerDownEvent, PointerUpEvent, PointerMoveEvent, BackKeyEvent,
                                   QuitRequestedEvent, WindowMinimizedEvent, WindowRestoredEvent,
                                   WindowResizedEvent, AudioDeviceChangedEvent>;

}  // namespace engine
