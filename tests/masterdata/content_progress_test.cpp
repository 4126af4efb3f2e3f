// The shipped stages and events: the shape the game loop relies on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "masterdata/all_tables.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/shipped_tables.h"
#include "masterdata/tables.h"

namespace {

using Varnholt::testing::Shipped;

// Event stages are numbered above this; the main road runs 1, 2, ... below it.
constexpr int kFirstEventStage = 10000;

// The HUD's next-chapter button (stage 7, 14, 21 ...), the region map (position = stage mod 7)
// and the region cover all count seven consecutive stages to a region.
constexpr int kStagesPerRegion = 7;

// The kinds of floor a region should offer: a Diner (cashiers cook), a plain restaurant, a
// drive-through and a restaurant whose upgrades open a group desk.
enum class Kind { Diner, Restaurant, DriveThru, GroupDesk };

std::vector<const Varnholt::StageSetData*> MainRoad() {
  std::vector<const Varnholt::StageSetData*> road;
  for (const auto& stage : Shipped().GetTable<Varnholt::StageSet>()->DataList()) {
    if (stage.stage() < kFirstEventStage)
      road.push_back(&stage);
  }
  return road;
}

TEST(ContentProgress, MainStagesRunWithoutGapsInRegionsOfSeven) {
  const auto road = MainRoad();
  ASSERT_GE(road.size(), 3u * kStagesPerRegion);
  EXPECT_EQ(road.size() % kStagesPerRegion, 0u) << "the last region is full";
  std::map<int, std::vector<int>> stagesOfRegion;
  for (std::size_t i = 0; i < road.size(); ++i) {
    const int stage = road[i]->stage();
    EXPECT_EQ(stage, static_cast<int>(i) + 1) << "the next stage is stage + 1";
    stagesOfRegion[road[i]->region()].push_back(stage);
    if (i + 1 < road.size()) {
      // The renovation popup moves into another region exactly after a chapter's last stage.
      const bool regionChanges = road[i + 1]->region() != road[i]->region();
      EXPECT_EQ(regionChanges, stage % kStagesPerRegion == 0) << "stage " << stage;
    }
  }
  EXPECT_GE(stagesOfRegion.size(), 3u);
  for (const auto& [region, stages] : stagesOfRegion) {
    EXPECT_NE(Shipped().GetTable<Varnholt::Region>()->GetData(region), nullptr) << region;
    // The map lists every stage of the region: a region number used again later would show
    // both runs on one map.
    ASSERT_EQ(stages.size(), static_cast<std::size_t>(kStagesPerRegion)) << "region " << region;
    EXPECT_EQ(stages.front() % kStagesPerRegion, 1) << "region " << region;
  }
}

TEST(ContentProgress, EveryRegionOffersEveryKindOfStage) {
  std::set<int> groupStages;
  for (const auto& up : Shipped().GetTable<Varnholt::StageUpgrade>()->DataList()) {
    if (up.ability_type() == 304)
      groupStages.insert(up.stage());
  }
  std::map<int, std::set<Kind>> kindsOfRegion;
  for (const Varnholt::StageSetData* stage : MainRoad()) {
    std::set<Kind>& kinds = kindsOfRegion[stage->region()];
    if (stage->type() == 1)
      kinds.insert(Kind::Diner);
    if (stage->type() == 3)
      kinds.insert(Kind::DriveThru);
    if (stage->type() == 2)
      kinds.insert(groupStages.count(stage->stage()) ? Kind::GroupDesk : Kind::Restaurant);
  }
  const std::set<Kind> every{Kind::Diner, Kind::Restaurant, Kind::DriveThru, Kind::GroupDesk};
  for (const auto& [region, kinds] : kindsOfRegion)
    EXPECT_EQ(kinds, every) << "region " << region;
}

// Every stage's machines expand to the stage's top level, so the widgets, the progress bar and
// the renovation check all find an entry for every level a player can reach.
TEST(ContentProgress, EveryStageExpandsToItsTopLevel) {
  const auto& tables = Shipped();
  const auto& machines = *tables.GetTable<Varnholt::StageMachine>();
  for (const auto& stage : tables.GetTable<Varnholt::StageSet>()->DataList()) {
    SCOPED_TRACE(::testing::Message() << "stage " << stage.stage());
    const bool event = stage.stage() > kFirstEventStage;
    ASSERT_EQ(Varnholt::StageMachineExtention::CalculateUpgradeTable(machines, tables,
                                                                     stage.stage(), event),
              std::nullopt);
    for (const auto& machine : machines.DataList()) {
      if (machine.stage() != stage.stage())
        continue;
      const auto* first =
          Varnholt::StageMachineExtention::GetUpgradeData(machines, machine.machine_num(), 1);
      const auto* top = Varnholt::StageMachineExtention::GetUpgradeData(
          machines, machine.machine_num(), stage.machine_max_lv());
      ASSERT_NE(first, nullptr) << "machine " << machine.machine_num();
      ASSERT_NE(top, nullptr) << "machine " << machine.machine_num();
      EXPECT_GT(top->ObjectValue, first->ObjectValue) << "machine " << machine.machine_num();
      EXPECT_GT(first->UpgradePrice, engine::BigInteger(0)) << "machine " << machine.machine_num();
    }
  }
}

// Each region ends with a gold key, the reward for clearing a chapter; every other stage gives
// silver keys.
TEST(ContentProgress, AChaptersLastStageGivesTheGoldKey) {
  for (const Varnholt::StageSetData* stage : MainRoad()) {
    const bool last = stage->stage() % kStagesPerRegion == 0;
    EXPECT_EQ(stage->clear_reward_suitcasekey_idx(), last ? 2 : 1) << "stage " << stage->stage();
    EXPECT_GT(stage->clear_reward_suitcasekey_count(), 0) << "stage " << stage->stage();
  }
}

TEST(ContentProgress, EveryStageHasFourToEightMachinesAndFifteenToThirtyUpgrades) {
  const auto& tables = Shipped();
  std::map<int, int> machines;
  std::map<int, int> upgrades;
  for (const auto& m : tables.GetTable<Varnholt::StageMachine>()->DataList())
    ++machines[m.stage()];
  for (const auto& u : tables.GetTable<Varnholt::StageUpgrade>()->DataList())
    ++upgrades[u.stage()];
  for (const auto& u : tables.GetTable<Varnholt::EventStageUpgrade>()->DataList())
    ++upgrades[u.stage()];
  for (const auto& stage : tables.GetTable<Varnholt::StageSet>()->DataList()) {
    EXPECT_GE(machines[stage.stage()], 4) << stage.stage();
    EXPECT_LE(machines[stage.stage()], 8) << stage.stage();
    EXPECT_GE(upgrades[stage.stage()], 15) << stage.stage();
    EXPECT_LE(upgrades[stage.stage()], 30) << stage.stage();
  }
}

// A Diner has no chef record, so a chef upgrade there would touch a missing staff entry; cars and
// groups need a window or a group desk on the floor.
TEST(ContentProgress, UpgradesFitTheirStageType) {
  const auto& tables = Shipped();
  std::set<int> used;
  auto check = [&](const auto& rows) {
    for (const auto& u : rows) {
      used.insert(u.ability_type());
      const auto* stage = tables.GetTable<Varnholt::StageSet>()->GetData(u.stage());
      ASSERT_NE(stage, nullptr);
      if (stage->type() == 1) {
        EXPECT_NE(u.ability_type(), 402) << "stage " << u.stage();
        EXPECT_NE(u.ability_type(), 502) << "stage " << u.stage();
      }
      if (stage->type() != 3) {
        EXPECT_NE(u.ability_type(), 303) << "stage " << u.stage();
      }
      if (u.ability_type() == 101 || u.ability_type() == 201) {
        EXPECT_NE(tables.GetTable<Varnholt::StageMachine>()->GetData(
                      Varnholt::PairKey{u.stage(), u.ability_target()}),
                  nullptr)
            << "stage " << u.stage() << " order " << u.order();
      }
    }
  };
  check(tables.GetTable<Varnholt::StageUpgrade>()->DataList());
  check(tables.GetTable<Varnholt::EventStageUpgrade>()->DataList());
  EXPECT_EQ(used, (std::set<int>{101, 102, 201, 301, 302, 303, 304, 401, 402, 501, 502}));
}

// A feature that waits for an upgrade order its stage does not have would never open.
TEST(ContentProgress, EveryUnlockNamesAnUpgradeOfItsStage) {
  const auto& tables = Shipped();
  const auto& open = tables.GetTable<Varnholt::ContentsOpen>()->DataList();
  EXPECT_EQ(open.size(), 12u);
  for (const auto& row : open) {
    if (row.open_upgrade_order() < 0 || row.open_stage() < 0)
      continue;
    const bool event = row.open_stage() > kFirstEventStage;
    const Varnholt::PairKey key{row.open_stage(), row.open_upgrade_order()};
    const bool found = event
                           ? tables.GetTable<Varnholt::EventStageUpgrade>()->GetData(key) != nullptr
                           : tables.GetTable<Varnholt::StageUpgrade>()->GetData(key) != nullptr;
    EXPECT_TRUE(found) << "feature " << row.idx();
  }
}

// "3/1/2026 12:00:00 AM" as a comparable number yyyymmddhhmmss.
long long UsDate(const std::string& text) {
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  char half[3] = {};
  EXPECT_EQ(std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d %2s", &month, &day, &year, &hour, &minute,
                        &second, half),
            7)
      << text;
  hour = hour % 12 + (std::string(half) == "PM" ? 12 : 0);
  return ((((year * 100LL + month) * 100 + day) * 100 + hour) * 100 + minute) * 100 + second;
}

// The schedule takes the first row whose end is still ahead (after the previous row's end), so
// rows in rising order keep an event open or upcoming until the last end.
TEST(ContentProgress, EventCalendarCoversTheYears2026To2028) {
  const auto& rows = Shipped().GetTable<Varnholt::EventInfo>()->DataList();
  ASSERT_FALSE(rows.empty());
  long long previousEnd = 0;
  for (const auto& row : rows) {
    const long long start = UsDate(row.start_date());
    const long long end = UsDate(row.end_date());
    EXPECT_LT(start, end) << row.idx();
    EXPECT_GT(start, previousEnd) << row.idx();
    EXPECT_EQ(row.type(), 1) << "only stage-map events open the event map";
    previousEnd = end;
  }
  EXPECT_LE(UsDate(rows.front().start_date()), 20260101000000LL);
  EXPECT_GE(previousEnd, 20281231235959LL);
}

TEST(ContentProgress, EveryEventThemeHasItsStageUpgradesAndMissions) {
  const auto& tables = Shipped();
  const auto& themes = tables.GetTable<Varnholt::EventMap>()->DataList();
  EXPECT_GE(themes.size(), 3u);
  for (const auto& theme : themes) {
    const Varnholt::StageSetData* first = nullptr;
    for (const auto& stage : tables.GetTable<Varnholt::StageSet>()->DataList()) {
      if (stage.region() == theme.theme()) {
        first = &stage;
        break;
      }
    }
    ASSERT_NE(first, nullptr) << "theme " << theme.theme() << " has no stage";
    EXPECT_GT(first->stage(), kFirstEventStage);
    int missions = 0;
    for (const auto& m : tables.GetTable<Varnholt::EventMission>()->DataList()) {
      if (m.theme() != theme.theme())
        continue;
      ++missions;
      EXPECT_EQ(m.mission_stage(), first->stage()) << "missions watch the theme's stage";
      if (m.mission_type() != 3) {
        EXPECT_NE(tables.GetTable<Varnholt::StageMachine>()->GetData(
                      Varnholt::PairKey{m.mission_stage(), m.mission_target()}),
                  nullptr)
            << "theme " << theme.theme() << " order " << m.order();
      }
      EXPECT_EQ(m.order(), missions) << "orders count from 1 within a theme";
    }
    EXPECT_GE(missions, 3);
  }
}

TEST(ContentProgress, FixedShopOffersAndAdSuitcasesExist) {
  const auto& tables = Shipped();
  for (int idx : {99999, 100000, 100001, 10001})
    EXPECT_NE(tables.GetTable<Varnholt::ShopEtc>()->GetData(idx), nullptr) << idx;
  bool adOffer = false;
  bool eventOffer = false;
  for (const auto& offer : tables.GetTable<Varnholt::ShopSuitCase>()->DataList()) {
    adOffer = adOffer || offer.price_type() == 2;
    eventOffer = eventOffer || offer.type() == 2;
  }
  EXPECT_TRUE(adOffer);
  EXPECT_TRUE(eventOffer);
  // The merge page draws costume 101 as its sample.
  EXPECT_NE(tables.GetTable<Varnholt::CostumeInfo>()->GetData(101), nullptr);
  for (int grade = 1; grade <= 11; ++grade)
    EXPECT_NE(tables.GetTable<Varnholt::CostumeUpgrade>()->GetData(grade), nullptr) << grade;
  for (int step = 1; step <= 10; ++step)
    EXPECT_NE(tables.GetTable<Varnholt::CostumeMerge>()->GetData(step), nullptr) << step;
}

}  // namespace
