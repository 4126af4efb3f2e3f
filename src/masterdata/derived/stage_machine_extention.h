#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/big_integer.h"
#include "masterdata/stage_tables.h"

namespace Varnholt {

class Tables;

// One machine level of the current stage.
struct StageMachineAlreadyData {
  int level = 0;
  // level + 1; on the entry of the top level it equals level.
  int nextlevel = 0;
  engine::BigInteger ObjectValue;   // sale value of one portion at this level
  engine::BigInteger UpgradePrice;  // price of the level-up from this level

  StageMachineAlreadyData Clone() const { return *this; }
};

// Every level of every machine of the current stage, expanded once from the level-1 numbers,
// the growth rates and the step levels (the "machine_value_doubleup" family, at which a
// machine's value doubles). Income, prices, widgets and offline earnings read levels from here.
// Process-wide: it holds the stage of the last calculation.
class StageMachineExtention {
 public:
  // Rebuilds the cache, MaxLevel and the step levels for stage_idx. eventPlay is whether the
  // game runs event play at calculation time (machine 1 then uses the event price increments).
  // Empty on success; otherwise the data error, and the cache is left empty.
  static std::optional<std::string> CalculateUpgradeTable(const StageMachine& table,
                                                          const Tables& tables, int stage_idx,
                                                          bool eventPlay);

  // The cached entry, or null when the machine or the level is not cached. Never allocates.
  static const StageMachineAlreadyData* GetUpgradeData(const StageMachine& table, int machineIdx,
                                                       int level);

  // install_cost of the machine's row in the table (not the cache); empty without the row.
  static std::optional<engine::BigInteger> GetInstallPrice(const StageMachine& table, int stage_idx,
                                                           int machineIdx);

  // The step levels around curLv: preLimitValue the highest at or below it (0 if none),
  // limitValue the first above it (1 if none).
  static void GetLimitLevel(const StageMachine& table, int curLv, int& preLimitValue,
                            int& limitValue);
  // How many step levels have been reached at level.
  static int GetStep(const StageMachine& table, int level);
  static int GetTotalStepLevel(const StageMachine& table);

  static const std::vector<int>& StepLevels() { return stepLevels; }

  // The top machine level of the stage last calculated.
  static inline int MaxLevel = 0;

 private:
  using LevelMap = std::unordered_map<int, StageMachineAlreadyData>;

  static void SetStepLevels(const Tables& tables);

  static inline std::vector<int> stepLevels;
  static inline std::unordered_map<int, LevelMap> cachedStageMachineDatas;
};

}  // namespace Varnholt
