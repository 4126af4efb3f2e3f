#include "masterdata/derived/stage_limits.h"

#include <algorithm>
#include <cstdint>

#include "masterdata/event_tables.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"

namespace Varnholt {

namespace {

// The ability_type column of the stage-upgrade tables.
constexpr int kSlotValue = 101;
constexpr int kAllSlotValue = 102;
constexpr int kAddGuest = 301;
constexpr int kOpenDesk = 302;
constexpr int kAddCar = 303;
constexpr int kOpenGroup = 304;
constexpr int kAddCashier = 401;
constexpr int kAddChef = 402;

// A buff past this is no longer a product of real upgrades; it also keeps the product in range.
constexpr std::int64_t kBuffCeiling = std::int64_t{1} << 40;

// Wide enough that no table, however large its values, overflows them.
struct UpgradeSums {
  long long guests = 0;
  long long subDesks = 0;
  long long cars = 0;
  long long groups = 0;
  long long cashiers = 0;
  long long chefs = 0;
  std::int64_t allBuff = 1;
  bool any = false;  // an upgrade table was there to read
};

std::int64_t MultiplyCapped(std::int64_t a, int b) {
  if (b <= 1) {
    return a;  // a buff that does not grow (or a row that would shrink it) is no higher bound
  }
  return a > kBuffCeiling / b ? kBuffCeiling : a * b;
}

template <class UpgradeTable>
void AddUpgrades(const Tables& tables, int stage, UpgradeSums& sums,
                 std::vector<StageLimits::Machine>& machines) {
  const UpgradeTable* upgrades = tables.GetTable<UpgradeTable>();
  if (upgrades == nullptr) {
    return;
  }
  sums.any = true;
  const auto machineOf = [&machines](int num) -> StageLimits::Machine* {
    const auto it = std::find_if(machines.begin(), machines.end(),
                                 [num](const auto& machine) { return machine.machineNum == num; });
    return it == machines.end() ? nullptr : &*it;
  };
  for (const auto& row : upgrades->DataList()) {
    if (row.stage() != stage) {
      continue;
    }
    const int value = row.ability_value();
    switch (row.ability_type()) {
      case kSlotValue:
        if (StageLimits::Machine* machine = machineOf(row.ability_target())) {
          machine->maxBuff = MultiplyCapped(machine->maxBuff, value);
        }
        break;
      case kAllSlotValue:
        sums.allBuff = MultiplyCapped(sums.allBuff, value);
        break;
      case kAddGuest:
        sums.guests += std::max(0, value);
        break;
      case kOpenDesk:
        ++sums.subDesks;
        break;
      case kAddCar:
        sums.cars += std::max(0, value);
        break;
      case kOpenGroup:
        ++sums.groups;
        break;
      case kAddCashier:
        sums.cashiers += std::max(0, value);
        break;
      case kAddChef:
        sums.chefs += std::max(0, value);
        break;
      default:
        break;
    }
  }
}

int Capped(long long value) {
  return static_cast<int>(std::min<long long>(value, kMaxFloorCount));
}

}  // namespace

const StageLimits::Machine* StageLimits::MachineOf(int machineNum) const {
  const auto it = std::find_if(machines.begin(), machines.end(),
                               [machineNum](const auto& m) { return m.machineNum == machineNum; });
  return it == machines.end() ? nullptr : &*it;
}

std::optional<StageLimits> LimitsOfStage(const Tables& tables, int stage) {
  const auto* stages = tables.GetTable<StageSet>();
  const StageSetData* row = stages == nullptr ? nullptr : stages->GetData(stage);
  if (row == nullptr) {
    return std::nullopt;
  }
  StageLimits limits;
  if (const auto* machines = tables.GetTable<StageMachine>()) {
    for (const auto& machine : machines->DataList()) {
      if (machine.stage() != stage) {
        continue;
      }
      StageLimits::Machine entry;
      entry.machineNum = machine.machine_num();
      entry.maxCopies = row->machine_slot_max() > 0 ? row->machine_slot_max() : StageLimits::kOpen;
      entry.maxLevel = row->machine_max_lv() > 0 ? row->machine_max_lv() : StageLimits::kOpen;
      entry.maxBuff = 1;  // grown by the upgrades below
      entry.manufactureTime = machine.manufacture_time();
      limits.machines.push_back(entry);
    }
  }

  UpgradeSums sums;
  AddUpgrades<StageUpgrade>(tables, stage, sums, limits.machines);
  AddUpgrades<EventStageUpgrade>(tables, stage, sums, limits.machines);
  for (auto& machine : limits.machines) {
    machine.maxBuff = !sums.any ? StageLimits::kOpen
                      : sums.allBuff > kBuffCeiling / machine.maxBuff
                          ? kBuffCeiling
                          : machine.maxBuff * sums.allBuff;
  }

  // Without an upgrade table nothing says how far the upgrades go: only the ceiling holds.
  if (sums.any) {
    const auto& customers = row->customers();
    const auto start = [&customers](std::size_t i) {
      return i < customers.size() ? std::max(0, customers[i]) : 0;
    };
    limits.maxGuests =
        Capped(static_cast<long long>(start(0)) + sums.guests + sums.subDesks * kMaxDeskSeats);
    limits.maxCars = Capped(static_cast<long long>(start(1)) + sums.cars);
    // A mode never played holds the fresh record's one guest and one car, whatever its stage.
    limits.maxGuests = std::max(limits.maxGuests, 1);
    limits.maxCars = std::max(limits.maxCars, 1);
    limits.maxGroups = Capped(static_cast<long long>(start(2)) + sums.groups);
    limits.maxSubDesks = Capped(sums.subDesks);
    // Every stage starts with one cat of each kind it has.
    limits.maxCashiers = Capped(1LL + sums.cashiers);
    limits.maxChefs = Capped(1LL + sums.chefs);
  }

  return limits;
}

}  // namespace Varnholt
