/*
 * Expands the machines of one stage into per-level sale values and upgrade prices, compounding
 * growth rates from level 1. CalculateUpgradeTable must run first: it fills the static cache, the
 * step levels and MaxLevel that the level lookups and step queries rely on. GetInstallPrice is the
 * exception, as it reads the table directly. Each calculation replaces the previous stage's data,
 * so pointers from GetUpgradeData must not be kept across one.
 */
#include "masterdata/derived/stage_machine_extention.h"

#include <algorithm>
#include <string_view>

#include "masterdata/define.h"
#include "masterdata/tables.h"

namespace Varnholt {

namespace {

// Growth rates are thousandths: 1100 grows by a tenth per level.
constexpr int kIncrementScale = 1000;

// In event play machine 1 takes its price growth from these keys for the runs of levels
// that end at the step levels 10, 25 and 50.
constexpr int kEventMachine = 1;
struct EventIncrement {
  int stepLevel;
  std::string_view key;
};
constexpr EventIncrement kEventIncrements[] = {
    {10, "event_machine1_cost_increment_lv1"},
    {25, "event_machine1_cost_increment_lv10"},
    {50, "event_machine1_cost_increment_lv25"},
};

// The multiplication comes first because dividing the rate by the scale would lose its
// thousandths: 20 at 1100 is 22000 / 1000 = 22, while 1100 / 1000 alone would be cut to 1.
engine::BigInteger Grow(const engine::BigInteger& value, int increment) {
  return value * engine::BigInteger(increment) / engine::BigInteger(kIncrementScale);
}

// Every level gains at least 1, so a small number never stalls.
engine::BigInteger GrowAtLeastOne(const engine::BigInteger& value, int increment) {
  engine::BigInteger grown = Grow(value, increment);
  // For 5 at rate 1100 this floor is 6, so the result is at least 6. A rate below 1000 cannot
  // shrink the number either.
  const engine::BigInteger floor = value + engine::BigInteger(1);
  return grown < floor ? floor : grown;
}

}  // namespace

void StageMachineExtention::SetStepLevels(const Tables& tables) {
  stepLevels.clear();
  if (const Define* define = tables.GetTable<Define>()) {
    for (const DefineData& row : define->DataList()) {
      if (row.idx().find(kMachineStepFamily) == std::string::npos)
        continue;
      // MaxLevel must already be set here. The first matching row above it ends the reading, so
      // the family's rows have to stand in ascending order for later steps to be found; a step
      // equal to MaxLevel is kept.
      if (row.value() > MaxLevel)
        break;
      stepLevels.push_back(row.value());
    }
  }
  std::sort(stepLevels.begin(), stepLevels.end());
}

std::optional<std::string> StageMachineExtention::CalculateUpgradeTable(const StageMachine& table,
                                                                        const Tables& tables,
                                                                        int stage_idx,
                                                                        bool eventPlay) {
  cachedStageMachineDatas.clear();
  stepLevels.clear();
  MaxLevel = 0;
  // Every failure goes through here, so an error also resets the step levels and MaxLevel and no
  // half-built stage stays behind.
  auto fail = [](std::string reason) -> std::optional<std::string> {
    cachedStageMachineDatas.clear();
    stepLevels.clear();
    MaxLevel = 0;
    return reason;
  };

  const StageSet* stages = tables.GetTable<StageSet>();
  const StageSetData* stage = stages != nullptr ? stages->GetData(stage_idx) : nullptr;
  if (stage == nullptr)
    return fail("no StageSet row for stage " + std::to_string(stage_idx));
  const Define* define = tables.GetTable<Define>();
  int eventIncrement[std::size(kEventIncrements)] = {};
  // All the event keys are required even when eventPlay is false; one missing row fails the
  // calculation.
  for (std::size_t i = 0; i < std::size(kEventIncrements); ++i) {
    const DefineData* row = define != nullptr ? define->GetData(kEventIncrements[i].key) : nullptr;
    if (row == nullptr) {
      return fail("no Define row \"" + std::string(kEventIncrements[i].key) + "\"");
    }
    eventIncrement[i] = row->value();
  }
  // This has to come before SetStepLevels, which compares the step rows with MaxLevel.
  MaxLevel = stage->machine_max_lv();
  SetStepLevels(tables);

  for (const StageMachineData& machine : table.DataList()) {
    if (machine.stage() != stage_idx)
      continue;
    if (cachedStageMachineDatas.contains(machine.machine_num())) {
      return fail("machine " + std::to_string(machine.machine_num()) + " of stage " +
                  std::to_string(stage_idx) + " appears twice");
    }
    LevelMap levels;
    StageMachineAlreadyData first;
    first.level = 1;
    first.nextlevel = 2;
    first.ObjectValue = machine.value();
    first.UpgradePrice = machine.upgrade_cost();
    levels[1] = first;
    // Without step levels the top entry is made from level 1's own entry, which therefore
    // carries the top level's numbers too.
    StageMachineAlreadyData* current = &levels[1];
    // Declared outside the step loop because current still points at it in the next run and when
    // the top entry is made.
    StageMachineAlreadyData doubled;
    int runStart = 2;
    int costIncrement = machine.cost_increment();

    for (const int step : stepLevels) {
      costIncrement = machine.cost_increment();
      if (eventPlay && machine.machine_num() == kEventMachine) {
        for (std::size_t i = 0; i < std::size(kEventIncrements); ++i) {
          if (kEventIncrements[i].stepLevel == step)
            costIncrement = eventIncrement[i];
        }
      }
      // With steps 10 and 25 the first run stores levels 2 to 9 and the second 10 to 24. The step
      // level itself opens the next run, growing from the doubled value of the level below.
      for (int level = runStart; level < step; ++level) {
        StageMachineAlreadyData next = current->Clone();
        next.level = level;
        next.nextlevel = level + 1;
        next.ObjectValue = GrowAtLeastOne(current->ObjectValue, machine.value_increment());
        next.UpgradePrice = GrowAtLeastOne(current->UpgradePrice, costIncrement);
        // An unordered_map keeps references to its elements valid when it grows, so current may
        // point into levels while more are inserted.
        current = &(levels[level] = std::move(next));
      }
      // The step level's value grows from twice the value below it; the price keeps growing.
      doubled = current->Clone();
      doubled.ObjectValue = doubled.ObjectValue * engine::BigInteger(2);
      current = &doubled;
      runStart = step;
    }

    StageMachineAlreadyData& top = *current;
    top.level = MaxLevel;
    top.nextlevel = MaxLevel;
    // The top entry uses plain Grow, without the minimum gain of 1, and its price takes the
    // increment of the last run.
    top.ObjectValue = Grow(top.ObjectValue, machine.value_increment());
    top.UpgradePrice = Grow(top.UpgradePrice, costIncrement);
    // With steps 10, 25, 50 and MaxLevel 50, runStart is 50 by now, so the top entry is stored
    // under 50.
    levels[runStart] = top;
    cachedStageMachineDatas.emplace(machine.machine_num(), std::move(levels));
  }
  return std::nullopt;
}

const StageMachineAlreadyData* StageMachineExtention::GetUpgradeData(const StageMachine&,
                                                                     int machineIdx, int level) {
  const auto machine = cachedStageMachineDatas.find(machineIdx);
  if (machine == cachedStageMachineDatas.end())
    return nullptr;
  const auto entry = machine->second.find(level);
  return entry == machine->second.end() ? nullptr : &entry->second;
}

std::optional<engine::BigInteger> StageMachineExtention::GetInstallPrice(const StageMachine& table,
                                                                         int stage_idx,
                                                                         int machineIdx) {
  const StageMachineData* row = table.GetData(stage_idx, machineIdx);
  if (row == nullptr)
    return std::nullopt;
  return row->install_cost();
}

void StageMachineExtention::GetLimitLevel(const StageMachine&, int curLv, int& preLimitValue,
                                          int& limitValue) {
  // The walk relies on ascending step levels. With steps 10, 25, 50, level 12 gives 10 and 25, and
  // level 50 gives 50 and the default 1.
  preLimitValue = 0;
  limitValue = 1;
  for (const int step : stepLevels) {
    if (step > curLv) {
      limitValue = step;
      return;
    }
    preLimitValue = step;
  }
}

int StageMachineExtention::GetStep(const StageMachine& table, int level) {
  int preLimit = 0;
  int limit = 0;
  GetLimitLevel(table, level, preLimit, limit);
  if (preLimit == 0)
    return 0;
  // The position of the last step reached, counted from 1, is the number reached: with steps 10,
  // 25, 50, level 30 finds 25 and returns 2.
  const auto it = std::find(stepLevels.begin(), stepLevels.end(), preLimit);
  return static_cast<int>(it - stepLevels.begin()) + 1;
}

int StageMachineExtention::GetTotalStepLevel(const StageMachine&) {
  return static_cast<int>(stepLevels.size());
}

}  // namespace Varnholt
