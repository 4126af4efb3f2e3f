#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "event_shop_fixture.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "restaurant/flow/in_game_system.h"

namespace {

using event_shop_testing::BootedGame;
using event_shop_testing::FolderFiles;
using event_shop_testing::ReadFolder;

// The shipped theme 101 on event stage 10001: mission 1 wants machine 1 at level 5 (10 gems,
// 30 more with the pass), mission 2 machine 2 at level 5 (one event key), mission 3 machine 1
// opened (10 gems; a grade-4 costume with the pass).
constexpr int kTheme = 101;
constexpr int kEventStage = 10001;
constexpr int kEventKey = 3;

// The booted game in event play on the theme's first stage, every machine at level 1, with the
// mission-cleared popup held open until a test closes it.
class EventMissions {
 public:
  explicit EventMissions(const FolderFiles* previousRun = nullptr) : game(previousRun) {
    game.Events().screens.openMissionClear = [this](std::function<void()> closed) {
      ++popups;
      closePopup = std::move(closed);
    };
  }
  void Enter() {
    game.Root().InGameSystem().ChangeInGameMode(GameType::Event, false, {});
    game.Frames(10);
    auto stage = std::make_unique<StageData>();
    stage->Init(kEventStage, 3, 0, 0, 0);
    for (int machine = 1; machine <= 3; ++machine) {
      stage->SlotState.Add(machine,
                           std::make_shared<SlotData>(machine, machine == 1 ? 0 : 1, 1, 3.0f, 1));
    }
    game.User().eventData->SetStageData(std::move(stage));
  }
  SlotData& Slot(int machine) {
    return **game.User().eventData->GetStageData().SlotState.Find(machine);
  }
  int Order() { return game.User().userEventData.MissionOrderProperty.Value(); }
  int Gems() { return game.User().Cash.Value(); }

  BootedGame game;
  int popups = 0;
  std::function<void()> closePopup;
};

class EventMissionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(play.game.booted);
    play.Enter();
    ASSERT_EQ(play.game.User().userEventData.EventTheme, kTheme);
  }
  EventMissions play;
};

TEST_F(EventMissionsTest, AMissionPaysOnceHoweverOftenItsConditionOrPopupIsReported) {
  play.game.Events().InitMission();
  const int gems = play.Gems();
  play.Slot(1).LevelProperty.Set(5);
  play.Slot(1).LevelProperty.Set(6);
  play.game.Events().InitMission();  // a stage reload while the popup is up
  play.Slot(1).LevelProperty.Set(7);
  EXPECT_EQ(play.Order(), 1);
  EXPECT_EQ(play.Gems(), gems + 10);
  EXPECT_EQ(play.popups, 1);
  EXPECT_EQ(play.game.User().GetRecordValue(Config::RecordKeys::SeasonalMissionClear, kTheme), 1);
}

TEST_F(EventMissionsTest, TheNextMissionIsWatchedOnlyOnceThePopupsHaveClosed) {
  play.game.Events().InitMission();
  play.Slot(1).LevelProperty.Set(5);
  ASSERT_TRUE(play.closePopup);
  EXPECT_FALSE(play.game.Events().IsWatchingMission());
  // Met while the popups are up: it completes when they close, at once and once.
  play.Slot(2).LevelProperty.Set(5);
  EXPECT_EQ(play.Order(), 1);
  const std::function<void()> close = play.closePopup;
  close();
  close();
  EXPECT_EQ(play.Order(), 2);
  EXPECT_EQ(play.popups, 2);
  int keys = 0;
  for (const auto& item : play.game.User().ItemData) {
    keys += item->ItemIdx == kEventKey ? item->CountProperty.Value() : 0;
  }
  EXPECT_EQ(keys, 1);
}

TEST_F(EventMissionsTest, ThePassAddsThePremiumRewardToLaterMissions) {
  play.game.Events().InitMission();
  const int gems = play.Gems();
  play.Slot(1).LevelProperty.Set(5);
  EXPECT_EQ(play.Gems(), gems + 10);
  play.game.User().userEventData.PremiumPassProperty.Set(true);
  play.closePopup();
  play.Slot(2).LevelProperty.Set(5);
  play.closePopup();
  const std::size_t costumes = play.game.User().CostumeData.Count();
  // Mission 3: machine 1 opened; its premium reward is one costume at level 1.
  play.Slot(1).SlotCountProperty.Set(1);
  EXPECT_EQ(play.Order(), 3);
  EXPECT_EQ(play.Gems(), gems + 10 + 30 + 10);
  ASSERT_EQ(play.game.User().CostumeData.Count(), costumes + 1);
  const auto& costume = play.game.User().CostumeData[costumes];
  EXPECT_EQ(costume->CostumeGrade, 4);
  EXPECT_EQ(costume->CostumeLevel, 1);
}

TEST_F(EventMissionsTest, AnAllMachinesMissionCountsMachinesNotOpenedYet) {
  // Mission 5 wants every machine at level 10 and pays a grade-3 costume.
  play.game.User().userEventData.MissionOrderProperty.Set(4);
  play.Slot(2).LevelProperty.Set(10);
  play.Slot(3).LevelProperty.Set(10);
  play.game.Events().InitMission();
  const std::size_t costumes = play.game.User().CostumeData.Count();
  EXPECT_EQ(play.Order(), 4) << "machine 1 is not opened and still at level 1";
  play.Slot(1).LevelProperty.Set(10);
  EXPECT_EQ(play.Order(), 5);
  ASSERT_EQ(play.game.User().CostumeData.Count(), costumes + 1);
  EXPECT_EQ(play.game.User().CostumeData[costumes]->CostumeGrade, 3);
  EXPECT_EQ(play.game.User().CostumeData[costumes]->CostumeLevel, 1);
}

TEST_F(EventMissionsTest, NothingIsWatchedInMainPlayOrOnAnotherStage) {
  play.game.User().eventData->GetStageData().StageIdx = kEventStage + 1;
  play.game.Events().InitMission();
  play.Slot(1).LevelProperty.Set(5);
  EXPECT_EQ(play.Order(), 0);
  EXPECT_FALSE(play.game.Events().IsWatchingMission());
}

TEST(EventMissionsRestart, ACompletedMissionIsNotPaidAgainAfterARestart) {
  FolderFiles saved;
  int gems = 0;
  {
    EventMissions first;
    ASSERT_TRUE(first.game.booted);
    first.Enter();
    first.game.Events().InitMission();
    first.Slot(1).LevelProperty.Set(5);
    ASSERT_EQ(first.Order(), 1);
    gems = first.Gems();
    first.game.User().Save(true);
    saved = ReadFolder(first.game.boot.data.Path());
  }
  EventMissions second(&saved);
  ASSERT_TRUE(second.game.booted);
  // The saved last mode brings the player back into the event, where the chain is set up again.
  EXPECT_EQ(second.game.Root().CurGameType, GameType::Event);
  second.game.Events().InitMission();
  second.Slot(1).LevelProperty.Set(9);
  EXPECT_EQ(second.Order(), 1);
  EXPECT_EQ(second.Gems(), gems);
  EXPECT_EQ(second.popups, 0);
  EXPECT_TRUE(second.game.Events().IsWatchingMission());
}

}  // namespace
