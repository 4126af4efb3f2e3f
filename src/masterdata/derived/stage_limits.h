#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace Varnholt {

class Tables;

// The most one stage's records can hold with every one of its upgrades bought, from
// the StageSet row, the machines and the stage upgrades (main or event, by stage number). A save
// is checked against it; a value no play could reach means the file is damaged.
struct StageLimits {
  // A value the master data leaves open (no upgrade table, a maximum of 0): only the ceiling.
  static constexpr int kOpen = -1;

  struct Machine {
    int machineNum = 0;
    int maxCopies = kOpen;  // machine_slot_max of the stage
    int maxLevel = kOpen;   // machine_max_lv of the stage
    int manufactureTime = 0;
    // The value buff: 1, multiplied by every value upgrade of this machine and of all machines.
    std::int64_t maxBuff = kOpen;
  };

  int maxGuests = kOpen;
  int maxCars = kOpen;
  int maxGroups = kOpen;
  int maxSubDesks = kOpen;
  int maxCashiers = kOpen;
  int maxChefs = kOpen;
  std::vector<Machine> machines;

  const Machine* MachineOf(int machineNum) const;
};

// Seats of the largest desk a layout may have; a sub desk the upgrades open brings that many
// guests at most. The layout check refuses larger desks.
inline constexpr int kMaxDeskSeats = 8;

// Past these no stage of ours could go, whatever the master data says: counts of things on one
// floor, and levels.
inline constexpr int kMaxFloorCount = 1024;
inline constexpr int kMaxRecordLevel = 100'000;
// Production times and walking speeds follow upgrade values a content update may change, so
// they are held to what any stage could use, not to this master data: a day, and a thousand
// cells a second.
inline constexpr float kMaxProductionSeconds = 86'400.0f;
inline constexpr float kMaxWalkSpeed = 1'000.0f;

// Nothing when the stage has no StageSet row.
std::optional<StageLimits> LimitsOfStage(const Tables& tables, int stage);

}  // namespace Varnholt
