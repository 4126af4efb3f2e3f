/*
 * Pushes hand-built SDL events into SDL's own queue and checks the platform events that EventPump
 * hands back. Small builders fill the union member that belongs to the event type, and a table
 * pairs each pushed batch with the exact output and order expected. One pump serves the whole
 * table, so a row that left events or state behind would spoil the next. A separate test covers a
 * vector that already holds something when it is polled into.
 */
#include "engine/window/event_pump.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL's motion state is a bit mask of the held buttons, unlike the button index that MouseButton
// takes. A zero mask is a hover, and the left mask makes the same event a drag.
SDL_Event Motion(int x, int y, Uint32 state) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = state;
  return e;
}

// Of the five key events in the escape row, only two give a BackKeyEvent: the release of escape
// with repeat 0 and the release of SDLK_AC_BACK.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

SDL_Event Window(Uint8 windowEvent, int data1 = 0, int data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = windowEvent;
  e.window.data1 = data1;
  e.window.data2 = data2;
  return e;
}

SDL_Event Plain(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// SDL sets iscapture to nonzero for recording devices, and the table expects those to give
// nothing.
SDL_Event AudioDevice(Uint32 type, Uint8 capture) {
  SDL_Event e{};
  e.type = type;
  e.adevice.iscapture = capture;
  return e;
}

struct PumpCase {
  const char* what;
  std::vector<SDL_Event> pushed;
  std::vector<PlatformEvent> expected;
};

const Uint32 kLeftMask = SDL_BUTTON_LMASK;

const PumpCase kPumpCases[] = {
    {"tap",
     {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20),
      MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21)},
     {PointerDownEvent{10, 20, PointerButton::Left}, PointerUpEvent{11, 21, PointerButton::Left}}},
    {"other buttons",
     {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 2),
      MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3, 4),
      MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 5, 6)},
     {PointerDownEvent{1, 2, PointerButton::Right}, PointerDownEvent{3, 4, PointerButton::Middle},
      PointerDownEvent{5, 6, PointerButton::Other}}},
    {"hover and drag",
     {Motion(5, 6, 0), Motion(7, 8, kLeftMask)},
     {PointerMoveEvent{5, 6, false}, PointerMoveEvent{7, 8, true}}},
    {"back is the release of escape, once",
     {Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYUP, SDLK_ESCAPE, 1), Key(SDL_KEYUP, SDLK_ESCAPE),
      Key(SDL_KEYUP, SDLK_a), Key(SDL_KEYUP, SDLK_AC_BACK)},
     {BackKeyEvent{}, BackKeyEvent{}}},
    {"quit", {Plain(SDL_QUIT)}, {QuitRequestedEvent{}}},
    {"resize", {Window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600)}, {WindowResizedEvent{800, 600}}},
    {"restore without a minimise is not a resume",
     {Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_MINIMIZED),
      Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED),
      Window(SDL_WINDOWEVENT_RESTORED)},
     {WindowMinimizedEvent{}, WindowRestoredEvent{}}},
    {"output devices only",
     {AudioDevice(SDL_AUDIODEVICEADDED, 0), AudioDevice(SDL_AUDIODEVICEREMOVED, 0),
      AudioDevice(SDL_AUDIODEVICEADDED, 1)},
     {AudioDeviceChangedEvent{false}, AudioDeviceChangedEvent{true}}},
    {"unrelated events are dropped", {Plain(SDL_MOUSEWHEEL), Plain(SDL_TEXTINPUT)}, {}},
};

TEST(EventPump, TranslatesSdlEventsInOrder) {
  EventPump pump;
  ASSERT_TRUE(pump.ok());
  std::vector<PlatformEvent> events;
  pump.PollEvents(events);  // whatever SDL queued on start-up
  for (const auto& c : kPumpCases) {
    // Each event is copied because the table is const and SDL_PushEvent takes a pointer to a
    // mutable event.
    for (SDL_Event e : c.pushed) {
      ASSERT_EQ(SDL_PushEvent(&e), 1) << c.what << ": " << SDL_GetError();
    }
    // PollEvents appends, so the last row's output has to go before the next comparison.
    events.clear();
    pump.PollEvents(events);
    EXPECT_EQ(events, c.expected) << c.what;
  }
}

TEST(EventPump, AppendsWithoutDroppingWhatTheCallerHeld) {
  EventPump pump;
  std::vector<PlatformEvent> events;
  // Start-up events are drained first, otherwise they would add to the final count of one held
  // event plus one polled.
  pump.PollEvents(events);
  events.assign(1, QuitRequestedEvent{});
  SDL_Event quit = Plain(SDL_QUIT);
  SDL_PushEvent(&quit);
  pump.PollEvents(events);
  EXPECT_EQ(events.size(), 2u);
}

}  // namespace
}  // namespace engine
