// Every count, level and float of a save against what the master data lets a stage reach: one
// step past an end is brought back to it, anything further makes the file damaged.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "masterdata/costume_tables.h"
#include "masterdata/define.h"
#include "masterdata/event_tables.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/save/save_codec.h"
#include "playerdata/save/save_fit.h"
#include "playerdata/save/save_state.h"

namespace {

constexpr int kMainStage = 1;
constexpr int kEventStage = 10001;
constexpr int kCashier = 1;
constexpr int kChef = 2;

template <class Row, class TableT>
void AddRows(Varnholt::Tables& tables, std::vector<Row> rows, std::vector<std::string> first,
             std::vector<std::string> second = {}) {
  auto table = std::make_unique<TableT>();
  table->DataList(std::move(rows));
  table->FirstKey(first);
  if (!second.empty()) {
    table->SecondKey(second);
  }
  tables.AddTable(typeid(TableT), std::move(table));
}

template <class Row>
Row Upgrade(int stage, int order, int type, int target, int value) {
  Row row;
  row._stage = stage;
  row._order = order;
  row._ability_type = type;
  row._ability_target = target;
  row._ability_value = value;
  return row;
}

// Main stage 1: 25 levels, 3 copies, starts with 2 guests, 1 car, 1 group; its upgrades add 2
// guests, one sub desk (8 seats at most), a car, a group, a cashier, a chef, make the cashiers
// 1.2 times faster, machine 1 0.8 times quicker and twice as valuable. Guests 12, cars 2,
// groups 2, desks 1, cashiers 2, chefs 2, buff of machine 1 up to 2.
// Event stage 10001: 10 levels, 2 copies, 3 guests; its upgrades add a guest and two cars.
std::unique_ptr<Varnholt::Tables> MakeTables() {
  auto tables = std::make_unique<Varnholt::Tables>();
  std::vector<Varnholt::StageSetData> stages(2);
  stages[0]._stage = kMainStage;
  stages[0]._type = 2;
  stages[0]._machine_max_lv = 25;
  stages[0]._machine_slot_max = 3;
  stages[0]._customers = {2, 1, 1};
  stages[1]._stage = kEventStage;
  stages[1]._type = 2;
  stages[1]._machine_max_lv = 10;
  stages[1]._machine_slot_max = 2;
  stages[1]._customers = {3, 0, 0};
  AddRows<Varnholt::StageSetData, Varnholt::StageSet>(*tables, stages, {"1", "10001"});

  std::vector<Varnholt::StageMachineData> machines(3);
  machines[0]._stage = kMainStage;
  machines[0]._machine_num = 1;
  machines[0]._manufacture_time = 4;
  machines[1]._stage = kMainStage;
  machines[1]._machine_num = 2;
  machines[1]._manufacture_time = 6;
  machines[2]._stage = kEventStage;
  machines[2]._machine_num = 1;
  machines[2]._manufacture_time = 5;
  AddRows<Varnholt::StageMachineData, Varnholt::StageMachine>(*tables, machines,
                                                              {"1", "1", "10001"}, {"1", "2", "1"});

  using Main = Varnholt::StageUpgradeData;
  AddRows<Main, Varnholt::StageUpgrade>(
      *tables,
      {Upgrade<Main>(1, 1, 301, 0, 2), Upgrade<Main>(1, 2, 302, 0, 0),
       Upgrade<Main>(1, 3, 303, 0, 1), Upgrade<Main>(1, 4, 304, 0, 0),
       Upgrade<Main>(1, 5, 401, 0, 1), Upgrade<Main>(1, 6, 402, 0, 1),
       Upgrade<Main>(1, 7, 501, 0, 120), Upgrade<Main>(1, 8, 201, 1, 80),
       Upgrade<Main>(1, 9, 101, 1, 2)},
      {"1", "1", "1", "1", "1", "1", "1", "1", "1"}, {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
  using Event = Varnholt::EventStageUpgradeData;
  AddRows<Event, Varnholt::EventStageUpgrade>(
      *tables,
      {Upgrade<Event>(kEventStage, 1, 301, 0, 1), Upgrade<Event>(kEventStage, 2, 303, 0, 2)},
      {"10001", "10001"}, {"1", "2"});

  std::vector<Varnholt::DefineData> define(1);
  define[0]._idx = "crew_move_speed";
  define[0]._value = 200;
  AddRows<Varnholt::DefineData, Varnholt::Define>(*tables, define, {"crew_move_speed"});
  EXPECT_TRUE(tables->BuildLookups().empty());
  return tables;
}

SaveState::Mode GoodMode(int stage) {
  SaveState::Mode mode;
  mode.stageidx = stage;
  mode.slotdatas = {{1, 1, 3, stage == kMainStage ? 3.2f : 5.0f, stage == kMainStage ? 2 : 1}};
  mode.staffdatas = {{kCashier, 1, 2.0f}, {kChef, 1, 2.0f}};
  mode.guestcount = 2;
  mode.carcount = 0;
  mode.groupcount = 0;
  mode.opendeskcount = 0;
  return mode;
}

SaveState GoodState() {
  SaveState state;
  state.optiondata.language = "en";
  state.main = GoodMode(kMainStage);
  state.eventdata = SaveState::Event{};
  state.eventdata->mode = GoodMode(kEventStage);
  return state;
}

// One field of a mode, its lowest value and the highest the master data gives on each stage.
struct Field {
  const char* name;
  std::function<void(SaveState::Mode&, double)> set;
  std::function<double(const SaveState::Mode&)> get;
  double lo;
  double mainMax;
  double eventMax;
  bool isFloat;
  double ceiling = 0;  // floats: the largest any stage could use
};

template <class T>
T Cast(double value) {
  if constexpr (std::is_same_v<T, float>) {
    return static_cast<float>(value);
  } else {
    return value >= static_cast<double>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(value);
  }
}

#define WB_FIELD(NAME, MEMBER, LO, MAIN, EVENT, FLOAT, CEILING)                                  \
  Field {                                                                                        \
    NAME, [](SaveState::Mode& m, double v) { m.MEMBER = Cast<decltype(m.MEMBER)>(v); },          \
        [](const SaveState::Mode& m) { return static_cast<double>(m.MEMBER); }, LO, MAIN, EVENT, \
        FLOAT, CEILING                                                                           \
  }

const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = {
      WB_FIELD("slotdatas[0].openslot", slotdatas[0].openslot, 0, 3, 2, false, 0),
      WB_FIELD("slotdatas[0].level", slotdatas[0].level, 1, 25, 10, false, 0),
      WB_FIELD("slotdatas[0].buffvalue", slotdatas[0].buffvalue, 1, 2, 1, false, 0),
      WB_FIELD("slotdatas[0].cooltime", slotdatas[0].cooltime, 0, 4, 5, true, 86400),
      WB_FIELD("staffdatas[0].count", staffdatas[0].count, 1, 2, 1, false, 0),
      WB_FIELD("staffdatas[1].count", staffdatas[1].count, 1, 2, 1, false, 0),
      WB_FIELD("staffdatas[0].speed", staffdatas[0].speed, 0, 2.4, 2, true, 1000),
      WB_FIELD("staffdatas[1].speed", staffdatas[1].speed, 0, 2, 2, true, 1000),
      WB_FIELD("guestcount", guestcount, 0, 12, 4, false, 0),
      WB_FIELD("carcount", carcount, 0, 2, 2, false, 0),
      WB_FIELD("groupcount", groupcount, 0, 2, 0, false, 0),
      WB_FIELD("opendeskcount", opendeskcount, 0, 1, 0, false, 0),
  };
  return fields;
}

enum class Verdict { Fits, Clamped, Damaged };

TEST(SaveFitTest, AGoodSaveOfBothModesFitsUnchanged) {
  const auto tables = MakeTables();
  SaveState state = GoodState();
  const SaveState before = state;
  const auto fit = save_codec::FitToTables(state, *tables);
  EXPECT_TRUE(fit.Fits()) << fit.damage;
  EXPECT_TRUE(fit.clamped.empty());
  EXPECT_EQ(state, before);
}

// Every field of both modes at -1, 0, its maximum, one past it, INT32_MAX and NaN.
TEST(SaveFitTest, EachFieldAtTheEdgesOfItsRange) {
  const auto tables = MakeTables();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double int32Max = std::numeric_limits<int>::max();
  for (const bool event : {false, true}) {
    for (const Field& field : Fields()) {
      const double max = event ? field.eventMax : field.mainMax;
      for (const double value : {-1.0, 0.0, max, max + 1, int32Max, nan}) {
        if (std::isnan(value) && !field.isFloat) {
          continue;  // an int field holds no NaN
        }
        // Expected: inside the range fits; one past either end (not below 0) is brought to the
        // end; all else is damage. Floats fit when they are positive numbers below the ceiling.
        Verdict expected = Verdict::Damaged;
        double after = value;
        if (field.isFloat) {
          expected = value > 0 && value <= field.ceiling ? Verdict::Fits : Verdict::Damaged;
          // A production time of 0 is one never set: the machine's own (here its max).
          if (value == 0 && std::string(field.name).find("cooltime") != std::string::npos) {
            expected = Verdict::Clamped;
            after = max;
          }
        } else if (value >= field.lo && value <= max) {
          expected = Verdict::Fits;
        } else if (value == max + 1) {
          expected = Verdict::Clamped;
          after = max;
        } else if (value == field.lo - 1 && value >= 0) {
          expected = Verdict::Clamped;
          after = field.lo;
        }

        SaveState state = GoodState();
        SaveState::Mode& mode = event ? state.eventdata->mode : state.main;
        field.set(mode, value);
        const SaveState before = state;
        const auto fit = save_codec::FitToTables(state, *tables);
        const std::string where = std::string(event ? "eventdata." : "userdata.") + field.name +
                                  " = " + std::to_string(value);
        switch (expected) {
          case Verdict::Fits:
            EXPECT_TRUE(fit.Fits() && fit.clamped.empty()) << where << ": " << fit.damage;
            break;
          case Verdict::Clamped: {
            ASSERT_TRUE(fit.Fits()) << where << ": " << fit.damage;
            ASSERT_EQ(fit.clamped.size(), 1u) << where;
            EXPECT_NE(fit.clamped[0].find(field.name), std::string::npos) << fit.clamped[0];
            const SaveState::Mode& fitted = event ? state.eventdata->mode : state.main;
            EXPECT_NEAR(field.get(fitted), after, 1e-5) << where;
            break;
          }
          case Verdict::Damaged:
            EXPECT_FALSE(fit.Fits()) << where;
            EXPECT_NE(fit.damage.find(field.name), std::string::npos)
                << where << ": " << fit.damage;
            // Compared as bytes: a NaN is never equal to itself.
            EXPECT_EQ(save_codec::Encode(state), save_codec::Encode(before))
                << where << ": a damaged save is left as it was read";
            break;
        }
      }
    }
  }
}

TEST(SaveFitTest, InfiniteFloatsAreDamage) {
  const auto tables = MakeTables();
  for (const float value :
       {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
    SaveState state = GoodState();
    state.eventdata->mode.slotdatas[0].cooltime = value;
    EXPECT_FALSE(save_codec::FitToTables(state, *tables).Fits());
    state = GoodState();
    state.main.staffdatas[1].speed = value;
    EXPECT_FALSE(save_codec::FitToTables(state, *tables).Fits());
  }
}

// A slot of a number that is no machine of the stage is dropped by the load, whatever it holds.
TEST(SaveFitTest, ASlotOfNoMachineIsNotJudged) {
  const auto tables = MakeTables();
  SaveState state = GoodState();
  state.main.slotdatas.push_back({7, -5, -5, std::nanf(""), -5});
  EXPECT_TRUE(save_codec::FitToTables(state, *tables).Fits());
}

// Without upgrade tables nothing says how many guests the upgrades bring: only the ceiling.
TEST(SaveFitTest, WithoutUpgradeTablesOnlyTheCeilingHolds) {
  auto tables = std::make_unique<Varnholt::Tables>();
  std::vector<Varnholt::StageSetData> stages(1);
  stages[0]._stage = kMainStage;
  AddRows<Varnholt::StageSetData, Varnholt::StageSet>(*tables, stages, {"1"});
  ASSERT_TRUE(tables->BuildLookups().empty());
  SaveState state = GoodState();
  state.eventdata.reset();
  state.main.guestcount = 500;
  state.main.slotdatas[0].level = 900;
  EXPECT_TRUE(save_codec::FitToTables(state, *tables).Fits());
  state.main.guestcount = 1'048'576;
  EXPECT_FALSE(save_codec::FitToTables(state, *tables).Fits());
}

TEST(SaveFitTest, NegativeGemsAndItemCountsAreDamage) {
  const auto tables = MakeTables();
  SaveState state = GoodState();
  state.cash = -3;
  EXPECT_FALSE(save_codec::FitToTables(state, *tables).Fits());
  state = GoodState();
  state.itemdatas = {{1, -1}};
  EXPECT_FALSE(save_codec::FitToTables(state, *tables).Fits());
}

}  // namespace

// A costume of a grade or level the curve has never had (an old or edited save) is brought onto
// the curve, however far off it was, and named; the rest of the save is used as it is.
TEST(SaveFitTest, ACostumeOffTheCurveIsBroughtOntoIt) {
  auto tables = MakeTables();
  Varnholt::CostumeUpgradeData curve;
  curve._grade = 11;
  curve._max_level = 65;
  AddRows<Varnholt::CostumeUpgradeData, Varnholt::CostumeUpgrade>(*tables, {curve}, {"11"});
  ASSERT_TRUE(tables->BuildLookups().empty());
  struct Case {
    int grade;
    int level;
    int fittedGrade;
    int fittedLevel;
  };
  for (const Case c : {Case{12, 3, 11, 3}, Case{99, 200, 11, 65}, Case{0, 1, 1, 1},
                       Case{11, 66, 11, 65}, Case{11, -4, 11, 1}, Case{11, 65, 11, 65}}) {
    SCOPED_TRACE(::testing::Message() << c.grade << "/" << c.level);
    SaveState state = GoodState();
    state.costumedatas = {{101, c.grade, c.level, 1}};
    const auto fit = save_codec::FitToTables(state, *tables);
    ASSERT_TRUE(fit.Fits()) << fit.damage;
    EXPECT_EQ(state.costumedatas[0].costumegrade, c.fittedGrade);
    EXPECT_EQ(state.costumedatas[0].costumelevel, c.fittedLevel);
    EXPECT_EQ(fit.clamped.empty(), c.grade == c.fittedGrade && c.level == c.fittedLevel);
  }
}
