#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "app/app_options.h"

namespace engine {
class Runtime;
}

namespace app {

// Fixed frame step of every run without a window, so a run with the same seed repeats.
inline constexpr float kHeadlessFrameStep = 1.0f / 60.0f;

struct HeadlessHooks {
  // Text of the progress line printed once per game minute.
  std::function<std::string()> progress;
  // Asked once per frame; true ends the run early (a quit request, a failed start).
  std::function<bool()> shouldStop;
};

// Runs the runtime in fixed frames until options.minutes of game time have passed (or for
// ever when it is 0), pacing real time by options.speed. Returns the process exit code.
int RunHeadless(engine::Runtime& runtime, const AppOptions& options, const HeadlessHooks& hooks,
                const std::atomic<bool>& quitRequested);

}  // namespace app
