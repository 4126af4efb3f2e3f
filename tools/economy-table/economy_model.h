#pragma once

#include <string>
#include <vector>

namespace Varnholt {
class Tables;
}

namespace economy {

// Floor distances the model assumes, in world units (tiles): stage layouts put desks, machines
// and pass counters a few tiles apart.
inline constexpr double kCashierLeg = 4.0;  // desk to pass counter (or to a machine on a Diner)
inline constexpr double kChefLeg = 3.0;     // machine to pass counter
inline constexpr double kGuestPath = 10.0;  // entry plus exit path of a walk-in
inline constexpr double kCarPath = 16.0;    // order lane plus exit of a car
inline constexpr int kGroupSize = 3;        // guests a customer group seats
inline constexpr double kTapSeconds = 1.0;  // one tap per purchase

struct StepRow {
  double minute = 0;           // when the purchase happened
  std::string what;            // what was bought
  double incomePerMinute = 0;  // income right after it
};

struct StageResult {
  int stage = 0;
  int type = 0;
  bool groupDesk = false;  // a stage upgrade opens a customer group's desk
  int machines = 0;
  int topLevel = 0;
  int upgradesBought = 0;
  int upgradesTotal = 0;
  double minutes = 0;      // until every machine is at the top level
  double firstIncome = 0;  // per minute with machine 1 installed
  double lastIncome = 0;   // per minute at the end
  int gems = 0;            // step-level bonus gems earned on the way
  int piggyGems = 0;       // gems dropped into the piggy bank by stage upgrades
  bool cleared = false;
  std::vector<StepRow> steps;  // machine installs and step levels
};

// Runs the model for one stage; eventPlay picks the event stage-upgrade table and increments.
StageResult SimulateStage(const Varnholt::Tables& tables, int stage, bool eventPlay);

void PrintReport(const Varnholt::Tables& tables, bool detail);

}  // namespace economy
