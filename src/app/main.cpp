#include <fmt/core.h>
#include <csignal>

#include <atomic>
#include <cstdlib>
#include <string>

#include "app/app_options.h"
#include "app/headless_runner.h"
#include "engine/core/runtime.h"
#include "engine/device/data_folder.h"
#include "engine/log/log.h"
#include "engine/random/random.h"

namespace {

std::atomic<bool> gQuitRequested{false};

void RequestQuit(int) {
  gQuitRequested.store(true);
}

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

int main(int argc, char** argv) {
  const app::ParseResult parsed = app::ParseAppOptions(argc, argv);
  if (const int* exitCode = std::get_if<int>(&parsed)) {
    return *exitCode;
  }
  app::AppOptions options = std::get<app::AppOptions>(parsed);

  std::signal(SIGTERM, RequestQuit);
  std::signal(SIGINT, RequestQuit);

  const engine::DataFolder dataFolder = engine::DataFolder::Resolve(options.dataDir);
  if (const engine::IoResult ready = dataFolder.Ensure(); !ready.ok) {
    fmt::print(stderr, "Cannot use the data folder: {}\n", ready.error);
    return 1;
  }
  engine::SeedRandom(options.seed);
  engine::Log().info("Whisker Bistro {} (data folder {})", WHISKER_VERSION,
                     dataFolder.Path().string());

  if (!options.headless && !HasDisplay()) {
    engine::Log().info("No display found; running headless");
    options.headless = true;
  }
  if (!options.headless) {
    engine::Log().warn("The window is not available in this build yet; running headless");
    options.headless = true;
  }

  engine::Runtime runtime;
  app::HeadlessHooks hooks;
  hooks.progress = [&runtime] { return fmt::format("frame {}", runtime.GetTime().frameCount); };
  return app::RunHeadless(runtime, options, hooks, gQuitRequested);
}
