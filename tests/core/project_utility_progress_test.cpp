/*
 * Runs ProjectUtility's progress functions on a booted game root with tables small enough to trace
 * by hand. The fixture boots the root, lets its scene load, then puts in its own tables, stage
 * data and floor. Tests set player data, event state or play mode, call a function, and compare
 * its result, the saved data and what FloorEventLog noted. Arrivals on the floor and mode switches
 * finish in later frames, hence the boot.Frame calls between checks. PlayModeSwitch adds a mode
 * that counts its unloads.
 */
#include "core/project_utility_progress.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "core/time/time_system.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/math/big_integer.h"
#include "engine/time/date_time.h"
#include "masterdata/define.h"
#include "masterdata/event_tables.h"
#include "masterdata/general_tables.h"
#include "masterdata/localize.h"
#include "masterdata/shop_tables.h"
#include "masterdata/stage_tables.h"
#include "masterdata/table_builder.h"
#include "masterdata/tables.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/staff_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_mode.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor_event_log.h"
#include "restaurant/flow/in_game_system.h"
#include "systems/event_system.h"

namespace {

using ::testing::ElementsAre;
using Varnholt::testing::AddRows;
using Varnholt::testing::DefineRow;
using Varnholt::testing::TextRow;
using Open = Config::ContentsOpenType;

// Also the stage whose StageSet row allows no machine copies at all.
constexpr int kStage = 3;
constexpr int kOpenEvent = 7;      // open the whole year of the fixed clock
constexpr int kOverEvent = 8;      // ended the year before
constexpr int kEventTheme = 2;     // three missions
constexpr int kEventPackage = 11;  // package_type 3: sold only during the event
// Has another package type than the event package, so it must survive the end of an event run.
constexpr int kShopPackage = 12;

// A condition of -1 is not applied. With both at -1 the feature never opens, rather than being
// open from the start.
Varnholt::ContentsOpenData OpenRow(Open type, int openStage, int upgradeOrder) {
  Varnholt::ContentsOpenData row;
  row.idx(static_cast<int>(type));
  row.open_stage(openStage);
  row.open_upgrade_order(upgradeOrder);
  return row;
}

Varnholt::StageSetData StageRow(int stage, int slotMax) {
  Varnholt::StageSetData row;
  row.stage(stage);
  row.machine_slot_max(slotMax);
  return row;
}

// Dates go in as text, with or without a time of day; MakeTables uses both forms.
Varnholt::EventInfoData EventRow(int idx, std::string start, std::string end) {
  Varnholt::EventInfoData row;
  row.idx(idx);
  row.start_date(std::move(start));
  row.end_date(std::move(end));
  return row;
}

// An order repeats between themes, so a theme's missions have to be counted by theme.
Varnholt::EventMissionData MissionRow(int theme, int order) {
  Varnholt::EventMissionData row;
  row.theme(theme);
  row.order(order);
  return row;
}

Varnholt::EventMapData MapRow(int theme) {
  Varnholt::EventMapData row;
  row.theme(theme);
  return row;
}

Varnholt::ShopPackageData PackageRow(int idx, int type) {
  Varnholt::ShopPackageData row;
  row.idx(idx);
  row.package_type(type);
  return row;
}

// The name is a Localize key, not the shown text: "str_machine_grill" reads "Grill" in the mission
// texts.
Varnholt::StageMachineData MachineRow(int stage, int machine, std::string name) {
  Varnholt::StageMachineData row;
  row.stage(stage);
  row.machine_num(machine);
  row.name(std::move(name));
  return row;
}

// "M/d/yyyy HH:mm:ss", as the event rows write their dates.
std::string UsDateText(engine::DateTime time) {
  const engine::CivilDateTime c = time.ToCivil();
  // The longest text for a four-digit year, such as 12/31/2026 23:59:59, has 19 characters, so 32
  // leaves room; snprintf would cut a longer one off.
  char text[32];
  std::snprintf(text, sizeof text, "%d/%d/%d %02d:%02d:%02d", c.month, c.day, c.year, c.hour,
                c.minute, c.second);
  return text;
}

std::unique_ptr<Varnholt::Tables> MakeTables() {
  auto tables = std::make_unique<Varnholt::Tables>();
  // The rows cover the four ways to combine the two conditions: both, order alone, neither, and
  // stage alone. Open::boost is left out on purpose, so a test can ask for a feature without a
  // row.
  AddRows<Varnholt::ContentsOpen>(*tables,
                                  {OpenRow(Open::ability, 3, 5), OpenRow(Open::costume, -1, 2),
                                   OpenRow(Open::hitmenu, -1, -1), OpenRow(Open::shop, 3, -1)});
  // Main and event levels are mixed, with an unrelated row among them, so they can only be found
  // by key and not by their position.
  AddRows<Varnholt::Define>(
      *tables, {DefineRow("machine_slot_add_1", 10), DefineRow("offline_reward_min_time", 10),
                DefineRow("event_machine_slot_add_1", 5), DefineRow("machine_slot_add_2", 25),
                DefineRow("event_machine_slot_add_2", 15), DefineRow("machine_slot_add_3", 50)});
  AddRows<Varnholt::StageSet>(*tables, {StageRow(1, 3), StageRow(2, 1), StageRow(kStage, 0)});
  // Read once, so that row 9 below starts and ends at the very same moment.
  const engine::DateTime now = TimeSystem::GetCurTime();
  AddRows<Varnholt::EventInfo>(*tables, {EventRow(kOpenEvent, "1/1/2026", "12/31/2026 23:59:59"),
                                         EventRow(kOverEvent, "1/1/2025", "2/1/2025"),
                                         EventRow(9, UsDateText(now), UsDateText(now))});
  // A mission of theme 5 sits between those of theme 2, so counting has to go on past it to reach
  // three.
  AddRows<Varnholt::EventMission>(*tables, {MissionRow(kEventTheme, 1), MissionRow(kEventTheme, 2),
                                            MissionRow(5, 1), MissionRow(kEventTheme, 3)});
  // Three themes whose highest number is 5: the count of rows and the largest theme differ, and
  // the next-theme cases depend on the count.
  AddRows<Varnholt::EventMap>(*tables, {MapRow(1), MapRow(2), MapRow(5)});
  AddRows<Varnholt::ShopPackage>(*tables,
                                 {PackageRow(kEventPackage, 3), PackageRow(kShopPackage, 1)});
  AddRows<Varnholt::StageMachine>(*tables, {MachineRow(1001, 2, "str_machine_grill")});
  AddRows<Varnholt::Localize>(*tables, {TextRow("str_name_mission_type1", "Open the {0}"),
                                        TextRow("str_name_mission_type2", "Cook {1} at the {0}"),
                                        TextRow("str_name_mission_type3", "Serve {0} guests"),
                                        TextRow("str_machine_grill", "Grill")});
  // An EXPECT, because the fatal ASSERT forms cannot be used in a function that returns a value.
  EXPECT_TRUE(tables->BuildLookups().empty());
  return tables;
}

// A booted root playing stage 3 of the main game with the small tables above: machine 1 makes
// in 3 s at a doubled value, machine 2 in 4 s; two cashiers and one chef at normal speed; a
// restaurant floor registered as the running mode.
class ProjectUtilityProgress : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetLogLevel(spdlog::level::off);
    // A fatal failure here skips the test body, but TearDown still runs.
    ASSERT_TRUE(boot.Boot());
    // The boot's entry into play loads its scene in the next frames, replacing what the active
    // scene holds; the floor below goes in after that.
    for (int frame = 0; frame < 10 && boot.runtime.GetScenes().IsLoading(); ++frame) {
      // Stops after ten frames, so a scene that never finishes loading cannot hang the tests.
      boot.Frame();
    }
    tables = MakeTables();
    // ProjectUtility and the event system get a plain pointer; the fixture's unique_ptr stays the
    // owner and must outlive their use of it.
    ProjectUtility::SetMasterData(tables.get());
    Events().SetTables(tables.get());
    // The mission texts are compared word for word, so the language is fixed.
    User().Language = Config::Language::en;

    auto stage = std::make_unique<StageData>();
    // The stage starts with 2 guests and 1 car, and without extra desks or groups. Later totals
    // count from here: adding 3 guests gives 5.
    stage->Init(kStage, 2, 1, 0, 0);
    stage->SlotState.Add(1, std::make_shared<SlotData>(1, 1, 5, 3.0f, 2));
    stage->SlotState.Add(2, std::make_shared<SlotData>(2, 1, 1, 4.0f, 1));
    stage->StaffDatas.Add(1, std::make_shared<StaffData>(1, 2, 1.0f));
    stage->StaffDatas.Add(2, std::make_shared<StaffData>(2, 1, 1.0f));
    User().mainData->SetStageData(std::move(stage));
    // Stage() goes through CurMode, so the data put into mainData above is only reached while the
    // main mode is current.
    ASSERT_EQ(User().CurMode, User().mainData.get());
    ASSERT_EQ(boot.Root().CurGameType, GameType::Main);

    engine::SceneObject& modeObject = boot.runtime.CreateObject("InGameRestaurant");
    restaurant = &modeObject.AddComponent<InGameRestaurant>();
    floor =
        &boot.runtime.CreateObject("Stage_03", &modeObject).AddComponent<InGameRestaurantStage>();
    // The stage is linked by hand, as no floor is loaded here; floor effects reach it through the
    // restaurant.
    restaurant->CurInGameStage = engine::Handle<InGameRestaurantStage>(floor);
    // Registering is what makes GetInGame find this restaurant. Once its object is destroyed, the
    // same call gives null.
    boot.Root().InGameSystem().RegisteInGame(restaurant);
    // The log attaches to a floor, so it can only be made once the floor exists.
    log.emplace(*floor);
    // Cleared last, so that a true value in a test comes from the call under test and not from the
    // setup.
    User().saving = false;
  }
  void TearDown() override {
    // The pointer is static and would otherwise still point at this test's tables when the next
    // test starts.
    ProjectUtility::SetMasterData(nullptr);
    // The tables go before the boot does, and the root's last frame may still show a screen
    // that asks the event system.
    Events().SetTables(nullptr);
    engine::SetLogLevel(spdlog::level::info);
  }

  UserDataSystem& User() { return boot.Root().UserData(); }
  Varnholt::EventSystem& Events() { return boot.Root().EventSystem(); }
  // Follows the current mode: after a change to the event data this is the event's stage, not the
  // main one.
  StageData& Stage() { return User().CurMode->GetStageData(); }
  // Find gives a pointer to the stored shared_ptr, hence the two dereferences. It is not checked
  // for null, so ask only for machines 1 and 2, which SetUp adds.
  SlotData& Slot(int machine) { return **Stage().SlotState.Find(machine); }
  StaffData& Staff(Config::StaffType type) {
    return **Stage().StaffDatas.Find(static_cast<int>(type));
  }
  // Replaces the current mode's purchases instead of adding to them, so each case starts from
  // exactly its own list.
  void Bought(std::vector<int> orders) {
    User().CurMode->UpdatedData().Clear();
    for (const int order : orders) {
      User().CurMode->UpdatedData().Add(order);
    }
  }

  // Declared first and so destroyed last: the tables and the log go while the root still exists.
  game_root_testing::RootBoot boot;
  std::unique_ptr<Varnholt::Tables> tables;
  // Plain pointers into scene objects; they dangle once a test has destroyed the restaurant and
  // ticked a frame.
  InGameRestaurant* restaurant = nullptr;
  InGameRestaurantStage* floor = nullptr;
  std::optional<floor_testing::FloorEventLog> log;
};

// ---------------------------------------------------------------- feature unlocks

struct UnlockCase {
  const char* name;
  Open type;
  int stage;
  // Upgrade orders bought in the current mode; order 5 is the one that ability asks for.
  std::vector<int> bought;
  bool open;
};

TEST_F(ProjectUtilityProgress, FeatureUnlocksByStageAndStageUpgrade) {
  // With both conditions set, the order counts only on the opening stage itself. For ability,
  // stage 2 is closed even with order 5 bought, stage 3 depends on order 5, and stage 4 is open
  // without it.
  const UnlockCase cases[] = {
      // open_stage 3, open_upgrade_order 5
      {"earlier stage", Open::ability, 1, {}, false},
      {"earlier stage, order bought", Open::ability, 2, {5}, false},
      {"own stage, order not bought", Open::ability, 3, {1, 2}, false},
      {"own stage, order bought", Open::ability, 3, {4, 5}, true},
      {"later stage, never bought", Open::ability, 4, {}, true},
      // open_stage -1, open_upgrade_order 2: the order alone
      {"order bought, first stage", Open::costume, 1, {2}, true},
      {"order not bought, late stage", Open::costume, 9, {1, 3}, false},
      // open_stage 3, open_upgrade_order -1: the stage alone
      {"stage only, earlier", Open::shop, 2, {}, false},
      {"stage only, reached", Open::shop, 3, {}, true},
      // both -1: never
      {"no condition at all", Open::hitmenu, 5, {1, 2, 3}, false},
      // no row
      {"no row", Open::boost, 20, {1}, false},
  };
  for (const UnlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the stage number changes; the rest of the stage data stays as SetUp made it.
    Stage().StageIdx = c.stage;
    Bought(c.bought);
    EXPECT_EQ(ProjectUtility::ContentsOpenCheck(c.type), c.open);
  }
}

TEST_F(ProjectUtilityProgress, FeatureUnlockFollowsTheCurrentModesUpgrades) {
  Stage().StageIdx = 3;
  Bought({5});
  User().ChangeDataMode(DataState::Event);
  // The event gets the same stage number, so the bought orders are the only difference that can
  // close the feature.
  User().CurMode->GetStageData().StageIdx = 3;
  User().CurMode->UpdatedData().Clear();
  EXPECT_FALSE(ProjectUtility::ContentsOpenCheck(Open::ability));
  // Back in the main mode its own purchases count again, untouched by the clearing of the event's
  // list.
  User().ChangeDataMode(DataState::Main);
  EXPECT_TRUE(ProjectUtility::ContentsOpenCheck(Open::ability));
}

// ---------------------------------------------------------------- machine copies

struct SlotCountCase {
  GameType play;
  int level;
  int copies;
};

// The copies are 1 plus the number of slot-add levels reached. Main level 25 reaches 10 and 25, so
// 1 + 2 = 3; event level 60 reaches 5 and 15 and also gives 3, where the main game gives 4.
TEST_F(ProjectUtilityProgress, MachineCopiesCountTheSlotAddLevelsOfThePlayMode) {
  // Main rows 10, 25, 50; event rows 5, 15.
  const SlotCountCase cases[] = {
      {GameType::Main, 1, 1},   {GameType::Main, 9, 1},   {GameType::Main, 10, 2},
      {GameType::Main, 25, 3},  {GameType::Main, 49, 3},  {GameType::Main, 60, 4},
      {GameType::Event, 4, 1},  {GameType::Event, 5, 2},  {GameType::Event, 10, 2},
      {GameType::Event, 15, 3}, {GameType::Event, 60, 3},
  };
  for (const SlotCountCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "play " << static_cast<int>(c.play) << " level " << c.level);
    // The play mode picks the set of rows; the level is the only argument.
    boot.Root().CurGameType = c.play;
    EXPECT_EQ(ProjectUtility::GetOpendSlotCount(c.level), c.copies);
  }
}

struct NewSlotCase {
  GameType play;
  int stage;
  int level;
  bool opens;
};

// True only at a level that adds a copy, and only if that copy fits. On stage 1, level 25 brings
// the third of 3 copies, level 50 would bring a fourth, and level 11 brings none. Stage 2 holds
// one copy, so even the second at level 10 is refused.
TEST_F(ProjectUtilityProgress, NewCopyOnlyWithinTheStagesCopyLimit) {
  // Stage 1 holds 3 copies, stage 2 one, stage 3 none; stage 4 has no row.
  const NewSlotCase cases[] = {
      {GameType::Main, 1, 10, true},  {GameType::Main, 1, 25, true},
      {GameType::Main, 1, 50, false}, {GameType::Main, 1, 11, false},
      {GameType::Main, 2, 10, false}, {GameType::Main, kStage, 10, false},
      {GameType::Main, 4, 10, false}, {GameType::Event, 1, 5, true},
      {GameType::Event, 1, 15, true}, {GameType::Event, 1, 10, false},
  };
  for (const NewSlotCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "play " << static_cast<int>(c.play) << " stage " << c.stage
                                      << " level " << c.level);
    boot.Root().CurGameType = c.play;
    EXPECT_EQ(ProjectUtility::IsNewSlotOpen(c.stage, c.level), c.opens);
  }
}

// ---------------------------------------------------------------- stage-upgrade effects on data

struct DataEffectCase {
  const char* name;
  int type;
  // The machine number for types 101 and 201. Number 9 is not on the stage, which makes a row that
  // must change nothing.
  int target;
  // A factor for types 101 and 102, a percentage for 201, 501 and 502.
  int value;
  int buff1;    // value multiplier of machine 1 afterwards (starts at 2)
  int buff2;    // of machine 2 (starts at 1)
  float time1;  // production time of machine 1 (starts at 3 s)
  float cashierSpeed;
  float chefSpeed;
};

TEST_F(ProjectUtilityProgress, StageUpgradeChangesTheSavedStageAndAlwaysAsksForASave) {
  // Type 102 with 3 turns machine 1 from 2 into 2 * 3 = 6 and machine 2 from 1 into 3. Type 501
  // with 120 gives the cashiers 1.0 * 120 / 100 = 1.2, and type 201 with 95 shortens 3 s to 2.85
  // s.
  const DataEffectCase cases[] = {
      {"one machine's value", 101, 1, 2, 4, 1, 3.0f, 1.0f, 1.0f},
      {"value of a missing machine", 101, 9, 2, 2, 1, 3.0f, 1.0f, 1.0f},
      {"every machine's value", 102, 0, 3, 6, 3, 3.0f, 1.0f, 1.0f},
      {"one machine's time", 201, 1, 95, 2, 1, 3.0f * 95.0f / 100.0f, 1.0f, 1.0f},
      {"time of a missing machine", 201, 9, 50, 2, 1, 3.0f, 1.0f, 1.0f},
      {"cashier speed", 501, 0, 120, 2, 1, 3.0f, 1.2f, 1.0f},
      {"chef speed", 502, 0, 150, 2, 1, 3.0f, 1.0f, 1.5f},
      {"unknown type", 999, 1, 2, 2, 1, 3.0f, 1.0f, 1.0f},
  };
  for (const DataEffectCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The effects build on the current values, so they are put back before each case; otherwise
    // the second doubling would start from 4.
    Slot(1).BuffProperty.Set(2);
    Slot(2).BuffProperty.Set(1);
    Slot(1).SetProductionTime(3.0f);
    Staff(Config::StaffType::Cashier).SpeedProperty.Set(1.0f);
    Staff(Config::StaffType::Chef).SpeedProperty.Set(1.0f);
    User().saving = false;

    ProjectUtility::SetAbilityReward(c.type, c.target, c.value);

    // Set through the property and read from the plain field here, so the two must be kept in
    // step.
    EXPECT_EQ(Slot(1).ValueBuff, c.buff1);
    EXPECT_EQ(Slot(2).ValueBuff, c.buff2);
    EXPECT_FLOAT_EQ(Slot(1).ProductionTime, c.time1);
    // No case aims at machine 2's time, so a change here means that the effect hit the wrong
    // machine.
    EXPECT_FLOAT_EQ(Slot(2).ProductionTime, 4.0f);
    EXPECT_FLOAT_EQ(Staff(Config::StaffType::Cashier).StaffSpeed, c.cashierSpeed);
    EXPECT_FLOAT_EQ(Staff(Config::StaffType::Chef).StaffSpeed, c.chefSpeed);
    EXPECT_EQ(Stage().GuestCount, 2);
    // Holds for the missing machine and the unknown type as well: a save is asked for even when
    // nothing changed.
    EXPECT_TRUE(User().saving);
  }
  // The log has run since SetUp, so this covers every case above: these types ask the floor for
  // nobody.
  EXPECT_TRUE(log->guestsAsked.empty());
  EXPECT_TRUE(log->carsAsked.empty());
  EXPECT_TRUE(log->catsAsked.empty());
}

TEST_F(ProjectUtilityProgress, TwoValueUpgradesOnOneMachineMultiply) {
  ProjectUtility::SetAbilityReward(101, 2, 2);
  ProjectUtility::SetAbilityReward(101, 2, 2);
  // From 1, two doublings give 4. Overwriting would leave 2 and adding would give 5.
  EXPECT_EQ(Slot(2).ValueBuff, 4);
  // The observable property must agree with the plain field after repeated changes.
  EXPECT_EQ(Slot(2).BuffProperty.Value(), 4);
}

// ---------------------------------------------------------------- stage-upgrade effects on the
// floor

TEST_F(ProjectUtilityProgress, AddedGuestsWalkInAtOnce) {
  ProjectUtility::SetAbilityReward(301, 0, 3);
  EXPECT_EQ(Stage().GuestCount, 5);
  // One request for each added guest, not for each guest of the new total of 5.
  ASSERT_EQ(log->guestsAsked.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // The order counts the added guests from 0; it does not go on from the 2 already there.
    EXPECT_EQ(log->guestsAsked[i].order, i);
    EXPECT_EQ(log->guestsAsked[i].group, -1);
  }
  EXPECT_TRUE(User().saving);
}

TEST_F(ProjectUtilityProgress, AddedCarsAreSpacedOnceTheLastHasArrived) {
  ProjectUtility::SetAbilityReward(303, 0, 2);
  EXPECT_EQ(Stage().CarCount, 3);
  // Both cars are asked for within the call, but the queue does not move until they have come.
  EXPECT_THAT(log->carsAsked, ElementsAre(0, 1));
  EXPECT_EQ(log->queueMoves, 0);
  EXPECT_TRUE(User().saving);

  boot.Frame();
  EXPECT_THAT(log->carsArrived, ElementsAre(0, 1));
  // Two arrivals, one move: the spacing waits for the last car instead of running for each.
  EXPECT_EQ(log->queueMoves, 1);
}

TEST_F(ProjectUtilityProgress, CarsArrivingAfterTheFloorWasReleasedMoveNothing) {
  // Bought in a frame whose end releases the floor: the cars' hand-over comes a frame later.
  boot.runtime.Post([this] {
    // The cars are requested while the floor still exists, so their arrival is already on its way
    // when the floor is destroyed.
    ProjectUtility::SetAbilityReward(303, 0, 2);
    engine::Destroy(restaurant->Owner());
  });
  boot.Frame();
  // The late arrival falls into this second frame. The test passes by getting through it without
  // touching the destroyed floor.
  boot.Frame();
  EXPECT_EQ(boot.Root().InGameSystem().GetInGame<InGameRestaurant>(), nullptr);
  // The purchase stays in the data, 1 + 2 = 3, though no floor is left to show it.
  EXPECT_EQ(Stage().CarCount, 3);
}

struct StaffEffectCase {
  int type;
  Config::StaffType staff;
  int cashiers;
  int chefs;
};

TEST_F(ProjectUtilityProgress, AddedCatsAreAskedBoxedAndArriveOnTheNextFrame) {
  // The stage data is not reset between the cases, so the second still expects the 4 cashiers of
  // the first (2 + 2), next to 1 + 2 = 3 chefs.
  const StaffEffectCase cases[] = {
      {401, Config::StaffType::Cashier, 4, 1},
      {402, Config::StaffType::Chef, 4, 3},
  };
  for (const StaffEffectCase& c : cases) {
    SCOPED_TRACE(c.type);
    // A log for each case, so the second does not see the cats that the first asked for.
    const floor_testing::FloorEventLog cats(*floor);
    User().saving = false;

    ProjectUtility::SetAbilityReward(c.type, 0, 2);

    EXPECT_EQ(Staff(Config::StaffType::Cashier).StaffCount, c.cashiers);
    EXPECT_EQ(Staff(Config::StaffType::Chef).StaffCount, c.chefs);
    EXPECT_TRUE(User().saving);
    ASSERT_EQ(cats.catsAsked.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      const CatAsked& asked = cats.catsAsked[i];
      EXPECT_EQ(asked.type, c.staff);
      // Like the guests, the added cats are numbered from 0 within the purchase.
      EXPECT_EQ(asked.index, i);
      EXPECT_EQ(asked.eventstaffIdx, -1);
      EXPECT_FALSE(asked.isSelf);
      EXPECT_TRUE(asked.isClosed);
      EXPECT_FALSE(asked.isHelper);
    }
    // Asked for but not there yet: the request is made within the call, the arrival takes a frame.
    EXPECT_EQ(cats.catsArrived, 0);
    boot.Frame();
    EXPECT_EQ(cats.catsArrived, 2);
  }
}

TEST_F(ProjectUtilityProgress, DeskAndGroupUpgradesOpenThemOnTheFloor) {
  ProjectUtility::SetAbilityReward(302, 0, 1);
  // The floor's count and the saved one both go up from one purchase, so they must not drift
  // apart.
  EXPECT_EQ(floor->OpenDeskCount, 1);
  EXPECT_EQ(Stage().OpenSubDesk, 1);

  User().saving = false;
  ProjectUtility::SetAbilityReward(304, 0, 1);
  EXPECT_EQ(floor->OpenGroupCount, 1);
  EXPECT_EQ(Stage().GroupCount, 1);
  EXPECT_TRUE(User().saving);
}

TEST_F(ProjectUtilityProgress, WithoutAFloorOnlyTheDataChanges) {
  engine::Destroy(restaurant->Owner());
  // The destroyed restaurant is only gone for GetInGame after this frame.
  boot.Frame();
  ASSERT_EQ(boot.Root().InGameSystem().GetInGame<InGameRestaurant>(), nullptr);

  ProjectUtility::SetAbilityReward(301, 0, 2);
  ProjectUtility::SetAbilityReward(303, 0, 1);
  ProjectUtility::SetAbilityReward(401, 0, 1);
  // Guests, cars and staff are counted in the data whether or not a floor is running: 2 + 2 = 4, 1
  // + 1 = 2 and 2 + 1 = 3.
  EXPECT_EQ(Stage().GuestCount, 4);
  EXPECT_EQ(Stage().CarCount, 2);
  EXPECT_EQ(Staff(Config::StaffType::Cashier).StaffCount, 3);

  User().saving = false;
  ProjectUtility::SetAbilityReward(302, 0, 1);
  // The desk count stays at 0, unlike the counts above: without a floor a desk purchase does not
  // reach the data, though a save is still asked for.
  EXPECT_EQ(Stage().OpenSubDesk, 0);
  EXPECT_TRUE(User().saving);
}

// ---------------------------------------------------------------- record keys

TEST_F(ProjectUtilityProgress, RecordKeysAddTheirObjectOnlyWhereTheyUseOne) {
  using Count = Config::RecordCountKeys;
  using Value = Config::RecordKeys;
  // A key that uses an object gets it appended after an underscore. EventJoinCnt ignores its list,
  // so {} and {3} name the same record.
  EXPECT_EQ(ProjectUtility::GetRecordCountText(Count::OpenSuitCase, {7}), "OpenSuitCase_7");
  EXPECT_EQ(ProjectUtility::GetRecordCountText(Count::EventJoinCnt, {}), "EventJoinCnt");
  EXPECT_EQ(ProjectUtility::GetRecordCountText(Count::EventJoinCnt, {3}), "EventJoinCnt");
  EXPECT_EQ(ProjectUtility::GetRecordCountText(Count::PurchaseNoAdsRefundAbility7),
            "PurchaseNoAdsRefundAbility7");
  EXPECT_EQ(ProjectUtility::GetRecordValueText(Value::SeasonalMissionClear, {2}),
            "SeasonalMissionClear_2");
  EXPECT_EQ(ProjectUtility::GetRecordValueText(Value::HalfPriceUser, {2}), "HalfPriceUser");
}

TEST_F(ProjectUtilityProgress, RecordKeysAreTheKeysThePlayerDataStoresUnder) {
  // The value comes before the object: this stores 4 under SeasonalMissionClear_2, not 2 under _4.
  User().SetRecordValue(Config::RecordKeys::SeasonalMissionClear, 4, 2);
  User().AddRecordCount(Config::RecordCountKeys::OpenSuitCase, 3, 101);
  // Looks into the container directly with the built text, so the test fails if the writer and the
  // text functions ever form keys differently.
  const int* cleared = User().RecordValue.Find(
      ProjectUtility::GetRecordValueText(Config::RecordKeys::SeasonalMissionClear, {2}));
  const int* opened = User().RecordCount.Find(
      ProjectUtility::GetRecordCountText(Config::RecordCountKeys::OpenSuitCase, {101}));
  // Find gives null for an absent key, so this has to stop the test before the values are read.
  ASSERT_NE(cleared, nullptr);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(*cleared, 4);
  EXPECT_EQ(*opened, 3);
}

// ---------------------------------------------------------------- mission texts

TEST_F(ProjectUtilityProgress, MissionTextsByType) {
  struct MissionCase {
    int type;
    int target;
    const char* text;
  };
  // In types 1 and 2 the {0} is the machine's name; in type 3 it is the count, so target 9 reads
  // the same as target 2. Type 4 has no Localize row and shows the key behind "empty!!".
  const MissionCase cases[] = {
      {2, 2, "Cook 30 at the Grill"},
      {3, 2, "Serve 30 guests"},
      {1, 2, "Open the Grill"},
      {3, 9, "Serve 30 guests"},
      // a machine the stage lacks: the name is left empty
      {2, 9, "Cook 30 at the "},
      {1, 9, "Open the "},
      {4, 2, "empty!!str_name_mission_type4"},
  };
  for (const MissionCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " target " << c.target);
    // 1001 is the stage under which the table lists machine 2, the grill; the count of 30 is the
    // same in every case.
    EXPECT_EQ(ProjectUtility::GetEventMissionText(1001, c.type, c.target, 30), c.text);
  }
}

// ---------------------------------------------------------------- running stage

TEST_F(ProjectUtilityProgress, RunningStageByPlayMode) {
  // Set before all three checks, so the main game's answer also shows that an opened event does
  // not change it.
  Events().CurOpenedEventIdx.Set(kOpenEvent);
  boot.Root().CurGameType = GameType::None;
  // Without a play mode the answer is -1, which is no stage number.
  EXPECT_EQ(ProjectUtility::GetRunStage(), -1);
  boot.Root().CurGameType = GameType::Main;
  EXPECT_EQ(ProjectUtility::GetRunStage(), kStage);
  boot.Root().CurGameType = GameType::Event;
  // For the event the opened event's idx stands in for the stage number.
  EXPECT_EQ(ProjectUtility::GetRunStage(), kOpenEvent);
}

// ---------------------------------------------------------------- next theme

struct ThemeCase {
  const char* name;
  int event;
  std::optional<int> cleared;  // SeasonalMissionClear of the theme; none = never recorded
  // Compared with the map's three rows: 2 leaves a theme to go to, 3 leaves none.
  int allClear;
  bool next;
};

TEST_F(ProjectUtilityProgress, NextThemeNeedsAnOpenEventAClearedThemeAndAThemeLeft) {
  // Theme 2 has three missions; the map has three themes.
  const ThemeCase cases[] = {
      {"all hold", kOpenEvent, 3, 0, true},
      {"more cleared than missions", kOpenEvent, 4, 2, true},
      {"one mission left", kOpenEvent, 2, 0, false},
      {"never recorded", kOpenEvent, std::nullopt, 0, false},
      {"every theme cleared", kOpenEvent, 3, 3, false},
      {"no event opened", -1, 3, 0, false},
      {"event over", kOverEvent, 3, 0, false},
      {"event starts and ends now", 9, 3, 0, true},
  };
  for (const ThemeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Events().CurOpenedEventIdx.Set(c.event);
    Events().CurOpenedEventTheme = kEventTheme;
    Events().AllClearEventCount = c.allClear;
    // Emptied for each case, or the never-recorded one would find the count left by the case
    // before it.
    User().RecordValue.Clear();
    if (c.cleared) {
      // Recorded under theme 2, the theme set as opened above; the record's key includes the
      // theme.
      User().SetRecordValue(Config::RecordKeys::SeasonalMissionClear, *c.cleared, kEventTheme);
    }
    // Event 9 starts and ends at the current time and still counts as open, so both ends of the
    // period belong to it.
    EXPECT_EQ(ProjectUtility::CheckNextTheme(), c.next);
  }
}

// Puts the event mode in the middle of a run of event 7.
void StartEventRun(UserDataSystem& user) {
  user.userEventData.SetEventIdx(kOpenEvent, kEventTheme, TimeSystem::GetCurTime(), 60);
  // Money and upgrades are filled so that a reset shows: an untouched run would read 500 with two
  // orders bought.
  user.eventData->Money().Set(engine::BigInteger(500));
  user.eventData->UpdatedData().Add(1);
  user.eventData->UpdatedData().Add(2);
  user.eventData->SetLastLoginTime(TimeSystem::GetCurTime());
  // One package of each kind, so ending the run can be seen to remove the event's own and keep the
  // other.
  user.ShopData.PurchasePackages.Add(kShopPackage);
  user.ShopData.PurchasePackages.Add(kEventPackage);
}

TEST_F(ProjectUtilityProgress, EnteringTheNextThemeEndsTheRunAndReloadsTheEvent) {
  StartEventRun(User());
  Events().CurOpenedEventIdx.Set(kOpenEvent);
  // Blanked first, so that the login time checked below must have been written by the switch.
  User().mainData->SetLastLoginTime(engine::DateTime());
  EXPECT_TRUE(ProjectUtility::NextTheme());

  UserDataEvent& event = *User().eventData;
  // The old run ends inside the call, before the event mode is entered again a frame later.
  EXPECT_EQ(User().userEventData.EventIdx, -1);
  EXPECT_EQ(event.Money().Value(), engine::BigInteger(0));
  EXPECT_TRUE(event.UpdatedData().Empty());
  // The event's login time goes back to its default value, while the main game's is stamped with
  // the present.
  EXPECT_EQ(event.LastLoginTime(), engine::DateTime());
  EXPECT_THAT(std::vector<int>(User().ShopData.PurchasePackages.begin(),
                               User().ShopData.PurchasePackages.end()),
              ElementsAre(kShopPackage));
  // The main game was left: its last login is stamped and the switch waits for the frame's end.
  EXPECT_EQ(User().mainData->LastLoginTime(), TimeSystem::GetCurTime());
  EXPECT_EQ(boot.Root().CurGameType, GameType::Main);

  boot.Frame();
  EXPECT_EQ(boot.Root().CurGameType, GameType::Event);
  EXPECT_EQ(User().LastMode, GameType::Event);
  EXPECT_EQ(User().CurMode, User().eventData.get());
}

TEST_F(ProjectUtilityProgress, NoNextThemeWithoutAnOpenedEventRow) {
  StartEventRun(User());
  // -1 stands for no opened event, and 42 is an idx for which the event table has no row.
  for (const int idx : {-1, 42}) {
    SCOPED_TRACE(idx);
    Events().CurOpenedEventIdx.Set(idx);
    EXPECT_FALSE(ProjectUtility::NextTheme());
    // Gives a switch queued by mistake the chance to happen before the mode is checked.
    boot.Frame();
    // The refusal comes before any reset, so the run keeps its event, its money and its mode.
    EXPECT_EQ(User().userEventData.EventIdx, kOpenEvent);
    EXPECT_EQ(User().eventData->Money().Value(), engine::BigInteger(500));
    EXPECT_EQ(boot.Root().CurGameType, GameType::Main);
  }
}

TEST_F(ProjectUtilityProgress, NoNextThemeWhileAStageStartIsInFlight) {
  StartEventRun(User());
  Events().CurOpenedEventIdx.Set(kOpenEvent);
  // The main stage is still coming up when the next theme is asked for.
  ASSERT_TRUE(boot.Root().InGameSystem().ChangeInGameMode(GameType::Main, true, nullptr));
  // Makes sure that the refusal below is caused by the pending start, as the event itself is open
  // and has a row.
  ASSERT_TRUE(boot.Root().InGameSystem().IsStageStartInFlight());

  // Ending the run first and then failing to switch would cost the player the money and upgrades
  // with no new theme to show for it.
  EXPECT_FALSE(ProjectUtility::NextTheme());
  boot.Frame();
  EXPECT_EQ(User().userEventData.EventIdx, kOpenEvent) << "the event is not ended";
  EXPECT_EQ(User().eventData->Money().Value(), engine::BigInteger(500));
  EXPECT_EQ(boot.Root().CurGameType, GameType::Main);
}

// ---------------------------------------------------------------- play-mode switch

// A play mode that counts its unloads.
class CountingMode : public InGameMode {
 public:
  void UnLoad() override {
    ++unloads;
    // The base class still does its own unloading; the count is only added in front.
    InGameMode::UnLoad();
  }
  int unloads = 0;
};

class PlayModeSwitch : public ProjectUtilityProgress {
 protected:
  void SetUp() override {
    // Runs first, because the root, the player data and the object factory used below exist only
    // after it.
    ProjectUtilityProgress::SetUp();
    mode = &boot.runtime.CreateObject("Mode").AddComponent<CountingMode>();
    // Takes the restaurant's place as the running mode, so a switch unloads the counting one.
    boot.Root().InGameSystem().RegisteInGame(mode);
    // Any save file from before is removed, so a file found later was written by the switch.
    std::filesystem::remove(User().GetSaveFilePath());
    // A default time, so that both a stamped login and an unstamped one can be told apart.
    User().mainData->SetLastLoginTime(engine::DateTime());
  }
  bool SavedNow() { return std::filesystem::exists(boot.Root().UserData().GetSaveFilePath()); }
  CountingMode* mode = nullptr;
};

TEST_F(PlayModeSwitch, LeavesTheModeNowAndStartsTheOtherAtTheFrameEnd) {
  int entered = 0;
  // The counter is a local taken by reference, so the frames that can call back must run before
  // the test returns.
  boot.Root().InGameSystem().ChangeInGameMode(GameType::Event, false, [&entered] { ++entered; });

  EXPECT_TRUE(SavedNow());
  EXPECT_EQ(User().mainData->LastLoginTime(), TimeSystem::GetCurTime());
  // Leaving happens within the call: the save, the login stamp and one unload are done, while the
  // game type and the data mode still belong to the main game.
  EXPECT_EQ(mode->unloads, 1);
  EXPECT_EQ(boot.Root().CurGameType, GameType::Main);
  EXPECT_EQ(User().CurMode, User().mainData.get());
  EXPECT_EQ(entered, 0);

  // The first frame changes type and data mode; the callback needs another one.
  boot.Frame();
  EXPECT_EQ(boot.Root().CurGameType, GameType::Event);
  EXPECT_EQ(User().LastMode, GameType::Event);
  EXPECT_EQ(User().CurMode, User().eventData.get());
  EXPECT_EQ(entered, 0) << "the entry completes once the mode's scene has loaded";
  boot.Frame();
  EXPECT_EQ(entered, 1);
}

TEST_F(PlayModeSwitch, UnforcedSwitchIgnoresNoneAndTheRunningType) {
  // Main is already running here, so without force both types ask for no change.
  for (const GameType type : {GameType::None, GameType::Main}) {
    SCOPED_TRACE(static_cast<int>(type));
    EXPECT_FALSE(boot.Root().InGameSystem().ChangeInGameMode(type, false, nullptr));
    boot.Frame();
    // Nothing of the leaving steps may run for an ignored switch: no save, no unload and no login
    // stamp.
    EXPECT_FALSE(SavedNow());
    EXPECT_EQ(mode->unloads, 0);
    EXPECT_EQ(User().mainData->LastLoginTime(), engine::DateTime());
    EXPECT_EQ(boot.Root().CurGameType, GameType::Main);
  }
}

TEST_F(PlayModeSwitch, ForcedSwitchReentersTheRunningType) {
  int entered = 0;
  // Force turns the same request that is ignored above into a full leave and re-entry.
  EXPECT_TRUE(
      boot.Root().InGameSystem().ChangeInGameMode(GameType::Main, true, [&entered] { ++entered; }));
  EXPECT_TRUE(SavedNow());
  // The running mode is unloaded although the same type follows it.
  EXPECT_EQ(mode->unloads, 1);
  boot.Frame();
  boot.Frame();  // the mode's scene loads
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(boot.Root().CurGameType, GameType::Main);
  EXPECT_EQ(User().CurMode, User().mainData.get());
}

TEST_F(PlayModeSwitch, AForcedSwitchWhileAStartIsInFlightIsRefusedAndSaysSo) {
  int entered = 0;
  // Puts a start in flight without ticking a frame, so the second request meets it before it is
  // done.
  ASSERT_TRUE(boot.Root().InGameSystem().ChangeInGameMode(GameType::Event, false, nullptr));
  // Force lifts the refusal for the running type but not this one, and the caller learns it from
  // the result.
  EXPECT_FALSE(
      boot.Root().InGameSystem().ChangeInGameMode(GameType::Main, true, [&entered] { ++entered; }));
  boot.Frame();
  // Two frames are enough for an entry to call back, as the switch tests above show, so a zero
  // after them means that no call is coming.
  boot.Frame();
  EXPECT_EQ(boot.Root().CurGameType, GameType::Event) << "the first switch goes on";
  EXPECT_EQ(entered, 0) << "a refused switch never calls back";
}

}  // namespace
