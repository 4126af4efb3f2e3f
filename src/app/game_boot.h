#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/window/platform_event.h"

namespace engine {
class DataFolder;
class Runtime;
}  // namespace engine
namespace services {
class Services;
}

namespace app {

// The content folder: the flag when given, else the WHISKER_ASSETS setting, else the first
// "assets" folder holding tables found beside the executable or in a folder above it. Empty
// when none is found.
std::filesystem::path ResolveAssetRoot(const std::string& flag, const char* environment,
                                       const std::filesystem::path& executable);

// Boots the game root on a runtime exactly as every run does: the local services from the data
// folder's settings, the root's template and data assets from the content folder, then
// GameRoot::Load. The runtime and the folder must outlive it.
class GameBoot {
 public:
  // manualAds: ad results arrive only through FrameStart, so a headless run repeats.
  GameBoot(engine::Runtime& runtime, const engine::DataFolder& folder,
           std::filesystem::path assetRoot, bool manualAds);
  ~GameBoot();
  GameBoot(const GameBoot&) = delete;
  GameBoot& operator=(const GameBoot&) = delete;

  void Start();
  // Once a frame, before the runtime ticks.
  void FrameStart();
  // Minimise goes to the background, restore comes back.
  void OnPlatformEvent(const engine::PlatformEvent& event);
  // The run ends: the same as going to the background, so the save is written now. False when
  // that save (or the last one before it) failed: the session's progress is not on disk.
  bool OnQuit();

  // "starting", "stopped: <reason>", or the play mode, stage, money and gems.
  std::string Progress() const;
  // The start stopped, or (after StopWhenTheFloorFails) the floor could not be set up.
  bool Failed() const;
  void StopWhenTheFloorFails() { stopOnFloorError_ = true; }
  // Why the running floor could not be set up (its layout, its master data), if it could not.
  std::optional<std::string> FloorError() const;
  // Non-zero when the start stopped or the last save before leaving failed.
  int ExitCode() const { return Failed() || lastSaveFailed_ ? 1 : 0; }

 private:
  engine::Runtime& runtime_;
  std::unique_ptr<services::Services> services_;
  bool paused_ = false;
  bool lastSaveFailed_ = false;
  bool stopOnFloorError_ = false;
};

}  // namespace app
