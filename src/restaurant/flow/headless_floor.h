#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/core/runtime.h"
#include "engine/time/clock.h"
#include "restaurant/flow/scripted_player.h"

namespace services {
class Services;
}
class InGameRestaurant;

// The whole game booted without a window on a fresh save in a folder of its own, stepped at the
// fixed 1/60 s frame on a fake clock, for the economy simulation, benchmarks and replays. One
// at a time per process: it owns the runtime.
class HeadlessFloor {
 public:
  static constexpr float kStep = 1.0f / 60.0f;
  static constexpr int kFramesPerSecond = 60;
  // A session runs as fast as the machine goes, about this many game seconds per real second;
  // its debounced saves wait as a headless run at that speed does (not twice a game second).
  static constexpr double kNominalSpeed = 10000.0;

  HeadlessFloor(std::filesystem::path assetRoot, std::filesystem::path dataFolder,
                std::uint64_t seed);
  ~HeadlessFloor();
  HeadlessFloor(const HeadlessFloor&) = delete;
  HeadlessFloor& operator=(const HeadlessFloor&) = delete;

  // Boots the root and waits for the first floor; false when either never came.
  bool Boot();
  // One frame of game time.
  void Frame();
  // Frames until the running floor is set up; false when it never is.
  bool WaitForFloor(int maxFrames = 600);
  // A fresh record of the stage, money 0, and its floor; false when it never came up.
  bool StartStage(int stage);
  // Seconds of play, the player deciding once at the start of each.
  void PlaySeconds(int seconds, ScriptedPlayer& player);

  // Moves the wall clock on without playing, as time passes while the game is closed.
  void AdvanceClockSeconds(std::int64_t seconds) { clock_.AdvanceNanos(seconds * 1'000'000'000); }

  InGameRestaurant* Restaurant() const;
  engine::Runtime& Runtime() { return runtime_; }
  const std::filesystem::path& DataFolder() const { return dataFolder_; }
  double GameSeconds() const { return frames_ / static_cast<double>(kFramesPerSecond); }

 private:
  engine::FakeClock clock_;
  engine::Runtime runtime_;
  std::unique_ptr<services::Services> services_;
  std::filesystem::path dataFolder_;
  std::int64_t frames_ = 0;
  double previousRunSpeed_ = 1.0;
};
