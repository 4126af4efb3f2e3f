#include "app/app_options.h"

#include <CLI/CLI.hpp>

namespace app {

ParseResult ParseAppOptions(int argc, const char* const* argv) {
  AppOptions options;
  CLI::App cli{"Whisker Bistro: cats run a chain of small restaurants."};
  cli.add_flag("--headless", options.headless, "Run without a window, printing progress");
  cli.add_option("--minutes", options.minutes, "Game minutes to run, then exit (0: no limit)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--speed", options.speed, "Game seconds per real second")
      ->check(CLI::PositiveNumber);
  cli.add_option("--seed", options.seed, "Seed of the random source");
  cli.add_option("--data-dir", options.dataDir, "Folder of the save file and settings");
  cli.add_option("--assets", options.assetsDir, "Folder of the game's content (tables, sounds)");
  cli.add_option("--screenshot", options.screenshot, "Write a PNG of the screen to this file");
  cli.add_option("--screenshot-frames", options.screenshotFrames,
                 "Frames to run before the screenshot")
      ->check(CLI::PositiveNumber);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    cli.exit(e);
    return 2;
  }
  return options;
}

}  // namespace app
