/*
 * Plays a skeleton's named animations over game time and passes completions to one handler;
 * loading falls back to a built-in set when the file cannot be read.
 */
#include "ui/screens/stage/piggy_view.h"

#include <filesystem>
#include <utility>

#include "engine/anim/skeleton_data.h"
#include "engine/log/log.h"

PiggyView::PiggyView(std::shared_ptr<const engine::SkeletonData> skeleton)
    : player_(std::move(skeleton)) {}

std::shared_ptr<const engine::SkeletonData> PiggyView::LoadSkeleton(
    const std::string& contentFolder) {
  const std::filesystem::path path =
      std::filesystem::path(contentFolder) / "skeletons" / "piggy.json";
  engine::SkeletonLoadResult loaded = engine::LoadSkeletonFile(path);
  if (loaded) {
    return std::make_shared<const engine::SkeletonData>(std::move(*loaded.data));
  }
  engine::Log().warn("The piggy skeleton did not load ({}): its animations run on defaults",
                     loaded.error);
  // Filled while still mutable, then shared as const on return. The names must match those the
  // popup asks for, because its switch back to a resting animation waits for "Run" or "Run2" to
  // complete.
  auto fallback = std::make_shared<engine::SkeletonData>();
  fallback->name = "Piggy";
  fallback->animations = {
      {"Idle", 1.6f}, {"Idle2", 1.6f}, {"Full", 1.2f}, {"Run", 0.9f}, {"Run2", 0.9f}};
  return fallback;
}

void PiggyView::OnComplete(std::function<void(const std::string&)> handler) {
  player_.OnComplete(std::move(handler));
}
