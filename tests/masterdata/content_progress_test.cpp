// The shipped stages and events: the shape the game loop relies on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "masterdata/all_tables.h"
#include "masterdata/shipped_tables.h"
#include "masterdata/tables.h"

namespace {

using Varnholt::testing::Shipped;

// Event stages are numbered above this; the main road runs 1, 2, ... below it.
constexpr int kFirstEventStage = 10000;

TEST(ContentProgress, MainStagesRunWithoutGapsAndCoverEveryStageType) {
  std::set<int> types;
  std::set<int> regions;
  int expected = 1;
  bool groups = false;
  for (const auto& stage : Shipped().GetTable<Varnholt::StageSet>()->DataList()) {
    if (stage.stage() > kFirstEventStage)
      continue;
    EXPECT_EQ(stage.stage(), expected++) << "the next stage is stage + 1";
    types.insert(stage.type());
    regions.insert(stage.region());
  }
  for (const auto& up : Shipped().GetTable<Varnholt::StageUpgrade>()->DataList())
    groups = groups || up.ability_type() == 304;
  EXPECT_EQ(types, (std::set<int>{1, 2, 3}));
  EXPECT_GE(regions.size(), 2u);
  EXPECT_TRUE(groups) << "some stage opens a group desk";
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
