/*
 * Runs the frame loop of a drawn game, either paced in a window or offscreen. Each pass polls
 * events, decides whether to stop, ticks the runtime by one step, draws what the hooks supply and
 * presents it. Quitting, a screenshot or the time limit ends the run with 0; a renderer error ends
 * it with 1.
 */
#include "app/window_runner.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <variant>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/sdl_renderer.h"
#include "engine/window/event_pump.h"
#include "engine/window/frame_limiter.h"

namespace app {
namespace {

// A frame longer than this (a debugger stop, a dragged window) counts as this long, so the
// game does not jump ahead by the whole pause.
constexpr float kLongestFrameSeconds = 0.25f;
constexpr engine::Color kClearColor = engine::Color::FromBytes(38, 32, 44);

}  // namespace

int RunWindowed(engine::Runtime& runtime, const AppOptions& options, const RunHooks& hooks,
                const std::atomic<bool>& quitRequested, bool offscreen) {
  engine::SdlRendererOptions rendererOptions;
  rendererOptions.offscreen = offscreen;
  if (!options.assetsDir.empty()) {
    // With an assets folder of "data" the drawings come from "data/art"; with none given, the
    // renderer keeps its own default folder.
    rendererOptions.artFolder = (std::filesystem::path(options.assetsDir) / "art").string();
  }
  rendererOptions.artCacheFolder = options.dataDir;
  engine::RenderStatus status = engine::RenderStatus::Ok();
  std::unique_ptr<engine::SdlRenderer> renderer =
      engine::SdlRenderer::Create(rendererOptions, status);
  if (!renderer) {
    engine::Log().error("Cannot draw the game: {}", status.error());
    return 1;
  }

  engine::EventPump pump;
  engine::FrameLimiter limiter;
  std::vector<engine::PlatformEvent> events;
  // The limit counts game seconds, not real ones: 2 minutes give 120, which at speed 2 pass in
  // about one real minute. Zero or less means no limit.
  const double limitSeconds = options.minutes * 60.0;
  double gameSeconds = 0.0;
  auto last = std::chrono::steady_clock::now();

  for (int frame = 1;; ++frame) {
    if (hooks.frameStart) {
      hooks.frameStart();
    }
    events.clear();
    pump.PollEvents(events);
    bool quit = quitRequested.load();
    // A quit does not cut the loop short, so the remaining events still reach the hook; the quit
    // event itself is not passed on.
    for (const engine::PlatformEvent& event : events) {
      if (std::holds_alternative<engine::QuitRequestedEvent>(event)) {
        quit = true;
      } else if (hooks.onEvent) {
        hooks.onEvent(event);
      }
    }
    if (quit || (hooks.shouldStop && hooks.shouldStop())) {
      return 0;
    }

    // Offscreen frames have no one watching: step them like a headless run.
    float step = kHeadlessFrameStep;
    if (!renderer->IsOffscreen()) {
      const auto now = std::chrono::steady_clock::now();
      const float real = std::chrono::duration<float>(now - last).count();
      // Moving last forward even after a clipped frame drops the excess time instead of carrying
      // it into the next step.
      last = now;
      // The cap applies before the speed: a one-second stall at speed 2 advances the game by 0.25
      // * 2 = 0.5 seconds.
      step = std::min(real, kLongestFrameSeconds) * static_cast<float>(options.speed);
    }
    runtime.Tick(step);
    gameSeconds += step;

    // Frames count from 1, so screenshotFrames of 3 captures the third frame, after its tick; 0
    // captures the first.
    const bool screenshotFrame = !options.screenshot.empty() && frame >= options.screenshotFrames;
    if (screenshotFrame) {
      if (const engine::RenderStatus asked = renderer->RequestScreenshot(options.screenshot);
          !asked) {
        engine::Log().error("Cannot take the screenshot: {}", asked.error());
        return 1;
      }
    }
    renderer->BeginFrame(kClearColor);
    // The world goes in its own list, submitted ahead of the one from hooks.draw.
    if (hooks.drawWorld) {
      engine::DrawList world;
      hooks.drawWorld(world);
      renderer->Submit(world);
    }
    engine::DrawList list;
    if (hooks.draw) {
      hooks.draw(list);
    }
    renderer->Submit(list);
    if (const engine::RenderStatus presented = renderer->EndFrame(); !presented) {
      engine::Log().error("Cannot write the screenshot: {}", presented.error());
      return 1;
    }
    if (screenshotFrame) {
      engine::Log().info("Screenshot written to {}", options.screenshot);
      return 0;
    }
    if (limitSeconds > 0.0 && gameSeconds >= limitSeconds) {
      return 0;
    }
    // Offscreen runs skip the wait and go as fast as they can. The rate is read again each frame
    // because it can change during play.
    if (!renderer->IsOffscreen()) {
      // The game lowers its frame rate in the slow graphics mode.
      limiter.SetFramesPerSecond(runtime.TargetFrameRate());
      limiter.Wait();
    }
  }
}

}  // namespace app
