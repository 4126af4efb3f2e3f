// The running game without a restaurant floor: one frame of the booted root (player data,
// shop, services, the one-second tick once a second), and the offline-earnings rule over a
// late stage with every machine line open, the sum the return-to-game popup pays.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_boot.h"
#include "boot_until_loaded.h"
#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "engine/core/runtime.h"
#include "engine/device/data_folder.h"
#include "engine/log/log.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/stage_data.h"
#include "scratch_folder.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A booted root on the shipped content, in a scratch data folder.
struct BootedGame {
  BootedGame() : folder(scratch.Path()), boot(runtime, folder, kAssets, /*manualAds=*/true) {
    engine::SetLogLevel(spdlog::level::err);
    boot.Start();
    BootUntilLoaded(boot, runtime);
  }
  ~BootedGame() {
    GameRoot::Destroy();
    runtime.Tick(0.0f);
  }
  void Frame() {
    boot.FrameStart();
    runtime.Tick(kFrame);
  }

  static inline const std::filesystem::path kAssets =
      std::filesystem::path(WHISKER_SOURCE_DIR) / "assets";
  ScratchFolder scratch;
  engine::DataFolder folder;
  engine::Runtime runtime;
  app::GameBoot boot;
};

// One boot for the whole program: the benchmark library calls each benchmark more than once,
// and the root starts once per run.
BootedGame& Game() {
  static BootedGame game;
  return game;
}

void BM_RootFrame(benchmark::State& state) {
  BootedGame& game = Game();
  if (!GameRoot::LoadComplete()) {
    const auto& error = GameRoot::StartError();
    state.SkipWithError(error ? error->c_str() : "the game did not boot in time");
    return;
  }
  for (auto _ : state) {
    game.Frame();
  }
}
BENCHMARK(BM_RootFrame);

void BM_OfflineValueOfALateStage(benchmark::State& state) {
  Game();
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  const auto* machines = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageMachine>();
  constexpr int kStage = 10;
  if (machines == nullptr) {
    state.SkipWithError("the game did not boot");
    return;
  }
  if (auto error = Varnholt::StageMachineExtention::CalculateUpgradeTable(*machines, *tables,
                                                                          kStage, false)) {
    state.SkipWithError(error->c_str());
    return;
  }
  StageData stage;
  stage.StageIdx = kStage;
  for (int machine = 1; machine <= 8; ++machine) {
    stage.SlotState.Add(machine, std::make_shared<SlotData>(machine, 3, 40, 2.5f, 2));
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(ProjectUtility::OfflineValueOf(stage, *machines, 7200, 1.25f));
  }
}
BENCHMARK(BM_OfflineValueOfALateStage);

}  // namespace
