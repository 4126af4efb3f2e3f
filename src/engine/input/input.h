#pragma once

#include "engine/math/vector.h"

namespace engine {

// What game code polls about input this frame. The input router writes it; BeginFrame clears
// the per-frame flags, so the app calls it once per frame before feeding the frame's events.
// Positions are screen pixels with y up. Main thread only.
class Input {
 public:
  // The back key (Escape on a desktop) was released this frame.
  static bool BackKeyReleased() { return state().backReleased; }
  // The primary pointer (the first finger, the left mouse button) went down or up this frame.
  static bool PrimaryPressed() { return state().primaryPressed; }
  static bool PrimaryReleased() { return state().primaryReleased; }
  static bool PrimaryHeld() { return state().primaryHeld; }
  static Vec2 PointerPosition() { return state().pointer; }

  static void BeginFrame();
  static void NoteBackKeyReleased() { state().backReleased = true; }
  static void NotePrimaryDown(Vec2 position);
  static void NotePrimaryUp(Vec2 position);
  static void NotePointerPosition(Vec2 position) { state().pointer = position; }
  // Forgets everything, held pointer included; for tests and scene resets.
  static void Reset() { state() = State{}; }

 private:
  struct State {
    bool backReleased = false;
    bool primaryPressed = false;
    bool primaryReleased = false;
    bool primaryHeld = false;
    Vec2 pointer;
  };
  static State& state();
};

}  // namespace engine
