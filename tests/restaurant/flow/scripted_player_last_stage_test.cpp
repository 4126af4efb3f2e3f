// The scripted player on the complete last stage: it plays on and says so once, instead of
// asking for a next stage (and logging the refusal) at every decision.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log_capture.h"
#include "masterdata/stage_tables.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/flow/scripted_player.h"

namespace {

constexpr int kLastStage = 21;

class ScriptedPlayerLastStage : public floor_testing::FloorSession {};

TEST_F(ScriptedPlayerLastStage, TheCompleteLastStageIsPlayedOnWithOneLogLine) {
  Start(kLastStage);
  StageData* stage = FloorData::CurStage();
  ASSERT_NE(stage, nullptr);
  const int top = FloorData::StageRow(kLastStage)->machine_max_lv();
  for (auto& [machine, slot] : stage->SlotState) {
    slot->OpenSlot(std::max(slot->SlotCount, 1));
    slot->IncreaseLevel(top);
  }
  ASSERT_TRUE(ScriptedPlayer::StageComplete(Restaurant()));

  engine::SetLogLevel(spdlog::level::info);
  engine::testing::LogCapture log;
  ScriptedPlayer player;
  for (int decision = 0; decision < 50; ++decision) {
    player.Step(Restaurant());
  }
  engine::SetLogLevel(spdlog::level::err);
  EXPECT_FALSE(log.Contains("there is no next stage"));
  EXPECT_TRUE(log.Contains("is complete and the last one"));
  EXPECT_EQ(Restaurant().StageIdx, kLastStage);
  // Fifty decisions give a line or two of other news, not one line each.
  EXPECT_LE(log.Count(), 10u);
}

}  // namespace
