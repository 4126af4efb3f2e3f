/*
 * Checks the per-level value and price table that is worked out for the machines of one stage.
 * CalculateUpgradeTable takes the machine rows, the stage's top level and the step and event rows
 * of Define, and fills one shared cache that the lookups then read. It must therefore run before
 * any lookup, and each run replaces what the last one left, also when it fails. The first test
 * reads the fixture folder; the others build small tables with the helpers below.
 */
#include "masterdata/derived/stage_machine_extention.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "masterdata/all_tables.h"
#include "masterdata/table_builder.h"
#include "masterdata/tables.h"

namespace Varnholt {
namespace {

using testing::AddRows;
using testing::DefineRow;

// Both increments are in thousandths: 1100 means times 1.1 and 1000 means unchanged. Numbers come
// as text so that they can exceed the range of int, and they must parse, because the result is
// dereferenced directly.
StageMachineData Machine(int stage, int num, const char* value, int valueIncrement,
                         const char* cost, int costIncrement) {
  StageMachineData row;
  row.stage(stage);
  row.machine_num(num);
  row.menu_idx(1);
  row.install_cost(*engine::BigInteger::Parse("777"));
  row.value(*engine::BigInteger::Parse(value));
  row.value_increment(valueIncrement);
  row.upgrade_cost(*engine::BigInteger::Parse(cost));
  row.cost_increment(costIncrement);
  return row;
}

StageSetData Stage(int stage, int maxLevel) {
  StageSetData row;
  row.stage(stage);
  row.machine_max_lv(maxLevel);
  return row;
}

struct StageFixture {
  std::vector<int> steps;  // values of the machine_value_doubleup rows, in stored order
  std::vector<StageSetData> stages;
  std::vector<StageMachineData> machines;
  // The defaults are 1000, a factor of 1. They matter for machine 1 in event play.
  int eventA = 1000;
  int eventB = 1000;
  int eventC = 1000;
};

std::unique_ptr<Tables> Build(const StageFixture& f) {
  auto tables = std::make_unique<Tables>();
  // The three event keys are needed even when the calculation is not for event play; one of the
  // tests below removes one and expects an error.
  std::vector<DefineData> defines = {
      DefineRow("crew_order_time", 2),
      DefineRow("event_machine1_cost_increment_lv1", f.eventA),
      DefineRow("event_machine1_cost_increment_lv10", f.eventB),
      DefineRow("event_machine1_cost_increment_lv25", f.eventC),
  };
  for (std::size_t i = 0; i < f.steps.size(); ++i) {
    // Keys are numbered from 1 in the order of the vector, so {50, 10, 25} stores 50 under
    // machine_value_doubleup_1. That order is what the step scan sees.
    defines.push_back(DefineRow("machine_value_doubleup_" + std::to_string(i + 1), f.steps[i]));
    // A family whose key only contains the text, placed between the steps.
    defines.push_back(DefineRow("machine_slot_add_" + std::to_string(i + 1), 1));
  }
  AddRows<Define>(*tables, defines);
  AddRows<StageSet>(*tables, f.stages);
  AddRows<StageMachine>(*tables, f.machines);
  // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(tables->BuildLookups().empty());
  return tables;
}

// An empty table is enough here because the entry comes from the cache, so the answer belongs to
// whichever calculation ran last. A missing entry becomes "none", which makes a failed comparison
// readable.
std::string Value(int machine, int level) {
  const auto* entry = StageMachineExtention::GetUpgradeData({}, machine, level);
  return entry ? entry->ObjectValue.ToString() : "none";
}
std::string Price(int machine, int level) {
  const auto* entry = StageMachineExtention::GetUpgradeData({}, machine, level);
  return entry ? entry->UpgradePrice.ToString() : "none";
}

TEST(MachineUpgradeTable, WorkedExampleFromTheFixtureTables) {
  const TablesLoadResult loaded =
      Tables::LoadFromFolder(std::filesystem::path(WHISKER_TEST_DATA_DIR) / "tables");
  ASSERT_TRUE(loaded);
  const StageMachine& table = *loaded.tables->GetTable<StageMachine>();
  ASSERT_EQ(StageMachineExtention::CalculateUpgradeTable(table, *loaded.tables, 1, false),
            std::nullopt);

  // Levels 5 and 10 are steps and double the value before the division truncates: 133 x 2 x 1.1 =
  // 292.6 gives 292, and 426 x 2 x 1.1 = 937.2 gives 937, where doubling the truncated 468 would
  // give 936. Prices grow by 1.2 and are not doubled: 72 x 1.2 = 86.4 gives 86. The top level
  // names itself as its next level.
  const int values[] = {100, 110, 121, 133, 292, 321, 353, 388, 426, 937};
  const int prices[] = {50, 60, 72, 86, 103, 123, 147, 176, 211, 253};
  const int nextLevels[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 10};
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE(level);
    const StageMachineAlreadyData* entry = StageMachineExtention::GetUpgradeData(table, 1, level);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->level, level);
    EXPECT_EQ(entry->nextlevel, nextLevels[level - 1]);
    EXPECT_EQ(entry->ObjectValue, engine::BigInteger(values[level - 1]));
    EXPECT_EQ(entry->UpgradePrice, engine::BigInteger(prices[level - 1]));
  }
  EXPECT_EQ(StageMachineExtention::GetUpgradeData(table, 1, 11), nullptr);
  EXPECT_EQ(StageMachineExtention::GetUpgradeData(table, 1, 0), nullptr);
  EXPECT_EQ(StageMachineExtention::GetUpgradeData(table, 3, 1), nullptr);
  EXPECT_EQ(StageMachineExtention::MaxLevel, 10);

  struct LimitCase {
    int level;
    int pre;
    int limit;
    int step;
  };
  // A step counts as reached at its own level: level 4 still lies between 0 and 5, level 5 already
  // between 5 and 10. From the last step on, pre stays at 10 and limit is 1, so limit is then not
  // a level above pre. GetStep is the number of steps reached.
  const LimitCase limits[] = {{1, 0, 5, 0},  {3, 0, 5, 0},  {4, 0, 5, 0},   {5, 5, 10, 1},
                              {7, 5, 10, 1}, {9, 5, 10, 1}, {10, 10, 1, 2}, {12, 10, 1, 2}};
  for (const auto& c : limits) {
    SCOPED_TRACE(c.level);
    // Both start at -1, a value no case expects, so an output that is left unwritten shows up.
    int pre = -1;
    int limit = -1;
    StageMachineExtention::GetLimitLevel(table, c.level, pre, limit);
    EXPECT_EQ(pre, c.pre);
    EXPECT_EQ(limit, c.limit);
    EXPECT_EQ(StageMachineExtention::GetStep(table, c.level), c.step);
  }
  EXPECT_EQ(StageMachineExtention::GetTotalStepLevel(table), 2);

  EXPECT_EQ(StageMachineExtention::GetInstallPrice(table, 1, 2), engine::BigInteger(250));
  EXPECT_EQ(StageMachineExtention::GetInstallPrice(table, 1, 9), std::nullopt);
}

TEST(MachineUpgradeTable, EveryLevelGainsAtLeastOneExceptTheTopEntry) {
  auto tables = Build({{3, 4}, {Stage(1, 4)}, {Machine(1, 1, "5", 1100, "3", 1100)}});
  const auto& table = *tables->GetTable<StageMachine>();
  ASSERT_EQ(StageMachineExtention::CalculateUpgradeTable(table, *tables, 1, false), std::nullopt);

  struct Case {
    int level;
    const char* value;
    const char* price;
  };
  // 5 x 1.1 truncates to 5 and is raised to 6; the top entry's price 5 x 1.1 stays 5.
  const Case cases[] = {{1, "5", "3"}, {2, "6", "4"}, {3, "13", "5"}, {4, "28", "5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(Value(1, c.level), c.value);
    EXPECT_EQ(Price(1, c.level), c.price);
  }
}

TEST(MachineUpgradeTable, TopLevelAboveTheLastStepIsFiledUnderThatStep) {
  auto tables = Build({{10, 25, 50}, {Stage(1, 60)}, {Machine(1, 1, "100", 1100, "50", 1200)}});
  const auto& table = *tables->GetTable<StageMachine>();
  ASSERT_EQ(StageMachineExtention::CalculateUpgradeTable(table, *tables, 1, false), std::nullopt);

  for (int level = 1; level <= 49; ++level) {
    SCOPED_TRACE(level);
    const auto* entry = StageMachineExtention::GetUpgradeData(table, 1, level);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->level, level);
    EXPECT_EQ(entry->nextlevel, level + 1);
  }
  // The top entry is found under the last step, 50, although its level field says 60. A caller has
  // to read the level from the entry and not assume it equals the level asked for.
  const auto* top = StageMachineExtention::GetUpgradeData(table, 1, 50);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->level, 60);
  EXPECT_EQ(top->nextlevel, 60);
  for (int level = 51; level <= 60; ++level) {
    EXPECT_EQ(StageMachineExtention::GetUpgradeData(table, 1, level), nullptr) << level;
  }
}

TEST(MachineUpgradeTable, WithoutStepsLevelOneItselfCarriesTheTopLevel) {
  struct Case {
    const char* name;
    std::vector<int> steps;
  };
  // Steps 12 and 20 lie above the top level 10, so none is kept and the result is the same as with
  // no step rows.
  const Case cases[] = {{"no step rows", {}}, {"every step above the top level", {12, 20}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto tables = Build({c.steps, {Stage(1, 10)}, {Machine(1, 1, "100", 1100, "50", 1200)}});
    const auto& table = *tables->GetTable<StageMachine>();
    ASSERT_EQ(StageMachineExtention::CalculateUpgradeTable(table, *tables, 1, false), std::nullopt);
    EXPECT_EQ(StageMachineExtention::GetTotalStepLevel(table), 0);
    // Levels 1 and 2 both give the top entry. It is one increment above the row and not doubled:
    // 100 x 1.1 = 110 and 50 x 1.2 = 60.
    for (int level : {1, 2}) {
      SCOPED_TRACE(level);
      const auto* entry = StageMachineExtention::GetUpgradeData(table, 1, level);
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->level, 10);
      EXPECT_EQ(entry->nextlevel, 10);
      EXPECT_EQ(entry->ObjectValue, engine::BigInteger(110));
      EXPECT_EQ(entry->UpgradePrice, engine::BigInteger(60));
    }
    EXPECT_EQ(StageMachineExtention::GetUpgradeData(table, 1, 3), nullptr);
    int pre = -1;
    int limit = -1;
    StageMachineExtention::GetLimitLevel(table, 5, pre, limit);
    // With no steps at all the lower bound is 0 and limit is again 1.
    EXPECT_EQ(pre, 0);
    EXPECT_EQ(limit, 1);
  }
}

TEST(MachineUpgradeTable, StepScanStopsAtTheFirstValueAboveTheTopLevel) {
  struct Case {
    std::vector<int> stored;
    int maxLevel;
    std::vector<int> expected;
  };
  // With top level 30, {10, 25, 50} stops at 50 and keeps 10 and 25, while {50, 10, 25} stops at
  // once and keeps nothing, though two of its values would fit. A value equal to the top level is
  // kept. The kept steps come out in ascending order even when stored as {25, 10, 50}.
  const Case cases[] = {
      {{10, 25, 50}, 30, {10, 25}},     {{50, 10, 25}, 30, {}}, {{10, 25, 50}, 50, {10, 25, 50}},
      {{25, 10, 50}, 50, {10, 25, 50}}, {{10, 25, 50}, 9, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.stored) + " top " + std::to_string(c.maxLevel));
    auto tables =
        Build({c.stored, {Stage(1, c.maxLevel)}, {Machine(1, 1, "100", 1100, "50", 1200)}});
    ASSERT_EQ(StageMachineExtention::CalculateUpgradeTable(*tables->GetTable<StageMachine>(),
                                                           *tables, 1, false),
              std::nullopt);
    EXPECT_EQ(StageMachineExtention::StepLevels(), c.expected);
  }
}

// Prices chosen large enough that the at-least-1 rule never applies, so each level's price is
// the previous one times the run's increment.
TEST(MachineUpgradeTable, EventPlayGivesMachineOneTheEventPriceIncrements) {
  StageFixture f{{10, 25, 50, 75},
                 {Stage(1, 75)},
                 {Machine(1, 1, "100", 1000, "1000000000000", 1100),
                  Machine(1, 2, "100", 1000, "1000000000000", 1100)},
                 2000,
                 3000,
                 1500};
  auto tables = Build(f);
  const auto& table = *tables->GetTable<StageMachine>();

  struct Case {
    bool eventPlay;
    int machine;
    int firstLevel;
    int lastLevel;
    int increment;
  };
  // In event play machine 1 takes its factor from the level being priced: level 9 still uses 2000,
  // level 10 uses 3000, level 25 uses 1500, and from level 50 the row's own 1100 applies again.
  // Machine 2, and machine 1 outside event play, keep 1100 throughout. The ranges end at 74
  // because 75 is the top entry, and start at 2 because each level is compared with the one below.
  const Case cases[] = {
      {true, 1, 2, 9, 2000},   {true, 1, 10, 24, 3000}, {true, 1, 25, 49, 1500},
      {true, 1, 50, 74, 1100}, {true, 2, 2, 74, 1100},  {false, 1, 2, 74, 1100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "event " << c.eventPlay << " machine " << c.machine
                                      << " levels " << c.firstLevel << ".." << c.lastLevel);
    // Event play is an input of the calculation and not of the lookup, so the cache has to be
    // filled again for each case.
    ASSERT_EQ(StageMachineExtention::CalculateUpgradeTable(table, *tables, 1, c.eventPlay),
              std::nullopt);
    for (int level = c.firstLevel; level <= c.lastLevel; ++level) {
      const auto* below = StageMachineExtention::GetUpgradeData(table, c.machine, level - 1);
      const auto* entry = StageMachineExtention::GetUpgradeData(table, c.machine, level);
      ASSERT_NE(below, nullptr);
      ASSERT_NE(entry, nullptr);
      // Multiply first, then divide: 1500 / 1000 on its own would truncate to 1. The prices
      // outgrow 64 bits by level 24 (10^12 x 2^8 x 3^15 is about 3.7 x 10^21), hence BigInteger.
      EXPECT_EQ(entry->UpgradePrice,
                below->UpgradePrice * engine::BigInteger(c.increment) / engine::BigInteger(1000))
          << "level " << level;
    }
  }
}

TEST(MachineUpgradeTable, DataErrorsFailAndLeaveNoStaleCache) {
  auto good =
      Build({{5, 10},
             {Stage(1, 10), Stage(2, 10)},
             {Machine(1, 1, "100", 1100, "50", 1200), Machine(2, 3, "9", 1100, "9", 1100)}});
  const auto& table = *good->GetTable<StageMachine>();

  struct Case {
    const char* name;
    int stage;
    bool dropDefineKey;
    const char* reasonPart;
  };
  const Case cases[] = {
      {"stage without a StageSet row", 7, false, "no StageSet row for stage 7"},
      {"event increment key missing", 1, true, "event_machine1_cost_increment_lv10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Fills the cache with good entries before each case, so that the null lookup after the
    // failure proves they were dropped.
    ASSERT_EQ(StageMachineExtention::CalculateUpgradeTable(table, *good, 1, false), std::nullopt);
    ASSERT_NE(StageMachineExtention::GetUpgradeData(table, 1, 1), nullptr);

    Tables broken;
    // A copy, so removing a key leaves the good tables whole for the next case.
    std::vector<DefineData> defines = good->GetTable<Define>()->DataList();
    if (c.dropDefineKey) {
      std::erase_if(defines, [](const DefineData& row) {
        return row.idx() == "event_machine1_cost_increment_lv10";
      });
    }
    AddRows<Define>(broken, defines);
    AddRows<StageSet>(broken, good->GetTable<StageSet>()->DataList());
    // The reduced tables still build their lookups without complaint; the error comes from the
    // calculation.
    ASSERT_TRUE(broken.BuildLookups().empty());

    const auto error = StageMachineExtention::CalculateUpgradeTable(table, broken, c.stage, false);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(c.reasonPart), std::string::npos) << *error;
    // A failure empties the whole cache: the entries, the steps and MaxLevel are all back to
    // nothing.
    EXPECT_EQ(StageMachineExtention::GetUpgradeData(table, 1, 1), nullptr);
    EXPECT_EQ(StageMachineExtention::GetTotalStepLevel(table), 0);
    EXPECT_EQ(StageMachineExtention::MaxLevel, 0);
  }
}

TEST(MachineUpgradeTable, RecalculatingForAnotherStageReplacesTheWholeCache) {
  auto tables = Build({{5, 10},
                       {Stage(1, 10), Stage(2, 5)},
                       {Machine(1, 1, "100", 1100, "50", 1200), Machine(1, 2, "7", 1100, "7", 1100),
                        Machine(2, 1, "1000", 1100, "500", 1100)}});
  const auto& table = *tables->GetTable<StageMachine>();
  ASSERT_EQ(StageMachineExtention::CalculateUpgradeTable(table, *tables, 1, false), std::nullopt);
  EXPECT_NE(StageMachineExtention::GetUpgradeData(table, 2, 1), nullptr);

  ASSERT_EQ(StageMachineExtention::CalculateUpgradeTable(table, *tables, 2, false), std::nullopt);
  EXPECT_EQ(StageMachineExtention::MaxLevel, 5);
  // Machine 2 has a row in stage 1 but none in stage 2, so its old entries must be gone. Machine 1
  // exists in both and now starts from the stage 2 value.
  EXPECT_EQ(StageMachineExtention::GetUpgradeData(table, 2, 1), nullptr);
  EXPECT_EQ(Value(1, 1), "1000");
  // The step at 10 was kept for stage 1 but lies above the top level 5 of stage 2.
  EXPECT_EQ(StageMachineExtention::StepLevels(), (std::vector<int>{5}));
}

}  // namespace
}  // namespace Varnholt
