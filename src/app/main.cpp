#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

#include "engine/log/log.h"

namespace {

struct Options {
  bool headless = false;
  double minutes = 0.0;
  double speed = 1.0;
  std::uint64_t seed = 1;
  std::string dataDir;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App app{"Whisker Bistro: cats run a chain of small restaurants."};
  app.add_flag("--headless", options.headless, "Run without a window, printing progress");
  app.add_option("--minutes", options.minutes, "Game minutes to run, then exit (0: no limit)")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--speed", options.speed, "Game seconds per real second")
      ->check(CLI::PositiveNumber);
  app.add_option("--seed", options.seed, "Seed of the random source");
  app.add_option("--data-dir", options.dataDir, "Folder of the save file and settings");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  }
  engine::Log().info("Whisker Bistro {} starting", WHISKER_VERSION);
  return 0;
}
