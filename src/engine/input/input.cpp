/*
 * Writes the input state that one static object, built on first use, holds for the whole program.
 */
#include "engine/input/input.h"

namespace engine {

Input::State& Input::state() {
  static State current;
  return current;
}

void Input::BeginFrame() {
  State& s = state();
  // primaryHeld and pointer stay, since a hold spans frames.
  s.backReleased = false;
  s.primaryPressed = false;
  s.primaryReleased = false;
}

void Input::NotePrimaryDown(Vec2 position) {
  State& s = state();
  s.primaryPressed = true;
  s.primaryHeld = true;
  s.pointer = position;
}

void Input::NotePrimaryUp(Vec2 position) {
  State& s = state();
  s.primaryReleased = true;
  s.primaryHeld = false;
  s.pointer = position;
}

}  // namespace engine
