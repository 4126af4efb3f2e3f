#pragma once

#include <chrono>
#include <thread>

#include "app/game_boot.h"
#include "core/root/game_root.h"
#include "engine/core/runtime.h"

// Runs frames until the root's data load has finished or stopped. The start waits on services
// that answer from their own threads, so a busy machine needs more frames, not a bigger count
// of them: the bound is wall-clock time. False when the load did not finish.
inline bool BootUntilLoaded(app::GameBoot& boot, engine::Runtime& runtime) {
  constexpr float kFrame = 1.0f / 60.0f;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!GameRoot::LoadComplete() && !GameRoot::StartError() &&
         std::chrono::steady_clock::now() < deadline) {
    boot.FrameStart();
    runtime.Tick(kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return GameRoot::LoadComplete();
}
