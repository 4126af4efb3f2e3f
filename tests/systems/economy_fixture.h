#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "core/time/time_system.h"
#include "engine/random/random.h"
#include "engine/time/date_time.h"
#include "masterdata/define.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/user_data_system.h"
#include "systems/ability_system.h"
#include "systems/ad_supply_system.h"
#include "systems/boost_system.h"
#include "systems/buff_system.h"
#include "systems/game_notification_system.h"
#include "systems/helper_system.h"
#include "systems/main_food_system.h"

namespace economy_testing {

// A booted game (shipped content, fake clock, local services) with short cuts to the economy
// systems and the player data, and a restart that keeps the data folder.
class EconomyTest : public ::testing::Test {
 public:
  void SetUp() override {
    // Every test draws from the same start, whichever tests ran before it in the process.
    engine::SeedRandom(kSeed);
    ASSERT_TRUE(boot.Boot());
    PrimeTicks();
  }
  static constexpr std::uint64_t kSeed = 1;

  GameRoot& Root() { return boot.Root(); }
  UserDataSystem& User() { return Root().UserData(); }
  IUserDataMode& Mode() { return *User().CurMode; }
  BuffSystem& Buffs() { return Root().BuffSystem(); }
  BoostSystem& Boost() { return Root().BoostSystem(); }
  AbilitySystem& Abilities() { return Root().AbilitySystem(); }
  AdSupplySystem& AdSupply() { return Root().AdSupplySystem(); }
  HelperSystem& Helpers() { return Root().HelperSystem(); }
  MainFoodSystem& MainFood() { return Root().MainFoodSystem(); }
  GameNotificationSystem& Badges() { return Root().GameNotification(); }
  Varnholt::Tables& Tables() { return *Varnholt::Tables::Instance(); }

  engine::DateTime Now() const { return TimeSystem::GetCurTime(); }

  // Lets game time pass without frames (the systems see it at their next tick).
  void Advance(std::int64_t seconds) { boot.clock.AdvanceSeconds(seconds); }
  // Sets the game clock back (the running clock, as a wrong network time at start would).
  void SetBack(std::int64_t seconds) {
    boot.clock.SetMonotonicNanos(boot.clock.MonotonicNanos() - seconds * engine::kNanosPerSecond);
  }
  // One second of play: the clock moves on and a one-second frame runs the root's tick.
  void Tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      Advance(1);
      boot.Frame(1.0f);
    }
  }
  // After a boot the root's second counter is below one second; one frame without clock time
  // fills it, so every following Tick runs exactly one tick.
  void PrimeTicks() { boot.Frame(1.0f); }

  // Saves, closes the game, lets `offlineSeconds` pass (negative: the clock comes back earlier)
  // and boots again from the same data folder.
  void Restart(std::int64_t offlineSeconds) {
    // Going to the background stamps the last login and saves at once.
    Root().OnApplicationPause(true);
    GameRoot::Destroy();
    boot.runtime.Tick(0.0f);
    boot.clock.SetUtcTicks(boot.clock.NowUtcTicks() +
                           offlineSeconds * engine::DateTime::kTicksPerSecond);
    // The time since start counts from here again, as in a new process.
    TimeSystem::SetClock(&boot.clock);
    ASSERT_TRUE(boot.Boot());
    PrimeTicks();
  }

  // A Define value as the remote configuration would leave it.
  void SetDefine(const char* key, int value) {
    ASSERT_TRUE(Tables().GetTable<Varnholt::Define>()->Overwrite(key, value));
  }

  // A row of the loaded master data to change for one test (each boot loads the tables anew).
  template <class TTable, class... Key>
  typename TTable::DataType& Row(Key... key) {
    const auto* row = Tables().GetTable<TTable>()->GetData(key...);
    EXPECT_NE(row, nullptr);
    return const_cast<typename TTable::DataType&>(*row);
  }

  // The current stage's machine lines, each with `copies` copies at `level`, and the derived
  // upgrade table of the stage.
  void OpenMachines(int copies, int level) {
    StageData& stage = Mode().GetStageData();
    stage.SlotState.Clear();
    const auto* machines = Tables().GetTable<Varnholt::StageMachine>();
    for (const auto& row : machines->DataList()) {
      if (row.stage() == stage.StageIdx) {
        auto slot = std::make_shared<SlotData>(row.machine_num(), copies, level,
                                               static_cast<float>(row.manufacture_time()), 1);
        slot->Create();
        stage.SlotState.Add(row.machine_num(), slot);
      }
    }
    ASSERT_FALSE(Varnholt::StageMachineExtention::CalculateUpgradeTable(*machines, Tables(),
                                                                        stage.StageIdx, false));
  }

  // Owns one costume and puts it on; returns its owned id.
  int Wear(int costumeRow, int grade, int level) {
    auto costume = std::make_shared<CostumeData>(0, costumeRow, grade, level);
    User().AddCostume(costume);
    User().EquipCostume(costume->Idx);
    return costume->Idx;
  }

  // Owns an ability at a level (the records the ability screen makes).
  void OwnAbility(AbilitySystem::AbilityType type, int level) {
    auto record = std::make_shared<AbilityData>();
    record->Idx = static_cast<int>(type);
    record->Level = level;
    record->Create();
    User().AbilityData.Add(record);
  }

  game_root_testing::RootBoot boot;
};

}  // namespace economy_testing
