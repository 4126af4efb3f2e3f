// Cost of the art: every drawing of the game rasterised for a 720x1280 window and packed into
// atlas pages, the first frame of the window with and without the packed drawings a run before
// left, and a busy frame drawn from the drawings against the same frame of placeholders.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <memory>
#include <optional>

#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/log/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/svg_art.h"
#include "engine/render/svg_sprites.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/world.h"
#include "engine/scene/world_draw_pass.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_system.h"
#include "playerdata/records/shop_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/customer_group.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/flow/headless_floor.h"
#include "scratch_folder.h"
#include "tutorial/tutorial_system.h"

namespace {

const std::filesystem::path kArtFolder = std::filesystem::path(WHISKER_SOURCE_DIR) / "assets/art";

// Reading and rasterising alone, without textures.
void BM_RasteriseEveryDrawing(benchmark::State& state) {
  const engine::SvgArt art = engine::SvgArt::Open(kArtFolder);
  const int side = engine::ArtPixelsForScreenHeight(1280);
  for (auto _ : state) {
    for (const std::string& name : art.Names()) {
      benchmark::DoNotOptimize(art.Rasterise(name, side));
    }
  }
  state.counters["drawings"] = static_cast<double>(art.Count());
}
BENCHMARK(BM_RasteriseEveryDrawing)->Unit(benchmark::kMillisecond);

// A renderer opened with the art folder and every drawing rasterised and packed, without a
// cache: all a first start spends on the art, most of it behind its first frame.
void BM_OpenRendererWithArt(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::SdlRendererOptions options;
  options.size = {720, 1280};
  options.artFolder = kArtFolder.string();
  std::size_t drawings = 0;
  for (auto _ : state) {
    engine::RenderStatus status = engine::RenderStatus::Ok();
    auto renderer = engine::SdlRenderer::Create(options, status);
    if (!renderer) {
      state.SkipWithError(status.error().c_str());
      return;
    }
    renderer->FinishDrawings();
    drawings = renderer->DrawingCount();
  }
  state.counters["drawings"] = static_cast<double>(drawings);
}
BENCHMARK(BM_OpenRendererWithArt)->Unit(benchmark::kMillisecond);

// A busy floor as the window shows it at 720x1280: the floor, walls, desks, machines and a
// crowd of guests and cats, drawn from the drawings or, without an art folder, as placeholders.
engine::DrawList BusyFloor() {
  engine::DrawList list;
  const auto add = [&list](const char* sprite, float x, float y, float w, float h) {
    engine::SpriteCommand command;
    command.sprite = sprite;
    command.dest = {x, y, w, h};
    list.AddSprite({}, command);
  };
  add("Floor", 30, 280, 660, 710);
  for (int i = 0; i < 24; ++i) {
    add("Wall", 30.0f + 47.0f * static_cast<float>(i % 14), 280.0f + 660.0f * (i / 14), 47, 47);
  }
  for (int i = 0; i < 8; ++i) {
    add("Desk", 80.0f + 150.0f * static_cast<float>(i % 4), 700.0f + 150.0f * (i / 4), 47, 47);
    add("Machine_Run", 80.0f + 60.0f * static_cast<float>(i), 290, 47, 47);
  }
  const char* actors[] = {"Customer_WaitOrder", "Customer_WaitFood", "Cat_Cashier", "Cat_Chef"};
  for (int i = 0; i < 40; ++i) {
    add(actors[i % 4], 50.0f + 15.0f * static_cast<float>(i), 400.0f + 12.0f * (i % 20), 38, 38);
  }
  return list;
}

void FrameOfTheBusyFloor(benchmark::State& state, bool drawings) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::SdlRendererOptions options;
  options.size = {720, 1280};
  options.artFolder = drawings ? kArtFolder.string() : std::string();
  engine::RenderStatus status = engine::RenderStatus::Ok();
  auto renderer = engine::SdlRenderer::Create(options, status);
  if (!renderer) {
    state.SkipWithError(status.error().c_str());
    return;
  }
  const engine::DrawList list = BusyFloor();
  for (auto _ : state) {
    renderer->BeginFrame(engine::Color::Black());
    renderer->Submit(list);
    renderer->EndFrame();
  }
}
void BM_FrameOfDrawings(benchmark::State& state) {
  FrameOfTheBusyFloor(state, true);
}
void BM_FrameOfPlaceholders(benchmark::State& state) {
  FrameOfTheBusyFloor(state, false);
}
BENCHMARK(BM_FrameOfDrawings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOfPlaceholders)->Unit(benchmark::kMillisecond);

// The busiest floor of the game as the window draws it at 720x1280: the last main stage with
// every machine line working, every group desk open and a minute of play, its HUD and widgets
// over it. The world's list and the UI's are built once; a frame draws both.
struct BusiestFloorFrame {
  BusiestFloorFrame() {
    engine::SetLogLevel(spdlog::level::err);
    session = std::make_unique<HeadlessFloor>(std::filesystem::path(WHISKER_SOURCE_DIR) / "assets",
                                              scratch.Path(), 1);
    world.emplace(session->Runtime());
    ui = std::make_unique<engine::UiSystem>(session->Runtime(), engine::Vec2{720.0f, 1280.0f});
    if (!session->Boot()) {
      return;
    }
    // The floor, not the day's package offer or the helped-while-away reward the start of play
    // greets a later stage with (each a screen over the floor): both count as given today.
    UserDataSystem& user = GameRoot::Instance()->UserData();
    user.ShopData.LoginShowPopupTime = TimeSystem::GetCurTime();
    user.ShopData.LoginShowPopupLastIdx = 1;
    user.LastHelpedTime = TimeSystem::GetCurTime();
    // A player past the tutorials the start of play brings, whose dim would lie over the frame.
    for (const char* key : {TutorialSystem::Tuto_Costume, TutorialSystem::Tuto_EventEnter,
                            TutorialSystem::Tuto_Helper}) {
      GameRoot::Instance()->TutorialSystem().TutoClear(key);
    }
    if (!session->StartStage(kBusiestStage)) {
      return;
    }
    InGameRestaurantStage& stage = *session->Restaurant()->GetStage();
    for (const auto& line : stage.SlotList) {
      line->AddSlot();
      line->OpenAllBox();
    }
    for (std::size_t g = 0; g < stage.CustomerGroupList.size(); ++g) {
      stage.OpenGroup();
    }
    for (const auto& group : stage.CustomerGroupList) {
      if (group->Desk()->isWaitOpend()) {
        group->Desk()->onClick();
      }
    }
    for (int frame = 0; frame < 60 * HeadlessFloor::kFramesPerSecond; ++frame) {
      session->Frame();
    }
    const engine::CameraComponent* camera = engine::World::MainCamera();
    if (camera == nullptr) {
      return;
    }
    ui->SetWorldView(camera);
    engine::WorldDrawPass pass;
    pass.Draw(session->Runtime(), camera->Camera(), floor);
    engine::EmitDrawList(*ui, hud);
    ready = true;
  }
  ~BusiestFloorFrame() {
    ui.reset();
    session.reset();
    world.reset();
    engine::SetLogLevel(spdlog::level::info);
  }

  static constexpr int kBusiestStage = 21;
  ScratchFolder scratch;
  std::unique_ptr<HeadlessFloor> session;
  std::optional<engine::World> world;
  std::unique_ptr<engine::UiSystem> ui;
  engine::DrawList floor;
  engine::DrawList hud;
  bool ready = false;
};

void FrameOfTheBusiestFloor(benchmark::State& state, bool drawings) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const BusiestFloorFrame frame;
  if (!frame.ready) {
    state.SkipWithError("the busiest floor never came up");
    return;
  }
  engine::SdlRendererOptions options;
  options.size = {720, 1280};
  options.artFolder = drawings ? kArtFolder.string() : std::string();
  engine::RenderStatus status = engine::RenderStatus::Ok();
  auto renderer = engine::SdlRenderer::Create(options, status);
  if (!renderer) {
    state.SkipWithError(status.error().c_str());
    return;
  }
  for (auto _ : state) {
    renderer->BeginFrame(engine::Color::Black());
    renderer->Submit(frame.floor);
    renderer->Submit(frame.hud);
    renderer->EndFrame();
  }
  state.counters["commands"] = static_cast<double>(frame.floor.Size() + frame.hud.Size());
}
void BM_FrameOfTheBusiestFloorDrawn(benchmark::State& state) {
  FrameOfTheBusiestFloor(state, true);
}
void BM_FrameOfTheBusiestFloorAsPlaceholders(benchmark::State& state) {
  FrameOfTheBusiestFloor(state, false);
}
BENCHMARK(BM_FrameOfTheBusiestFloorDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOfTheBusiestFloorAsPlaceholders)->Unit(benchmark::kMillisecond);

// From opening the window to its first frame with art: the renderer opened with the drawings and
// the busiest floor with its HUD drawn once. Cold: no packed atlas in the data folder yet; warm:
// the one the run before left there. Wall time, since the drawings are rasterised on threads;
// run it pinned to one core (taskset -c N) for the figure that matters.
void FirstFrameWithArt(benchmark::State& state, bool warm) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const BusiestFloorFrame frame;
  if (!frame.ready) {
    state.SkipWithError("the busiest floor never came up");
    return;
  }
  ScratchFolder cache;
  engine::SdlRendererOptions options;
  options.size = {720, 1280};
  options.artFolder = kArtFolder.string();
  options.artCacheFolder = cache.Path().string();
  const auto open = [&options] {
    engine::RenderStatus status = engine::RenderStatus::Ok();
    return engine::SdlRenderer::Create(options, status);
  };
  if (warm) {
    open()->FinishDrawings();  // leaves its atlas behind
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    if (!warm) {
      state.PauseTiming();
      std::error_code ignored;
      for (const auto& entry : std::filesystem::directory_iterator(cache.Path(), ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
      }
      state.ResumeTiming();
    }
    auto renderer = open();
    if (!renderer) {
      state.SkipWithError("no renderer");
      return;
    }
    renderer->BeginFrame(engine::Color::Black());
    renderer->Submit(frame.floor);
    renderer->Submit(frame.hud);
    renderer->EndFrame();
    bytes = renderer->DrawingBytes();
  }
  // What the art holds in memory after that frame (the window's own surface and the rest of the
  // game come on top).
  state.counters["art_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
void BM_FirstFrameWithArtCold(benchmark::State& state) {
  FirstFrameWithArt(state, false);
}
void BM_FirstFrameWithArtWarm(benchmark::State& state) {
  FirstFrameWithArt(state, true);
}
BENCHMARK(BM_FirstFrameWithArtCold)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstFrameWithArtWarm)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
