#pragma once

#include <atomic>

#include "app/app_options.h"
#include "app/headless_runner.h"

namespace engine {
class Runtime;
}

namespace app {

// Runs the runtime in a 720x1280 window at up to 60 frames a second, or offscreen when asked
// (a screenshot without a display). Game time follows real time times options.speed. With
// options.screenshot set, the frame after options.screenshotFrames frames is written as a PNG
// and the run ends. Returns the process exit code: 1 when nothing can be drawn.
int RunWindowed(engine::Runtime& runtime, const AppOptions& options, const RunHooks& hooks,
                const std::atomic<bool>& quitRequested, bool offscreen);

}  // namespace app
