// The one-second tick of the economy systems (boosts, buffs, ad supply, featured dish, helper,
// badges) on a late-game save: a late stage with every machine line open, three top-grade
// costumes worn, both boost tokens and the ad boost running, a helper staying, a dish featured
// and key items held.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/game_boot.h"
#include "boot_until_loaded.h"
#include "core/root/game_root.h"
#include "engine/core/runtime.h"
#include "engine/device/data_folder.h"
#include "engine/log/log.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/user_data_system.h"
#include "scratch_folder.h"
#include "systems/ad_supply_system.h"
#include "systems/boost_system.h"
#include "systems/buff_system.h"
#include "systems/game_notification_system.h"
#include "systems/helper_system.h"
#include "systems/main_food_system.h"

namespace {

constexpr int kLateStage = 10;
constexpr int kMachines = 8;
constexpr int kMachineLevel = 40;

// Members are built in the order declared: the scratch folder gives the data folder its path, and
// the boot takes the data folder and the runtime, so each has to stand above what uses it. The
// constructor then turns the freshly booted state into the late-game one, and returns early with
// ready still false if the boot or the upgrade table fails.
struct LateGame {
  LateGame() : folder(scratch.Path()), boot(runtime, folder, kAssets, /*manualAds=*/true) {
    engine::SetLogLevel(spdlog::level::err);
    boot.Start();
    if (!BootUntilLoaded(boot, runtime)) {
      return;
    }
    GameRoot& root = *GameRoot::Instance();
    UserDataSystem& user = root.UserData();
    const Varnholt::Tables& tables = *Varnholt::Tables::Instance();
    StageData& stage = user.CurMode->GetStageData();
    stage.StageIdx = kLateStage;
    stage.SlotState.Clear();
    for (int machine = 1; machine <= kMachines; ++machine) {
      auto slot = std::make_shared<SlotData>(machine, 3, kMachineLevel, 2.5f, 2);
      slot->Create();
      stage.SlotState.Add(machine, slot);
    }
    // A returned error passes its text to why, which the benchmark gives as its reason for
    // skipping.
    if (auto error = Varnholt::StageMachineExtention::CalculateUpgradeTable(
            *tables.GetTable<Varnholt::StageMachine>(), tables, kLateStage, false)) {
      why = *error;
      return;
    }
    // Nothing below this point turns ready off again, so a step that can fail the set-up belongs
    // above it.
    ready = true;
    for (const int row : {101, 112, 123}) {
      auto costume = std::make_shared<CostumeData>(0, row, 11, 30);
      user.AddCostume(costume);
      user.EquipCostume(costume->Idx);
    }
    // Rows 101 to 112 go in unworn, so 101 and 112 are added a second time beside the worn ones.
    // The third argument runs from 1 to 11 and is back at 1 for the last costume.
    for (int i = 0; i < 12; ++i) {
      user.AddCostume(std::make_shared<CostumeData>(0, 101 + i, 1 + i % 11, 5));
    }
    user.SetReward(2, 1, engine::BigInteger(5), false);
    user.SetReward(2, 2, engine::BigInteger(2), false);
    root.BuffSystem().Create();
    root.BoostSystem().AddTookenEndTime(1);
    root.BoostSystem().AddTookenEndTime(2);
    root.BoostSystem().AddEndTime();
    root.AdSupplySystem().Create();
    root.MainFoodSystem().Create();
    root.MainFoodSystem().SelectMainFood(1);
    root.HelperSystem().Create();
    // The invite list is read only after the helper system's Create. With an empty list no helper
    // is made and the benchmark still runs.
    if (!user.HelperData.InviteList.empty()) {
      root.HelperSystem().CreateHelper(user.HelperData.InviteList.front().Index);
    }
    root.GameNotification().Create();
  }
  // Runs at program exit, as the one instance is a function static. The root goes first, while the
  // runtime, boot and folders still exist, and the runtime then gets a last tick of zero length.
  ~LateGame() {
    GameRoot::Destroy();
    runtime.Tick(0.0f);
  }

  static inline const std::filesystem::path kAssets =
      std::filesystem::path(WHISKER_SOURCE_DIR) / "assets";
  ScratchFolder scratch;
  engine::DataFolder folder;
  engine::Runtime runtime;
  app::GameBoot boot;
  bool ready = false;
  // Starts as the boot failure text because that early return sets nothing itself.
  std::string why = "the game did not boot";
};

// One boot for the whole program: the benchmark library calls each benchmark more than once,
// and the root starts once per run.
LateGame& Game() {
  // Built on the first call, which comes before the timed loop, so the boot is not measured.
  static LateGame game;
  return game;
}

void BM_EconomyOneSecondTick(benchmark::State& state) {
  LateGame& game = Game();
  if (!game.ready) {
    state.SkipWithError(game.why.c_str());
    return;
  }
  GameRoot& root = *GameRoot::Instance();
  state.counters["buffs"] = static_cast<double>(root.BuffSystem().BuffList().Count());
  // Nothing is reset between iterations or calls: each pass ticks the same game state on from
  // where the previous one left it.
  for (auto _ : state) {
    root.BoostSystem().UpdateOneSeconds();
    root.BuffSystem().UpdateOneSeconds();
    root.AdSupplySystem().UpdateOneSeconds();
    root.MainFoodSystem().UpdateOneSeconds();
    root.HelperSystem().UpdateOneSeconds();
    root.GameNotification().UpdateOneSeconds();
  }
}
BENCHMARK(BM_EconomyOneSecondTick);

}  // namespace
