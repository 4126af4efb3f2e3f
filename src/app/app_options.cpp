/*
 * Binds each flag to a field of AppOptions, so a flag left out keeps the struct's default. The
 * second function reads the filled options to tell whether the scripted player runs.
 */
#include "app/app_options.h"

#include <CLI/CLI.hpp>

#include <string>

namespace app {

ParseResult ParseAppOptions(int argc, const char* const* argv) {
  AppOptions options;
  CLI::App cli{"Whisker Bistro: cats run a chain of small restaurants."};
  cli.add_flag("--headless", options.headless, "Run without a window, printing progress");
  cli.add_option("--minutes", options.minutes, "Game minutes to run, then exit (0: no limit)")
      ->check(CLI::NonNegativeNumber);
  // Any speed above 0 runs; the message names that bound in plain figures.
  const CLI::Validator aboveZero(
      [](const std::string& text) -> std::string {
        double value = 0.0;
        if (!CLI::detail::lexical_cast(text, value)) {
          return "Value " + text + " is not a number";
        }
        // An empty string is how a CLI11 validator accepts a value. NaN compares false here and is
        // refused along with 0 and below; RunHeadless divides by this speed.
        return value > 0.0 ? std::string() : "Value " + text + " is not above 0";
      },
      "ABOVE 0");
  cli.add_option("--speed", options.speed, "Game seconds per real second (above 0)")
      ->check(aboveZero);
  cli.add_option("--seed", options.seed, "Seed of the random source");
  cli.add_option("--data-dir", options.dataDir, "Folder of the save file and settings");
  cli.add_option("--assets", options.assetsDir, "Folder of the game's content (tables, sounds)");
  cli.add_option("--screenshot", options.screenshot, "Write a PNG of the screen to this file");
  cli.add_flag("--autoplay", options.autoplay,
               "Let the scripted player play in a screenshot run (other headless runs always do)");
  cli.add_option("--screenshot-frames", options.screenshotFrames,
                 "Frames to run before the screenshot")
      ->check(CLI::PositiveNumber);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // In CLI11 the help request is itself a ParseError, so this handler has to come first; exit
    // prints the help and gives 0.
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    cli.exit(e);
    return 2;
  }
  return options;
}

bool ScriptedPlayerPlays(const AppOptions& asked, bool hasDisplay) {
  if (asked.autoplay || asked.headless) {
    return true;
  }
  // Without --headless or --autoplay, a missing display gives true, but the same run with
  // --screenshot gives false.
  return !hasDisplay && asked.screenshot.empty();
}

}  // namespace app
