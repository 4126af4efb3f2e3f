#include <fmt/core.h>
#include <csignal>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/app_options.h"
#include "app/game_boot.h"
#include "app/headless_runner.h"
#include "app/input_bridge.h"
#include "app/window_runner.h"
#include "core/root/game_root.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sdl_audio.h"
#include "engine/core/runtime.h"
#include "engine/device/data_folder.h"
#include "engine/device/data_folder_lock.h"
#include "engine/input/input_router.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/world.h"
#include "engine/scene/world_draw_pass.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_system.h"
#include "platform/varnholt_native.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/flow/in_game_system.h"
#include "restaurant/flow/scripted_player.h"

namespace {

std::atomic<bool> gQuitRequested{false};

// The first signal asks for a clean stop at the end of the frame (the session is saved); a
// second one ends the process at once, so a frame that never ends cannot keep it alive.
void RequestQuit(int signal) {
  gQuitRequested.store(true);
  std::signal(signal, SIG_DFL);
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
  // Held to the end of main: a second game on this folder stops before it reads or writes.
  engine::DataFolderLock::Result folderLock = engine::DataFolderLock::Acquire(dataFolder.Path());
  if (!folderLock.lock) {
    fmt::print(stderr, "Cannot use the data folder: {}{}\n", folderLock.error,
               folderLock.inUse ? "; close it first or pass another --data-dir" : "");
    return 1;
  }
  // The window keeps its packed drawings in the folder found here.
  options.dataDir = dataFolder.Path().string();
  engine::SeedRandom(options.seed);
  // A run faster than real time waits its debounced saves in real time, not in game time.
  UserDataSystem::SetRunSpeed(options.speed);
  engine::Log().info("Whisker Bistro {} (data folder {})", WHISKER_VERSION,
                     dataFolder.Path().string());

  // Decided on what was asked, before a missing display makes the run headless.
  const bool autoplay = app::ScriptedPlayerPlays(options, HasDisplay());
  if (!options.headless && !HasDisplay()) {
    engine::Log().info("No display found; running headless");
    options.headless = true;
  }
  engine::Runtime runtime;
  // The world of scene cameras and colliders, for runs that draw: the floor's camera
  // registers in it. A plain headless run draws nothing and needs none.
  std::optional<engine::World> world;
  if (!options.headless || !options.screenshot.empty()) {
    world.emplace(runtime);
  }
  const std::filesystem::path assetRoot =
      app::ResolveAssetRoot(options.assetsDir, std::getenv("WHISKER_ASSETS"), argv[0]);
  if (assetRoot.empty()) {
    fmt::print(stderr, "Cannot find the game's content; pass --assets or set WHISKER_ASSETS\n");
    return 1;
  }
  // The window draws the sprites from the drawings in the content folder found here.
  options.assetsDir = assetRoot.string();
  // Headless runs take ad results once a frame, so a run repeats.
  app::GameBoot game(runtime, dataFolder, assetRoot, /*manualAds=*/options.headless);
  engine::UiSystem ui(runtime, {static_cast<float>(engine::kDefaultScreenSize.width),
                                static_cast<float>(engine::kDefaultScreenSize.height)});
  engine::InputRouter input(ui);
  // Taps on the floor reach the machines; the world-space widgets are drawn and hit where the
  // main camera shows them (the camera changes with the stage, so it is looked up each frame).
  app::WorldTapRelay worldTaps;
  input.SetWorldListener(&worldTaps);
  app::RunHooks hooks;
  hooks.progress = [&game] { return game.Progress(); };
  // Nobody taps a headless floor: the scripted player buys once a game second instead, so a
  // run shows the game earning.
  ScriptedPlayer player;
  int frame = 0;
  hooks.frameStart = [&input, &ui, &game, &player, &frame, autoplay] {
    ui.SetWorldView(engine::World::MainCamera());
    input.BeginFrame();
    game.FrameStart();
    constexpr int kFramesPerDecision = 60;
    if (autoplay && ++frame % kFramesPerDecision == 0 && GameRoot::Instance() != nullptr) {
      if (auto* restaurant = GameRoot::Instance()->InGameSystem().GetInGame<InGameRestaurant>()) {
        player.Step(*restaurant);
      }
    }
  };
  // A start that stopped on broken content cannot go on; nor can a headless run whose floor
  // could not be laid out, since nobody is there to leave it.
  if (options.headless) {
    game.StopWhenTheFloorFails();
  }
  hooks.shouldStop = [&game] { return VarnholtNative::IsExitRequested() || game.Failed(); };
  hooks.exitCode = [&game] { return game.ExitCode(); };
  // Sound only with a window: a headless run has nobody listening.
  std::unique_ptr<engine::Audio> audio;
  hooks.onEvent = [&input, &ui, &audio, &game](const engine::PlatformEvent& event) {
    game.OnPlatformEvent(event);
    if (const auto* resized = std::get_if<engine::WindowResizedEvent>(&event)) {
      ui.SetScreenSize({static_cast<float>(resized->width), static_cast<float>(resized->height)});
    }
    if (audio && std::holds_alternative<engine::AudioDeviceChangedEvent>(event)) {
      audio->HandleDeviceChanged();
    }
    app::ForwardToInput(input, event);
  };
  // The world as the main camera sees it, then the UI over it: a floor's cat never walks over
  // the HUD's buttons.
  engine::WorldDrawPass worldPass;
  hooks.drawWorld = [&runtime, &worldPass](engine::DrawList& list) {
    if (const engine::CameraComponent* camera = engine::World::MainCamera()) {
      worldPass.Draw(runtime, camera->Camera(), list);
    }
  };
  hooks.draw = [&ui](engine::DrawList& list) {
    ui.SetWorldView(engine::World::MainCamera());
    engine::EmitDrawList(ui, list);
  };
  game.Start();
  int exitCode = 0;
  if (!options.headless) {
    audio = engine::OpenAudio(/*headless=*/false);
    engine::SetAudioBackend(audio.get());
    exitCode = app::RunWindowed(runtime, options, hooks, gQuitRequested, /*offscreen=*/false);
  } else if (!options.screenshot.empty()) {
    // A screenshot needs pixels even without a display: draw offscreen.
    exitCode = app::RunWindowed(runtime, options, hooks, gQuitRequested, /*offscreen=*/true);
  } else {
    exitCode = app::RunHeadless(runtime, options, hooks, gQuitRequested);
  }
  // Leaving is handled as going to the background: the absence starts now and is saved.
  if (!game.OnQuit()) {
    fmt::print(stderr, "The last save failed: this session's progress was not saved.\n");
  }
  if (const auto& error = GameRoot::StartError()) {
    fmt::print(stderr, "Start-up stopped: {}\n", *error);
  } else if (const auto floorError = game.FloorError(); floorError && options.headless) {
    fmt::print(stderr, "The floor cannot be played: {}\n", *floorError);
  }
  engine::SetAudioBackend(nullptr);
  return exitCode != 0 ? exitCode : game.ExitCode();
}
