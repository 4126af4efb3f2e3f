/*
 * Boots the game inside a running event and gives the event tests shared ways to reach a state:
 * entering event play, marking missions as cleared and opening the pass page. Entering goes
 * through the real mode change and polls until the floor exists, while clearing writes the
 * progress and lets the event system react. All helpers work on the one booted game, so a step
 * taken through one of them is seen by the others and by the screens opened later.
 */
#pragma once

// The event screens through the booted root on the shipped calendar (the fixed clock lies in
// its third event, theme 101, whose first mission wants machine 1 of stage 10001 at level 5).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/time/time_system.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/event_tables.h"
#include "playerdata/records/event_data.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/flow/in_game_system.h"
#include "systems/event_system.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/screens/booted_screen_fixture.h"
#include "ui/screens/collection/item_article.h"
#include "ui/screens/event/event_popups.h"
#include "ui/screens/event/item_event_map.h"
#include "ui/screens/event/item_season_pass.h"
#include "ui/screens/event/page_event_map.h"
#include "ui/screens/event/page_season_pass.h"

namespace event_screens_testing {

constexpr int kTheme = 101;
constexpr int kNextTheme = 102;
// Mission orders run from 1 to this number, so Cleared(kMissions) means that the whole theme is
// done.
constexpr int kMissions = 10;
constexpr int kGem = static_cast<int>(Config::CurrencyID::Cash);

class EventScreens : public screens_testing::BootedScreenTest {
 protected:
  void SetUp() override {
    BootedScreenTest::SetUp();
    // The event's tutorials are seen: they would hold the screens under their masks.
    User().Tutorial.push_back("6");
    User().Tutorial.push_back("7");
    // These two hold the precondition for every test built on the fixture: theme 101 is the open
    // one and can be entered. A changed calendar or clock fails here and not deep inside a test.
    ASSERT_EQ(Events().CurOpenedEventTheme, kTheme);
    ASSERT_TRUE(Events().isEnableEnter());
  }
  Varnholt::EventSystem& Events() { return Root().EventSystem(); }
  EventData& Progress() { return User().userEventData; }
  // The mode value alone is not enough: the stage start must have finished, and the restaurant and
  // its stage must exist, or tests would dereference null. It gives up after 600 polls and returns
  // false, so callers have to check the result.
  bool WaitForMode(GameType type) {
    for (int i = 0; i < 600; ++i) {
      if (Root().CurGameType == type && !Root().InGameSystem().IsStageStartInFlight() &&
          Root().InGameSystem().GetInGame<InGameRestaurant>() != nullptr &&
          Root().InGameSystem().GetInGame<InGameRestaurant>()->GetStage() != nullptr) {
        Settle();
        return true;
      }
      Frames(1);
    }
    return false;
  }
  void EnterEvent() {
    Root().InGameSystem().ChangeInGameMode(GameType::Event, false, {});
    // A failed ASSERT leaves only this helper, and the calling test runs on, although it is
    // already marked as failed.
    ASSERT_TRUE(WaitForMode(GameType::Event));
  }
  const Varnholt::EventMissionData& Mission(int order) {
    return *UiTables::Table<Varnholt::EventMission>()->GetData(kTheme, order);
  }
  // The theme's missions counted as cleared, as the event system leaves them.
  void Cleared(int order) {
    // Both the progress and the clear record are written before the event system is told to
    // update, so that it sees them in agreement. An order of 2 stands for missions 1 and 2.
    Progress().MissionOrderProperty.Set(order);
    User().SetRecordValue(Config::RecordKeys::SeasonalMissionClear, order, kTheme);
    Events().UpdateAllClearEvent();
  }
  template <class T>
  T* OpenScreen() {
    return Open<T>();
  }
  PageSeasonPass* OpenPass(bool missionClear) {
    return Open<PageSeasonPass>(
        [missionClear](PageSeasonPass* page) { page->SetList(missionClear); });
  }
  // Find yields a pointer to the stored slot pointer, hence the double dereference. The machine
  // must exist on the current stage, so event play has to be entered first.
  SlotData& EventSlot(int machine) { return **Stage().SlotState.Find(machine); }
  template <class T>
  T* OpenNow() {
    // A closed screen can still be known to the screen system, so finding it is not enough. Closed
    // and never created both come back as null.
    T* screen = Screens().GetUI<T>();
    return screen != nullptr && screen->IsOpen() ? screen : nullptr;
  }
};

}  // namespace event_screens_testing
