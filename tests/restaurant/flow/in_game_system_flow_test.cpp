/*
 * Drives the stage flow of a booted headless game and checks what a stage or mode change leaves in
 * the save, on the floor and in the analytics file. Tests set up recognisable progress, ask the
 * flow for a change, then wait for the new floor, because the request returns before that floor
 * stands. Most checks read the player's current mode, which switches between main and event data,
 * so the fixture looks it up afresh on each use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "engine/device/prefs.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/item_data.h"
#include "playerdata/records/main_food_data.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/flow/in_game_system.h"
#include "restaurant/flow/scripted_player.h"
#include "systems/event_system.h"
#include "systems/main_food_system.h"

namespace {

using floor_testing::FloorSession;

class StageFlow : public FloorSession {
 protected:
  UserDataSystem& User() { return GameRoot::Instance()->UserData(); }
  InGameSystem& Flow() { return GameRoot::Instance()->InGameSystem(); }
  // Follows CurMode at the time of the call, so after a mode switch the same expression reads the
  // other mode's stage. A reference kept from before the switch would not.
  StageData& Stage() { return User().CurMode->GetStageData(); }
  // Gives the count of the first record with this index, or 0 when there is none; empty entries
  // are skipped.
  int Keys(int item) {
    for (const auto& entry : User().ItemData) {
      if (entry && entry->ItemIdx == item) {
        return entry->ItemCount;
      }
    }
    return 0;
  }
  // Reads the whole file as it stands now, so events sent earlier in the same test are still in
  // it. A missing file gives an empty string.
  std::string Analytics() {
    std::ifstream in(session->DataFolder() / "analytics.jsonl");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(StageFlow, ClearingAStageStartsTheNextAfreshAndRecordsIt) {
  Start(1);
  // Every value set here and below differs from a fresh stage's, so a slot, list or purse that was
  // carried over would show up in the checks after the change.
  for (auto& [machine, slot] : Stage().SlotState) {
    slot->OpenSlot(1);
    slot->IncreaseLevel(25);
  }
  User().CurMode->UpdatedData().Add(3);
  User().CurMode->Money().Set(engine::BigInteger(5000));
  // Taken before the request, so the reward check sees the keys gained by this clear whatever the
  // save held already.
  const int keysBefore = Keys(1);

  ASSERT_TRUE(Flow().NextGameStage(false));
  EXPECT_FALSE(Flow().NextGameStage(false)) << "a second start waits for the first";
  ASSERT_TRUE(session->WaitForFloor());
  // The refusal above must not outlast the start: once the floor stands, the flow is free again.
  EXPECT_FALSE(Flow().IsStageStartInFlight());

  EXPECT_EQ(Stage().StageIdx, 2);
  EXPECT_EQ(Restaurant().StageIdx, 2);
  EXPECT_EQ(User().CurMode->Money().Value(), engine::BigInteger(0));
  EXPECT_TRUE(User().CurMode->UpdatedData().Empty());
  ASSERT_EQ(Stage().SlotState.Count(), 5u);
  for (const auto& [machine, slot] : Stage().SlotState) {
    EXPECT_EQ(slot->SlotCount, 0);
    EXPECT_EQ(slot->LevelProperty.Value(), 1);
  }
  ASSERT_NE(Stage().StaffDatas.Find(2), nullptr) << "a Restaurant gets a chef";
  EXPECT_EQ(Stage().GuestCount, 3);
  EXPECT_EQ(Keys(1), keysBefore + 2) << "the clear reward of stage 1";
  const std::string events = Analytics();
  EXPECT_NE(events.find("m_stage_clear"), std::string::npos);
  EXPECT_NE(events.find("m_chapter_clear_1_1"), std::string::npos);
  ASSERT_NE(ProjectUtility::DevicePrefs(), nullptr);
  EXPECT_FALSE(
      ProjectUtility::DevicePrefs()->GetString(ProjectUtility::SAVE_STAGE_CLEAR_TIME_KEY).empty());
}

TEST_F(StageFlow, TheStageLeftAndTheStageEnteredFollowTheirRows) {
  struct Case {
    int from;
    bool chapterEvent;  // "m_chapter_clear_1_<from>" is sent
    bool chef;          // the stage entered gets a chef record
  };
  // Stage 8 is a Diner; the chapter events end with stage 7.
  for (const Case c : {Case{1, true, true}, Case{7, true, false}, Case{8, false, true}}) {
    SCOPED_TRACE(c.from);
    Start(c.from);
    ASSERT_TRUE(Flow().NextGameStage(false));
    ASSERT_TRUE(session->WaitForFloor());
    ASSERT_EQ(Stage().StageIdx, c.from + 1);
    // The quotes are part of the search, so the name for stage 1 cannot match a longer one such as
    // stage 10. Each case has its own number, so events left in the file by earlier cases do not
    // count for it.
    const std::string chapter = "\"m_chapter_clear_1_" + std::to_string(c.from) + "\"";
    EXPECT_EQ(Analytics().find(chapter) != std::string::npos, c.chapterEvent);
    ASSERT_NE(Stage().StaffDatas.Find(1), nullptr) << "every stage gets a cashier";
    // Staff records are keyed by type: 1 is the cashier and 2 the chef.
    EXPECT_EQ(Stage().StaffDatas.Find(1)->get()->StaffCount, 1);
    EXPECT_EQ(Stage().StaffDatas.Find(2) != nullptr, c.chef);
    // The count rules out records beyond those two, for example a chef carried over from the stage
    // before.
    EXPECT_EQ(Stage().StaffDatas.Count(), c.chef ? 2u : 1u);
  }
}

TEST_F(StageFlow, AClearRewardWithoutAKeyIndexGrantsNothing) {
  const auto* stages = Varnholt::Tables::Instance()->GetTable<Varnholt::StageSet>();
  // The loaded row itself, so the flow reads the changed value.
  auto& row = const_cast<Varnholt::StageSetData&>(*stages->GetData(2));
  // The row belongs to the shared tables, so its values are kept here and put back at the end for
  // whatever reads the tables next.
  const int keptIdx = row.clear_reward_suitcasekey_idx();
  const int keptCount = row.clear_reward_suitcasekey_count();
  for (const int idx : {0, -1}) {
    SCOPED_TRACE(idx);
    row.clear_reward_suitcasekey_idx(idx);
    // The count stays at 3, so a grant that looked at the count alone would change the items and
    // be caught.
    row.clear_reward_suitcasekey_count(3);
    Start(2);
    const auto items = [this] {
      std::vector<std::pair<int, int>> held;
      for (const auto& entry : User().ItemData) {
        held.emplace_back(entry->ItemIdx, entry->ItemCount);
      }
      return held;
    };
    // Taken after Start, so nothing the stage start itself hands out can be mistaken for a clear
    // reward.
    const auto before = items();
    ASSERT_TRUE(Flow().NextGameStage(false));
    ASSERT_TRUE(session->WaitForFloor());
    EXPECT_EQ(Stage().StageIdx, 3);
    // Compares index and count of each record in order, so an added record with a meaningless
    // index fails as well as a raised count.
    EXPECT_EQ(items(), before);
  }
  row.clear_reward_suitcasekey_idx(keptIdx);
  row.clear_reward_suitcasekey_count(keptCount);
}

TEST_F(StageFlow, TheFeaturedDishPickedOnAStageStaysBehindWhenTheNextStarts) {
  Start(3);
  MainFoodSystem& food = GameRoot::Instance()->MainFoodSystem();
  food.SelectMainFood(4);
  ASSERT_EQ(User().CurMode->GetMainFoodData().SelectFood, 4);

  ASSERT_TRUE(Flow().NextGameStage(false));
  ASSERT_TRUE(session->WaitForFloor());
  EXPECT_EQ(Stage().StageIdx, 4);
  const MainFoodData& picked = User().CurMode->GetMainFoodData();
  EXPECT_EQ(picked.SelectFood, -2) << "the new stage offers a fresh pick";
  EXPECT_EQ(picked.ResetTime.Ticks(), 0) << "and runs no timer of the old one";
}

TEST_F(StageFlow, TheLastStageWithARowIsNeverLeftForOneWithout) {
  // The end of the main road, whatever its length: the first stage without a successor.
  int last = 1;
  while (FloorData::StageRow(last + 1) != nullptr) {
    ++last;
  }
  ASSERT_GT(last, 1);
  Start(last);
  EXPECT_FALSE(Flow().NextGameStage(false));
  // A start that was queued despite the refusal would need frames to show, so a few run before the
  // stage is checked.
  Frames(5);
  EXPECT_EQ(Stage().StageIdx, last);
  EXPECT_NE(session->Restaurant(), nullptr) << "the floor stays";
}

TEST_F(StageFlow, TheScriptedPlayerClearsStageOne) {
  Start(1);
  ScriptedPlayer player;
  // The limit is 90 game minutes; the loop ends at the first whole minute after which the stage
  // has changed.
  for (int minute = 0; minute < 90 && Stage().StageIdx == 1; ++minute) {
    session->PlaySeconds(60, player);
  }
  EXPECT_EQ(Stage().StageIdx, 2);
}

TEST_F(StageFlow, EnteringANewEventBuildsItsFirstStageAndLeavingBringsMainBack) {
  Start(3);
  Varnholt::EventSystem& events = GameRoot::Instance()->EventSystem();
  ASSERT_GT(events.CurOpenedEventIdx.Value(), 0) << "the session's clock stands in an event";
  const auto* stages = Varnholt::Tables::Instance()->GetTable<Varnholt::StageSet>();
  const auto& rows = stages->DataList();
  // The event's first stage is the first row in table order whose region is the theme of the
  // opened event.
  const auto first = std::find_if(rows.begin(), rows.end(), [&events](const auto& row) {
    return row.region() == events.CurOpenedEventTheme;
  });
  ASSERT_NE(first, rows.end());
  // Marks the main mode's purse, so the return to main can show that event play left it alone.
  User().CurMode->Money().Set(engine::BigInteger(500));
  // Whatever the event mode held before belongs to no opened event.
  User().eventData->GetStageData().StageIdx = 1;
  // A leftover pick and timer from some older event, which the first entry below has to clear.
  User().eventData->GetMainFoodData().SelectFood = 2;
  User().eventData->GetMainFoodData().ResetTime = engine::DateTime::FromUnixSeconds(1);

  const auto switchTo = [this](GameType type) {
    // The old floor is gone when this call returns, while the new one needs frames. The null check
    // must therefore come before the wait.
    Flow().ChangeInGameMode(type, false, {});
    EXPECT_EQ(session->Restaurant(), nullptr) << "the old floor goes at once";
    ASSERT_TRUE(session->WaitForFloor());
  };
  switchTo(GameType::Event);
  // Modes are told apart by address: CurMode points into the event record itself, not at a copy.
  ASSERT_EQ(User().CurMode, User().eventData.get());
  EXPECT_EQ(Stage().StageIdx, first->stage());
  EXPECT_EQ(Restaurant().StageIdx, first->stage()) << "the floor is the event's stage";
  ASSERT_FALSE(Stage().SlotState.Empty());
  for (const auto& [machine, slot] : Stage().SlotState) {
    EXPECT_EQ(slot->SlotCount, 0);
    EXPECT_EQ(slot->LevelProperty.Value(), 1);
  }
  EXPECT_NE(Stage().StaffDatas.Find(1), nullptr) << "a cashier";
  EXPECT_EQ(User().CurMode->Money().Value(), engine::BigInteger(0));
  EXPECT_EQ(User().userEventData.EventIdx, events.CurOpenedEventIdx.Value());
  EXPECT_NE(Analytics().find("m_season_enter"), std::string::npos);
  EXPECT_EQ(User().CurMode->GetMainFoodData().SelectFood, -2) << "no pick of an older event";
  EXPECT_EQ(User().CurMode->GetMainFoodData().ResetTime.Ticks(), 0);
  // One copy and 70 coins mark this event's progress, to be recognised when the event is entered a
  // second time.
  Stage().SlotState.begin()->second->OpenSlot(1);
  User().CurMode->Money().Set(engine::BigInteger(70));

  switchTo(GameType::Main);
  EXPECT_EQ(User().CurMode, User().mainData.get());
  EXPECT_EQ(Restaurant().StageIdx, 3);
  EXPECT_EQ(User().CurMode->Money().Value(), engine::BigInteger(500));

  // The same event again: its stage, copies and money are kept.
  switchTo(GameType::Event);
  EXPECT_EQ(Restaurant().StageIdx, first->stage());
  EXPECT_EQ(Stage().SlotState.begin()->second->SlotCount, 1);
  EXPECT_EQ(User().CurMode->Money().Value(), engine::BigInteger(70));
  // The event was entered twice but joined once, so going back into the same event must not raise
  // the count.
  EXPECT_EQ(User().GetRecordCount(Config::RecordCountKeys::EventJoinCnt), 1);
}

}  // namespace
