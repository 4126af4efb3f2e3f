/*
 * Checks which row of the event schedule is open at a given time, how that changes as the clock
 * moves, and what happens to a player's entry on the way. Most tests give rows as seconds from
 * now; Use turns them into date texts, hands the tables to the event system and runs Init, which
 * picks a row at once. UpdateOneSeconds then refreshes the countdown and moves to the next row
 * when one ends. The last tests run the master data check instead, which must report the rows this
 * rule can never open or enter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/time/time_system.h"
#include "event_shop_fixture.h"
#include "masterdata/event_tables.h"
#include "masterdata/master_data_check.h"
#include "masterdata/table_builder.h"
#include "masterdata/tables.h"

namespace {

using event_shop_testing::BootedGame;
using event_shop_testing::EventRow;
using event_shop_testing::UsDateText;
using Varnholt::testing::AddRows;

// MakeTables gives this theme two missions and the next one a single mission, so clear records of
// 2 and 1 finish them.
constexpr int kFirstTheme = 7;

Varnholt::EventMapData MapRow(int theme) {
  Varnholt::EventMapData row;
  row.theme(theme);
  return row;
}

Varnholt::EventMissionData MissionRow(int theme, int order) {
  Varnholt::EventMissionData row;
  row.theme(theme);
  row.order(order);
  return row;
}

// A calendar row given by seconds from now; an empty text stands for a date that is not one.
struct Window {
  // The seconds count from the moment the tables are made, and a negative value lies in the past.
  // When a bad flag is set, the seconds on that side are ignored.
  int idx;
  long long startSeconds;
  long long endSeconds;
  bool badStart = false;
  bool badEnd = false;
};

// The windows keep their order in the table, which matters because the schedule rule depends on
// row order as well as on dates.
std::unique_ptr<Varnholt::Tables> MakeTables(const std::vector<Window>& windows,
                                             engine::DateTime now) {
  auto tables = std::make_unique<Varnholt::Tables>();
  std::vector<Varnholt::EventInfoData> rows;
  for (const Window& w : windows) {
    // Both texts fail as dates in different ways: one is no date at all, the other has the right
    // shape but a month of 31.
    rows.push_back(EventRow(w.idx, w.badStart ? "soon" : UsDateText(now.AddSeconds(w.startSeconds)),
                            w.badEnd ? "31/31/2026" : UsDateText(now.AddSeconds(w.endSeconds))));
  }
  AddRows<Varnholt::EventInfo>(*tables, rows);
  AddRows<Varnholt::EventMap>(*tables, {MapRow(kFirstTheme), MapRow(kFirstTheme + 1)});
  AddRows<Varnholt::EventMission>(*tables, {MissionRow(kFirstTheme, 1), MissionRow(kFirstTheme, 2),
                                            MissionRow(kFirstTheme + 1, 1)});
  // The lookups are built once all rows are in, and an empty result means that no row was refused.
  EXPECT_TRUE(tables->BuildLookups().empty());
  return tables;
}

class EventCalendar : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game.booted); }
  void Use(const std::vector<Window>& windows) {
    // The assignment frees the tables of an earlier call, and the event system is given a plain
    // pointer, so SetTables has to follow before anything else uses the events.
    tables = MakeTables(windows, game.Now());
    game.Events().SetTables(tables.get());
    game.Events().Init();
  }

  // A new run of the game whose clock stands `seconds` away from now (negative: behind): the
  // game clock starts again from the device clock, as it does when the time server is out of
  // reach. Within one run the game clock never goes back.
  void RestartClock(long long seconds) {
    game.boot.clock.AdvanceSeconds(seconds);
    // Setting the clock again after the shift starts a new count from the moved time; without it
    // the game clock would not go back. The empty header stands for a time server that gave no
    // answer.
    TimeSystem::SetClock(&game.boot.clock);
    TimeSystem::SetStandardTimeFromHeader(std::nullopt);
  }

  BootedGame game;
  std::unique_ptr<Varnholt::Tables> tables;
};

struct CalendarCase {
  const char* name;
  std::vector<Window> windows;
  int opened;
  // Counts down to the start while the row is upcoming and to the end once it has started; -1 when
  // no row is open.
  int seconds;  // EventTimeProperty
  bool started;
  // Stays false in all of these cases, even with an empty schedule: waiting for a new event means
  // that the themes are used up, not that no row is running.
  bool waitNew;
};

TEST_F(EventCalendar, OpensTheRowTheScheduleRulePicks) {
  const CalendarCase cases[] = {
      {"empty schedule", {}, -1, -1, false, false},
      {"before the first row", {{1, 100, 200}}, 1, 100, false, false},
      {"inside the only row", {{1, -100, 200}}, 1, 200, true, false},
      {"in a gap, the next row is upcoming", {{1, -300, -100}, {2, 50, 300}}, 2, 50, false, false},
      {"after the last row", {{1, -300, -100}, {2, -90, -10}}, -1, -1, false, false},
      {"overlapping rows: the earlier runs to its end",
       {{1, -100, 200}, {2, -50, 400}},
       1,
       200,
       true,
       false},
      {"out of order: a row ending first is never opened",
       {{1, -100, 400}, {2, -50, 200}},
       1,
       400,
       true,
       false},
      {"an end that is no date skips the row",
       {{1, -100, 0, false, true}, {2, -50, 100}},
       2,
       100,
       true,
       false},
      {"a start that is no date counts as started",
       {{1, 0, 100, true, false}},
       1,
       100,
       true,
       false},
  };
  for (const CalendarCase& c : cases) {
    SCOPED_TRACE(c.name);
    Use(c.windows);
    Varnholt::EventSystem& events = game.Events();
    EXPECT_EQ(events.CurOpenedEventIdx.Value(), c.opened);
    EXPECT_EQ(events.isWaitNewEvent(), c.waitNew);
    EXPECT_EQ(events.EventOpenProperty.Value(), c.started);
    EXPECT_EQ(events.isEnableEnter(), c.started);
    // With no open row, Init alone must have put the countdown back to -1, although an earlier
    // case left a number there. With an open row, a tick without clock time fills it in.
    if (c.opened > 0) {
      EXPECT_EQ(events.CurOpenedEventTheme, kFirstTheme);
      events.UpdateOneSeconds();
    }
    EXPECT_EQ(events.EventTimeProperty.Value(), c.seconds);
  }
}

TEST_F(EventCalendar, TheLaterOfTwoOverlappingRowsOpensOnceTheEarlierHasEnded) {
  Use({{1, -100, 200}, {2, -50, 400}});
  game.boot.clock.AdvanceSeconds(200);
  // Row 1 ends in this tick and row 2, begun 250 s ago, opens as already started. Its countdown is
  // read after one more tick: 400 - 200 = 200.
  game.Events().UpdateOneSeconds();
  // At the end second the first row is still the one; the next tick moves on.
  EXPECT_EQ(game.Events().CurOpenedEventIdx.Value(), 2);
  EXPECT_TRUE(game.Events().EventOpenProperty.Value());
  game.Events().UpdateOneSeconds();
  EXPECT_EQ(game.Events().EventTimeProperty.Value(), 200);
}

TEST_F(EventCalendar, AnUpcomingRowTurnsOpenAtTheFirstTickAtItsStart) {
  Use({{1, 3, 100}});
  // The row is checked before each step, so it must be closed at 0, 1 and 2 s and open at the tick
  // that reaches 3 s. From then on the countdown runs to the end: 100 - 3 = 97.
  for (int second = 0; second < 3; ++second) {
    EXPECT_FALSE(game.Events().EventOpenProperty.Value());
    EXPECT_FALSE(game.Events().isEnableEnter());
    game.boot.clock.AdvanceSeconds(1);
    game.Events().UpdateOneSeconds();
  }
  EXPECT_TRUE(game.Events().EventOpenProperty.Value());
  EXPECT_TRUE(game.Events().isEnableEnter());
  EXPECT_EQ(game.Events().EventTimeProperty.Value(), 97);
}

TEST_F(EventCalendar, EveryThemeClearedLeavesARowThatOffersNothingButToItsPlayers) {
  Use({{1, -100, 200}});
  game.User().SetRecordValue(Config::RecordKeys::SeasonalMissionClear, 2, kFirstTheme);
  game.Events().Init();
  EXPECT_EQ(game.Events().AllClearEventCount, 1);
  // The clear record of 2 covers both missions of theme 7, so the same row now offers theme 8.
  EXPECT_EQ(game.Events().CurOpenedEventTheme, kFirstTheme + 1);
  EXPECT_EQ(game.Events().CurOpenedEventIdx.Value(), 1);

  game.User().SetRecordValue(Config::RecordKeys::SeasonalMissionClear, 1, kFirstTheme + 1);
  game.Events().Init();
  EXPECT_EQ(game.Events().AllClearEventCount, 2);
  // The row still has 200 s to run, but no theme is left for it. The waiting flag tells this apart
  // from a gap in the schedule.
  EXPECT_EQ(game.Events().CurOpenedEventIdx.Value(), -1);
  EXPECT_TRUE(game.Events().isWaitNewEvent());
  EXPECT_FALSE(game.Events().isEnableEnter());

  // A player already in the event keeps it and its saved theme until the row ends.
  game.User().userEventData.SetEventIdx(1, kFirstTheme + 1, game.Now(), 0);
  game.Events().Init();
  EXPECT_EQ(game.Events().CurOpenedEventIdx.Value(), 1);
  EXPECT_EQ(game.Events().CurOpenedEventTheme, kFirstTheme + 1);
  EXPECT_FALSE(game.Events().isWaitNewEvent());
}

TEST_F(EventCalendar, TheClockMovedBackAcrossAnEndReopensTheRowAsANewEntry) {
  Use({{1, -100, 50}});
  game.User().userEventData.SetEventIdx(1, kFirstTheme, game.Now(), 0);
  // Gives the entry some progress, so the reset to 0 at the end of the event can be seen.
  game.User().userEventData.MissionOrderProperty.Set(1);
  // 60 s is past the end at 50 s and no later row exists, so the tick closes the event and clears
  // the player's entry.
  game.boot.clock.AdvanceSeconds(60);
  game.Events().UpdateOneSeconds();
  EXPECT_EQ(game.Events().CurOpenedEventIdx.Value(), -1);
  EXPECT_EQ(game.User().userEventData.EventIdx, -1);
  EXPECT_EQ(game.User().userEventData.MissionOrderProperty.Value(), 0);

  // A restart whose network time lies before the end: the row is there again, but the ended
  // entry stays ended and nothing of it comes back.
  RestartClock(-120);
  game.Events().Init();
  game.Events().UpdateOneSeconds();
  EXPECT_EQ(game.Events().CurOpenedEventIdx.Value(), 1);
  // The clock went to 60 - 120 = -60, and from there to the end at 50 is 110 s.
  EXPECT_EQ(game.Events().EventTimeProperty.Value(), 110);
  EXPECT_EQ(game.User().userEventData.EventIdx, -1);
  EXPECT_EQ(game.User().userEventData.MissionOrderProperty.Value(), 0);
}

TEST_F(EventCalendar, AClockSetBackAcrossAnEarlierEndKeepsTheEventThePlayerIsIn) {
  struct Case {
    const char* name;
    std::vector<Window> windows;
    // False where the clock now stands before the start of row 2, true where row 2 is already
    // running.
    bool enterable;  // at the clock set back
  };
  const Case cases[] = {
      {"back before the entered event's start", {{1, -100, 50}, {2, 60, 400}}, false},
      {"back into an overlap with the row above", {{1, -100, 50}, {2, -50, 400}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use(c.windows);
    UserDataSystem& user = game.User();
    // At 100 s row 1 is over and row 2 is running in both cases, so Init picks row 2.
    game.boot.clock.AdvanceSeconds(100);
    game.Events().Init();
    ASSERT_EQ(game.Events().CurOpenedEventIdx.Value(), 2);
    user.userEventData.SetEventIdx(2, kFirstTheme, game.Now(), 0);
    // Progress, pass and money are kept apart from the event index, so each is checked on its own
    // after the clock change.
    user.userEventData.MissionOrderProperty.Set(1);
    user.userEventData.PremiumPassProperty.Set(true);
    user.eventData->Money().Set(engine::BigInteger(70));

    // A restart on a clock 80 s behind: inside row 1, before row 2's end.
    RestartClock(-80);
    game.Events().Init();
    game.Events().UpdateOneSeconds();
    EXPECT_EQ(game.Events().CurOpenedEventIdx.Value(), 2);
    EXPECT_EQ(game.Events().CurOpenedEventTheme, kFirstTheme);
    EXPECT_EQ(game.Events().isEnableEnter(), c.enterable);
    EXPECT_EQ(user.userEventData.EventIdx, 2);
    EXPECT_EQ(user.userEventData.MissionOrderProperty.Value(), 1);
    EXPECT_TRUE(user.userEventData.PremiumPassProperty.Value());
    EXPECT_EQ(user.eventData->Money().Value(), engine::BigInteger(70));

    // Its own end still ends it.
    game.boot.clock.AdvanceSeconds(400);
    game.Events().UpdateOneSeconds();
    EXPECT_EQ(user.userEventData.EventIdx, -1);
    EXPECT_FALSE(user.userEventData.PremiumPassProperty.Value());
    // Takes back the 420 s, so the next case starts at the same clock time as this one.
    RestartClock(-420);
  }
}

// The dates can be fixed texts because the check is given nothing but the tables and compares the
// rows with each other. An empty error list means the schedule is accepted.
struct CheckCase {
  const char* name;
  std::vector<Varnholt::EventInfoData> rows;
  // "rows[i].column" and a piece of its message, for every EventInfo error, in order.
  std::vector<std::pair<std::string, std::string>> errors;
};

// A row must end later than every row above it, not just the one before. In the long-first-row
// case, event 3 ends after event 2 but before event 1 and is reported, and event 4 fails with an
// equal end, as 12:00:00 AM is the same moment. Event 5 ends later and passes. A row whose end is
// no date does not count against the rows below it.
TEST(EventCalendarCheck, NamesEveryRowTheCalendarCanNeverOpenOrEnter) {
  const CheckCase cases[] = {
      {"overlapping rows the rule opens one after the other",
       {EventRow(1, "1/1/2026", "1/20/2026"), EventRow(2, "1/10/2026", "2/1/2026")},
       {}},
      {"a row inside the row above it",
       {EventRow(1, "1/1/2026", "1/20/2026"), EventRow(2, "1/10/2026", "2/1/2026"),
        EventRow(3, "1/15/2026", "1/25/2026")},
       {{"rows[2].end_date", "event 3 ends no later than event 2 (rows[1])"}}},
      {"rows out of order under a long first row",
       {EventRow(1, "1/1/2026", "3/1/2026"), EventRow(2, "1/2/2026", "1/10/2026"),
        EventRow(3, "1/12/2026", "2/1/2026"), EventRow(4, "2/20/2026", "3/1/2026 12:00:00 AM"),
        EventRow(5, "2/25/2026", "4/1/2026")},
       {{"rows[1].end_date", "event 2 ends no later than event 1 (rows[0])"},
        {"rows[2].end_date", "event 3 ends no later than event 1 (rows[0])"},
        {"rows[3].end_date", "event 4 ends no later than event 1 (rows[0])"}}},
      {"an end that is no date, and the row after it",
       {EventRow(1, "1/1/2026", "1/20/2026"), EventRow(2, "2/1/2026", "not a date"),
        EventRow(3, "2/2/2026", "3/1/2026")},
       {{"rows[1].end_date", "\"not a date\" is not a month/day/year date, so event 2 is never"}}},
      {"a start that is no date",
       {EventRow(1, "31/1/2026", "2/20/2026")},
       {{"rows[0].start_date", "so event 1 counts as started from the first day"}}},
      {"a start after the end",
       {EventRow(1, "2/21/2026", "2/20/2026")},
       {{"rows[0].start_date", "event 1 starts no earlier than it ends"}}},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    Varnholt::Tables tables;
    AddRows<Varnholt::EventInfo>(tables, c.rows);
    ASSERT_TRUE(tables.BuildLookups().empty());
    std::vector<std::string> texts;
    for (const auto& error : Varnholt::CheckMasterData(tables)) {
      // The other tables are empty here, so whatever the check says about them is left out.
      if (error.file == "EventInfo.json") {
        texts.push_back(error.ToString());
      }
    }
    // The sizes must match before the loop, which uses one index for both lists. The first message
    // is shown on failure, if there is one.
    ASSERT_EQ(texts.size(), c.errors.size()) << (texts.empty() ? "" : texts.front());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // Place and message are looked for separately, so the wording between and after the two
      // pieces is free to differ.
      EXPECT_NE(texts[i].find("EventInfo.json: " + c.errors[i].first + ": "), std::string::npos)
          << texts[i];
      EXPECT_NE(texts[i].find(c.errors[i].second), std::string::npos) << texts[i];
    }
  }
}

TEST(EventCalendarCheck, TheShippedCalendarOpensEveryRow) {
  // The boot is what loads the shipped tables into the shared instance that the check reads.
  game_root_testing::RootBoot boot;
  ASSERT_TRUE(boot.Boot());
  for (const auto& error : Varnholt::CheckMasterData(*Varnholt::Tables::Instance())) {
    // Errors in other tables do not fail this test; an EventInfo error fails it and prints its row
    // and reason.
    EXPECT_NE(error.file, "EventInfo.json") << error.ToString();
  }
}

}  // namespace
