/*
 * Takes a whole booted game through its event mode: entering and leaving, the event's end reached
 * in play, during loading and from main play, the offline badge and the cat offer. The tests
 * switch modes and run frames until the switch is through, then move the clock and call
 * UpdateOneSeconds, which notices that time has passed. The end of an event clears its data and
 * makes the next calendar row current. A player still inside is sent back to main play through the
 * end popup's callback, so both halves are checked separately.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "event_shop_fixture.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "restaurant/flow/in_game_system.h"
#include "systems/game_notification_system.h"

namespace {

using event_shop_testing::BootedGame;

// SetReward takes its type and id as plain ints, hence the casts.
constexpr int kMoney = static_cast<int>(Config::RewardType::Currency);
constexpr int kMoneyId = static_cast<int>(Config::CurrencyID::Money);
// The shipped calendar's third event holds the fixed clock; its first theme starts on the event
// stage 10001, whose first mission wants machine 1 at level 5 for 10 gems.
constexpr int kOpenEvent = 3;
// Current once event 3 is over, but not open yet at that moment.
constexpr int kNextEvent = 4;
constexpr int kTheme = 101;
constexpr int kEventStage = 10001;

// Starts in main play with event 3 open to enter. Mission tests must also call BuildEventStage and
// then InitMission, in that order, since the chain watches the machines of that stage.
class EventPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running against a game that did not boot.
    ASSERT_TRUE(game.booted);
    // The system's own flow: its popups close at once (the screens have their own tests).
    game.Events().screens.openEventEnd = [](int, std::function<void()> closed) { closed(); };
    game.Events().screens.openMissionClear = [](std::function<void()> closed) { closed(); };
    ASSERT_EQ(game.Root().CurGameType, GameType::Main);
    ASSERT_EQ(game.Events().CurOpenedEventIdx.Value(), kOpenEvent);
    ASSERT_TRUE(game.Events().isEnableEnter());
  }
  // ChangeInGameMode only starts the switch and later frames finish it, so the mode may be checked
  // after the ten frames. The loading test does without this helper because it needs the moment in
  // between.
  void SwitchTo(GameType type) {
    game.Root().InGameSystem().ChangeInGameMode(type, false, {});
    game.Frames(10);
  }
  // What the stage flow builds on entering: the theme's first event stage.
  void BuildEventStage() {
    auto stage = std::make_unique<StageData>();
    stage->Init(kEventStage, 3, 0, 0, 0);
    for (int machine = 1; machine <= 3; ++machine) {
      stage->SlotState.Add(machine, std::make_shared<SlotData>(machine, 1, 1, 3.0f, 1));
    }
    game.User().eventData->SetStageData(std::move(stage));
  }
  // Find's result is dereferenced unchecked, first to the stored pointer and then to the slot, so
  // the machine must be one the stage holds.
  SlotData& EventSlot(int machine) {
    return **game.User().eventData->GetStageData().SlotState.Find(machine);
  }
  // Takes the mode as an argument instead of reading CurMode, so the wallet of the mode not being
  // played can be checked too.
  engine::BigInteger Money(IUserDataMode& mode) { return mode.Money().Value(); }

  BootedGame game;
};

// Different amounts, 500 in main play and 70 in the event, make a mix-up of the two wallets show
// after each switch.
TEST_F(EventPlay, EnteringAndLeavingKeepsEachModesMoneyAndDataApart) {
  UserDataSystem& user = game.User();
  user.mainData->Money().Set(engine::BigInteger(500));

  SwitchTo(GameType::Event);
  EXPECT_EQ(game.Root().CurGameType, GameType::Event);
  EXPECT_EQ(user.GetDataState(), DataState::Event);
  EXPECT_EQ(user.CurMode, user.eventData.get());
  EXPECT_EQ(user.userEventData.EventIdx, kOpenEvent);
  EXPECT_EQ(user.userEventData.EventTheme, kTheme);
  EXPECT_EQ(user.GetRecordCount(Config::RecordCountKeys::EventJoinCnt), 1);
  EXPECT_EQ(Money(*user.eventData), engine::BigInteger(0));
  // The reward names no mode and goes to the current one: the event's 0 becomes 70 while main play
  // keeps its 500.
  user.SetReward(kMoney, kMoneyId, engine::BigInteger(70), true);

  SwitchTo(GameType::Main);
  EXPECT_EQ(game.Root().CurGameType, GameType::Main);
  EXPECT_EQ(user.CurMode, user.mainData.get());
  EXPECT_EQ(Money(*user.mainData), engine::BigInteger(500));
  EXPECT_EQ(Money(*user.eventData), engine::BigInteger(70));
  EXPECT_EQ(user.eventData->LastLoginTime(), game.Now());

  // The same event again: its data is kept and the entry is not counted twice.
  SwitchTo(GameType::Event);
  EXPECT_EQ(user.userEventData.EventIdx, kOpenEvent);
  EXPECT_EQ(user.GetRecordCount(Config::RecordCountKeys::EventJoinCnt), 1);
  EXPECT_EQ(Money(*user.eventData), engine::BigInteger(70));
  EXPECT_EQ(Money(*user.mainData), engine::BigInteger(500));
}

// The end comes in two steps. The tick past the end date clears the event and opens the popup
// while the event floor keeps running; the return to main play waits until the popup closes.
TEST_F(EventPlay, AnEventEndingWhilePlayedReturnsToMainPlayWithItsRewardsKept) {
  UserDataSystem& user = game.User();
  SwitchTo(GameType::Event);
  BuildEventStage();
  game.Events().InitMission();
  const int gems = user.Cash.Value();
  EventSlot(1).LevelProperty.Set(5);
  ASSERT_EQ(user.Cash.Value(), gems + 10);
  ASSERT_EQ(user.userEventData.MissionOrderProperty.Value(), 1);
  // The fixture's popup closed at once, so mission 2 is already being watched. Without this the
  // later check that watching has stopped would prove nothing.
  ASSERT_TRUE(game.Events().IsWatchingMission());

  int endedTheme = -1;
  std::function<void()> closeEndPopup;
  // Replaces the fixture's hook and holds the callback back, which keeps the popup up for the
  // checks below.
  game.Events().screens.openEventEnd = [&](int theme, std::function<void()> closed) {
    endedTheme = theme;
    closeEndPopup = std::move(closed);
  };
  // Whole seconds to the end. The end second itself still counts as open, so with 100 seconds left
  // the clock moves 101.
  const auto toEnd =
      (game.Events().endDate.Ticks() - game.Now().Ticks()) / engine::DateTime::kTicksPerSecond;
  game.boot.clock.AdvanceSeconds(toEnd + 1);
  game.Events().UpdateOneSeconds();

  EXPECT_EQ(endedTheme, kTheme);
  ASSERT_TRUE(closeEndPopup);
  // Under the popup the floor still runs: nothing of it may complete a mission or offer a cat.
  EXPECT_FALSE(game.Events().IsWatchingMission());
  // Mission 2 asks for level 5 on this machine, so level 50 would complete it if the chain were
  // still watched.
  EventSlot(2).LevelProperty.Set(50);
  game.Events().UpdateOneSeconds();
  EXPECT_FALSE(game.Events().EventStaffProperty.Value());
  EXPECT_EQ(user.Cash.Value(), gems + 10);
  // Already set while the popup is up, so a restart at this point would not lead back into the
  // ended event.
  EXPECT_EQ(user.LastMode, GameType::Main);
  EXPECT_EQ(user.userEventData.EventIdx, -1);
  EXPECT_EQ(game.Events().CurOpenedEventIdx.Value(), kNextEvent);

  // The second call must change nothing, as a popup may report its closing twice.
  closeEndPopup();
  closeEndPopup();
  game.Frames(10);
  EXPECT_EQ(game.Root().CurGameType, GameType::Main);
  EXPECT_EQ(user.GetDataState(), DataState::Main);
  // A default time stands for no last visit. The event's money is gone with it, while gems belong
  // to the player and stay.
  EXPECT_EQ(user.eventData->LastLoginTime(), engine::DateTime());
  EXPECT_EQ(Money(*user.eventData), engine::BigInteger(0));
  EXPECT_EQ(user.Cash.Value(), gems + 10);
  EXPECT_EQ(user.GetRecordValue(Config::RecordKeys::SeasonalMissionClear, kTheme), 1);
}

TEST_F(EventPlay, AnEventEndingWhileItsStageStillLoadsReturnsToMainPlayOnceLoaded) {
  const auto toEnd =
      (game.Events().endDate.Ticks() - game.Now().Ticks()) / engine::DateTime::kTicksPerSecond;
  game.boot.clock.AdvanceSeconds(toEnd);
  ASSERT_TRUE(game.Events().isEnableEnter());
  // Entered at the last second; the end passes while the event stage is still starting.
  game.Root().InGameSystem().ChangeInGameMode(GameType::Event, false, {});
  // One frame leaves the switch half done: the data is already the event's, but its stage is still
  // starting.
  game.Frames(1);
  ASSERT_TRUE(game.Root().InGameSystem().IsStageStartInFlight());
  ASSERT_EQ(game.User().GetDataState(), DataState::Event);
  game.boot.clock.AdvanceSeconds(1);
  game.Events().UpdateOneSeconds();
  EXPECT_EQ(game.User().userEventData.EventIdx, -1);
  // Twice the usual ten frames, for the event stage to finish loading and the switch back to
  // follow.
  game.Frames(20);
  EXPECT_FALSE(game.Root().InGameSystem().IsStageStartInFlight());
  EXPECT_EQ(game.Root().CurGameType, GameType::Main);
  EXPECT_EQ(game.User().GetDataState(), DataState::Main);
  EXPECT_EQ(game.User().LastMode, GameType::Main);
}

TEST_F(EventPlay, TheEndPassingInMainPlayResetsTheEventAndOpensTheNextRowInTheSameTick) {
  UserDataSystem& user = game.User();
  SwitchTo(GameType::Event);
  // Having been inside leaves event data behind for the end to clear.
  SwitchTo(GameType::Main);
  bool popup = false;
  game.Events().screens.openEventEnd = [&](int, std::function<void()>) { popup = true; };
  const auto toEnd =
      (game.Events().endDate.Ticks() - game.Now().Ticks()) / engine::DateTime::kTicksPerSecond;
  game.boot.clock.AdvanceSeconds(toEnd);
  // The end second itself still lets the player in.
  EXPECT_TRUE(game.Events().isEnableEnter());
  // The clock stands exactly on the end second. Entry was still allowed a moment ago, and this
  // tick closes it.
  game.Events().UpdateOneSeconds();
  EXPECT_FALSE(popup);
  EXPECT_EQ(user.userEventData.EventIdx, -1);
  EXPECT_EQ(game.Events().CurOpenedEventIdx.Value(), kNextEvent);
  EXPECT_FALSE(game.Events().EventOpenProperty.Value());
  EXPECT_FALSE(game.Events().isEnableEnter());
  game.Events().UpdateOneSeconds();
  EXPECT_GT(game.Events().EventTimeProperty.Value(), 0);
}

// The two passes differ in whether the badge was lit before the end. A lit one must go out, and a
// waiting one must not light afterwards.
TEST(EventPlayBadge, AnEndedEventLeavesNoOfflineRewardBadgeForTheEventMode) {
  using Category = GameNotificationSystem::NotificationCategory;
  for (const bool checkedBeforeTheEnd : {true, false}) {
    SCOPED_TRACE(checkedBeforeTheEnd ? "badge already on" : "badge still waiting");
    BootedGame run;
    ASSERT_TRUE(run.booted);
    run.Root().InGameSystem().ChangeInGameMode(GameType::Event, false, {});
    run.Frames(10);
    run.Root().InGameSystem().ChangeInGameMode(GameType::Main, false, {});
    run.Frames(10);
    GameNotificationSystem& badges = run.Root().GameNotification();
    // The pointer is kept for the whole pass, which works while nothing calls Create, as a rebuild
    // replaces the entries.
    const auto* badge = badges.GetData(Category::OppositeGameTypeOfflineBoost, -1, -1);
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->on.Value()) << "the event was just left";
    const auto toEnd =
        (run.Events().endDate.Ticks() - run.Now().Ticks()) / engine::DateTime::kTicksPerSecond;
    // Away from the event longer than its offline reward needs, then past its end.
    run.boot.clock.AdvanceSeconds(toEnd - 1);
    if (checkedBeforeTheEnd) {
      badges.UpdateOneSeconds();
      EXPECT_TRUE(badge->on.Value());
    }
    // One second short of the end plus two puts the clock one second past it.
    run.boot.clock.AdvanceSeconds(2);
    run.Events().UpdateOneSeconds();
    ASSERT_EQ(run.User().userEventData.EventIdx, -1);
    EXPECT_FALSE(badge->on.Value());
    badges.UpdateOneSeconds();
    EXPECT_FALSE(badge->on.Value()) << "the ended event has no offline time to earn";
  }
}

// Reaching the appear time exactly is enough to show the offer, which also clears the show time.
// At the limit of staff the offer is withdrawn, and one place freed brings it back on the next
// tick without a new wait.
TEST_F(EventPlay, TheRapidCatOfferFollowsItsShowTimeAndTheLimit) {
  UserDataSystem& user = game.User();
  SwitchTo(GameType::Event);
  Varnholt::EventSystem& events = game.Events();
  // Entering sets the first offer after the appear time.
  EXPECT_FALSE(events.EventStaffProperty.Value());
  game.boot.clock.AdvanceSeconds(events.event_rapidcat_apeeartime);
  events.UpdateOneSeconds();
  EXPECT_TRUE(events.EventStaffProperty.Value());
  EXPECT_EQ(user.userEventData.EventStaffShowTime, engine::DateTime());

  for (int i = 0; i < events.event_rapidcat_max_count; ++i) {
    user.userEventData.EventStaffs.emplace_back(i, engine::DateTime());
  }
  events.UpdateOneSeconds();
  EXPECT_FALSE(events.EventStaffProperty.Value());
  user.userEventData.EventStaffs.pop_back();
  events.UpdateOneSeconds();
  EXPECT_TRUE(events.EventStaffProperty.Value());
}

}  // namespace
