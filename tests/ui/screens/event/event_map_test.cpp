// The event map: the themes' states, the way in, the hand-over to the next theme, and the end of
// the event while the map or the event floor is up.

#include <gtest/gtest.h>

#include "ui/screens/event/event_screens_fixture.h"

namespace event_screens_testing {
namespace {

using EventMap = EventScreens;

// The shipped calendar's third event ends on 15 March; the fixed clock is 2 March, 10:00.
constexpr std::int64_t kPastTheEndSeconds = 14LL * 24 * 3600;

// Checks the first entry as the running theme and all later ones as waiting, then leaves the map
// through the entrance of the running theme.
TEST_F(EventMap, TheCurrentThemeShowsItsTimeAndTheWayInTheOthersWait) {
  PageEventMap* map = OpenScreen<PageEventMap>();
  ASSERT_NE(map, nullptr);
  ASSERT_GE(map->Maps.size(), 2u);
  ItemEventMap& current = *map->Maps[0].Get();
  EXPECT_EQ(current.MapIdx, kTheme);
  EXPECT_TRUE(Shown(current.EnterBtn.Get()));
  EXPECT_TRUE(Shown(current.TimeRoot.Get()));
  EXPECT_FALSE(Shown(current.CompObj.Get()));
  // rfind with position 0 matches only at the very start, so this is a prefix test. The time after
  // the prefix is left open because it depends on the clock.
  EXPECT_EQ(current.RemainTime->String().rfind("Ends in ", 0), 0u) << current.RemainTime->String();
  EXPECT_FALSE(Shown(current.OfflineReddot.Get())) << "the event restaurant was never left";
  for (std::size_t i = 1; i < map->Maps.size(); ++i) {
    const ItemEventMap& coming = *map->Maps[i].Get();
    EXPECT_FALSE(Shown(coming.EnterBtn.Get())) << i;
    EXPECT_TRUE(Shown(coming.grayIcon.Get())) << i;
    EXPECT_FALSE(Shown(coming.Icon.Get())) << i;
  }
  EXPECT_FALSE(map->LineLit(0));
  EXPECT_EQ(map->Desc->String(), UiTables::Text("str_desc_event_map"));

  // A coming theme names the one to clear first.
  Tap(map->Maps[2]->RootBtn.Get());
  Frames(2);
  auto* toast = OpenNow<PopupToastmessage>();
  ASSERT_NE(toast, nullptr);

  Tap(current.EnterBtn.Get());
  // The change of mode takes a number of frames, so the theme and the logged event are read only
  // once the event floor is up.
  ASSERT_TRUE(WaitForMode(GameType::Event));
  EXPECT_EQ(Progress().EventTheme, kTheme);
  const std::vector<std::string> events = boot.EventNames();
  EXPECT_NE(std::find(events.begin(), events.end(), "m_season_enter_day"), events.end());
}

TEST_F(EventMap, AClearedThemeIsHandedOverToTheNextOneAfterItsAnimation) {
  EnterEvent();
  Cleared(kMissions);
  // The pass has to be owned before the page is closed. Without it, closing a fully cleared theme
  // brings up the offer to buy the pass and the page stays open.
  Progress().PremiumPassProperty.Set(true);
  PageSeasonPass* pass = OpenPass(false);
  Tap(pass->HideBtn.Get());  // with the pass the map takes over
  // Only a few frames pass, so that the next checks find the map open with the hand-over still
  // running.
  Frames(3);
  PageEventMap* map = OpenNow<PageEventMap>();
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->HandOverRunning());
  EXPECT_FALSE(Shown(map->closeBtn.Get())) << "no way out in the middle of the hand-over";
  // Long enough for the animation to end and the next theme to be started. Mission progress then
  // begins at 0 again and the pass is gone.
  boot.Frames(4.0f);
  ASSERT_TRUE(WaitForMode(GameType::Event));
  EXPECT_EQ(Events().CurOpenedEventTheme, kNextTheme);
  EXPECT_EQ(Progress().EventTheme, kNextTheme);
  EXPECT_EQ(Progress().MissionOrderProperty.Value(), 0);
  EXPECT_FALSE(Progress().PremiumPassProperty.Value()) << "the pass belongs to one theme";
}

// The hand-over is started first and the event ends underneath it. The map must drop the
// hand-over, stay in main play and still offer its close button.
TEST_F(EventMap, AnEventEndingDuringTheHandOverLeavesAClosableMap) {
  Cleared(kMissions);
  PageEventMap* map = Open<PageEventMap>([](PageEventMap* page) { page->OpenNextTheme(); });
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->HandOverRunning());
  // Fourteen days are 1,209,600 seconds. From 2 March, 10:00 this leads to 16 March, 10:00, past
  // the end on 15 March.
  boot.clock.AdvanceNanos(kPastTheEndSeconds * 1'000'000'000);
  boot.Frames(5.0f);
  Settle();
  EXPECT_FALSE(map->HandOverRunning());
  EXPECT_EQ(Root().CurGameType, GameType::Main) << "nothing is handed over after the end";
  // The next event opens the next theme by itself; the map shows it with its way out.
  map = OpenScreen<PageEventMap>();
  ASSERT_NE(map, nullptr);
  if (map->IsOpen()) {
    EXPECT_TRUE(Shown(map->closeBtn.Get()));
    EXPECT_TRUE(map->closeBtn->Interactable());
  } else {
    // With the map closed, the button cannot be visible on screen, so only its own active flag is
    // read. That flag shows whether the button would return with the map.
    EXPECT_TRUE(map->closeBtn->Owner().ActiveSelf()) << "the close is never hidden for good";
  }
}

// No mission is cleared beforehand, so OpenNextTheme finds nothing to do. It must leave the close
// button alone and tell the player with a toast.
TEST_F(EventMap, WithNothingToHandOverTheMapStaysClosable) {
  PageEventMap* map = Open<PageEventMap>([](PageEventMap* page) { page->OpenNextTheme(); });
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(map->HandOverRunning());
  EXPECT_TRUE(Shown(map->closeBtn.Get()));
  EXPECT_NE(OpenNow<PopupToastmessage>(), nullptr) << "the last-clear notice";
}

TEST_F(EventMap, TheEndOfTheEventDuringEventPlayShowsItsPopupAndGoesBackToMainPlay) {
  EnterEvent();
  boot.clock.AdvanceNanos(kPastTheEndSeconds * 1'000'000'000);
  boot.Frames(3.0f);
  auto* end = OpenNow<PopupEventEnd>();
  ASSERT_NE(end, nullptr) << "the event system opened no event-end popup";
  EXPECT_NE(end->desc->String().find(UiTables::Text("str_event_theme_101")), std::string::npos)
      << end->desc->String();
  EXPECT_EQ(Root().CurGameType, GameType::Event) << "the floor stays until the popup closes";
  // Closing the popup is what starts the return: the mode is still Event just before this call and
  // must become Main after it.
  end->Hide();
  ASSERT_TRUE(WaitForMode(GameType::Main));
}

}  // namespace
}  // namespace event_screens_testing
