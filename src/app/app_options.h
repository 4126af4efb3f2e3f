#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace app {

// What the command line asked for.
struct AppOptions {
  bool headless = false;
  double minutes = 0.0;  // game minutes to run; 0 runs until closed
  double speed = 1.0;    // game seconds per real second
  std::uint64_t seed = 1;
  std::string dataDir;
  std::string assetsDir;   // the content folder; empty finds it (see ResolveAssetRoot)
  std::string screenshot;  // PNG written after screenshotFrames frames, when set
  int screenshotFrames = 60;
  bool autoplay = false;  // the scripted player plays in a screenshot run too
};

// Whether the scripted player plays: in a run asked to be headless, in one forced headless for
// want of a display, but in a screenshot run only when asked with --autoplay (a picture of a
// fresh game shows what the player bought, not what the script did).
bool ScriptedPlayerPlays(const AppOptions& asked, bool hasDisplay);

// Either the options, or the exit code to leave with (0 after --help, 2 for a bad flag); the
// message for the player has already been printed.
using ParseResult = std::variant<AppOptions, int>;

ParseResult ParseAppOptions(int argc, const char* const* argv);

}  // namespace app
