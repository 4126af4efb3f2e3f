// The cover a stage start shows while the stage loads.

#include <gtest/gtest.h>

#include <vector>

#include "masterdata/stage_tables.h"
#include "restaurant/flow/in_game_system.h"

namespace {

using Cover = InGameSystem::StartCover;

Varnholt::StageSetData Row(int stage, int region) {
  Varnholt::StageSetData row;
  row.stage(stage);
  row.region(region);
  return row;
}

TEST(StartCover, TheModeAndTheStepBetweenStagesChooseTheCover) {
  Varnholt::StageSet stages;
  stages.FirstKey({"6", "7", "8", "9", "10001"});
  stages.DataList({Row(6, 1), Row(7, 1), Row(8, 2), Row(9, 2), Row(10001, 101)});
  ASSERT_TRUE(stages.Load().empty());
  struct Case {
    GameType type;
    bool stageChange;
    int stage;
    Cover cover;
  };
  const Case cases[] = {
      // The first stage of a mode, the start of the app included, shows the general cover.
      {GameType::Main, false, 8, Cover::General},
      {GameType::Main, false, 7, Cover::General},
      // A stage change: into a new region, inside one, and after a stage without a row.
      {GameType::Main, true, 8, Cover::Chapter},
      {GameType::Main, true, 7, Cover::Renovate},
      {GameType::Main, true, 9, Cover::Renovate},
      {GameType::Main, true, 6, Cover::Renovate},
      // Event play always shows its own.
      {GameType::Event, false, 10001, Cover::Seasonal},
      {GameType::Event, true, 10001, Cover::Seasonal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    EXPECT_EQ(InGameSystem::CoverFor(c.type, c.stageChange, &stages, c.stage), c.cover);
  }
  // Without tables a stage change still shows a cover.
  EXPECT_EQ(InGameSystem::CoverFor(GameType::Main, true, nullptr, 8), Cover::Renovate);
}

}  // namespace
