#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "app/app_options.h"

#include "engine/window/platform_event.h"

namespace engine {
class DrawList;
class Runtime;
}  // namespace engine

namespace app {

// Fixed frame step of every run without a window, so a run with the same seed repeats.
inline constexpr float kHeadlessFrameStep = 1.0f / 60.0f;

// What the game plugs into a run, with or without a window.
struct RunHooks {
  // Text of the progress line printed once per game minute (headless runs).
  std::function<std::string()> progress;
  // Asked once per frame; true ends the run early (a quit request, a failed start).
  std::function<bool()> shouldStop;
  // The exit code of a run that ended; 0 when empty.
  std::function<int()> exitCode;
  // First thing in every frame, before that frame's events.
  std::function<void()> frameStart;
  // Fills the frame's draw lists (window runs): the world's first, drawn whole under the
  // other, the UI's, whatever sorting orders the two use.
  std::function<void(engine::DrawList&)> drawWorld;
  std::function<void(engine::DrawList&)> draw;
  // Every window event except quit, which ends the run (window runs).
  std::function<void(const engine::PlatformEvent&)> onEvent;
};

// Runs the runtime in fixed frames until options.minutes of game time have passed (or for
// ever when it is 0), pacing real time by options.speed. Returns the process exit code.
int RunHeadless(engine::Runtime& runtime, const AppOptions& options, const RunHooks& hooks,
                const std::atomic<bool>& quitRequested);

}  // namespace app
