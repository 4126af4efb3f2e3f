#include "app/headless_runner.h"

#include <fmt/core.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/runtime.h"

namespace app {

int RunHeadless(engine::Runtime& runtime, const AppOptions& options, const RunHooks& hooks,
                const std::atomic<bool>& quitRequested) {
  using Clock = std::chrono::steady_clock;
  const double limitSeconds = options.minutes * 60.0;
  const auto startedAt = Clock::now();
  auto lastReading = startedAt;
  double gameSeconds = 0.0;
  int minutesReported = 0;

  while (limitSeconds <= 0.0 || gameSeconds < limitSeconds) {
    if (quitRequested.load() || (hooks.shouldStop && hooks.shouldStop())) {
      break;
    }
    if (hooks.frameStart) {
      hooks.frameStart();
    }
    runtime.Tick(kHeadlessFrameStep);
    gameSeconds += kHeadlessFrameStep;

    const int minute = static_cast<int>(std::floor(gameSeconds / 60.0 + 1e-9));
    if (minute > minutesReported) {
      minutesReported = minute;
      const std::string detail = hooks.progress ? hooks.progress() : std::string();
      fmt::print("[{:>4} min] {}\n", minute, detail);
      std::fflush(stdout);
    }

    // Keep game time at `speed` times real time; a slow machine simply runs behind. A frame
    // due before the last clock reading is due now as well, so the clock is read only when the
    // run may be ahead.
    const auto due = startedAt + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(gameSeconds / options.speed));
    if (due > lastReading) {
      lastReading = Clock::now();
      if (due > lastReading) {
        std::this_thread::sleep_until(due);
      }
    }
  }
  return hooks.exitCode ? hooks.exitCode() : 0;
}

}  // namespace app
