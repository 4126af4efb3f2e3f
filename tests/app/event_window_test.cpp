// A player in the window enters the open event from the HUD, clears its first mission, takes
// the reward through the popups that follow and goes back to main play: every step is a click
// through the engine's input router, and each play mode keeps its own progress.
//
// As in the other window tests, the money the floor would earn over hours is credited just
// before the tap that spends it; what is bought is still decided by the screens the clicks reach.

#include <gtest/gtest.h>

#include <string>

#include "app/window_input.h"
#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/math/big_integer.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/event_tables.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/event_data.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/view/widgets/floor_widgets.h"
#include "restaurant/view/widgets/in_game_open_slot.h"
#include "restaurant/view/widgets/in_game_upgrade_ui.h"
#include "restaurant/view/widgets/widget_shot.h"
#include "support/quiet_start_of_play.h"
#include "systems/event_system.h"
#include "ui/framework/components/button_pressed.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_layout.h"
#include "ui/hud/hud_total.h"
#include "ui/screens/event/event_popups.h"
#include "ui/screens/event/item_event_map.h"
#include "ui/screens/event/page_event_map.h"
#include "ui/screens/event/page_season_pass.h"

namespace app {
namespace {

// Past the event feature's opening stage.
constexpr int kMainStage = 5;
constexpr int kEventStage = 10001;
constexpr int kTheme = 101;

class EventInTheWindow : public window_testing::WindowRoad {
 protected:
  const Varnholt::Tables& Tables() { return *Varnholt::Tables::Instance(); }
  InGameRestaurantStage& Floor() { return *session->Restaurant()->GetStage(); }
  FloorWidgets& Widgets() { return *Floor().Owner().GetComponent<FloorWidgets>(); }
  HUDTotal* Hud() { return Root().UISystem().GetUI<HUDTotal>(); }
  template <class T>
  T* Open() {
    T* screen = Root().UISystem().GetUI<T>();
    return screen != nullptr && screen->IsOpen() ? screen : nullptr;
  }
  void Credit(const engine::BigInteger& money) {
    Mode().Money().Set(money);
    Root().UserData().SyncHUDCurrency(-1);
  }
  void Shoot(const std::string& name) {
    const screentest::Picture shot = widget_testing::ShootFloor(session->Runtime(), *ui, name);
    EXPECT_TRUE(shot.Loaded()) << name;
  }
  engine::Vec2 OnButton(const engine::Button* button) {
    EXPECT_NE(button, nullptr);
    return button != nullptr ? On(*button->Owner().GetComponent<engine::Image>())
                             : engine::Vec2{-100.0f, -100.0f};
  }

  // Where the player taps a spot of the floor: a spot under the HUD's top band (the event's
  // mission strip) is first dragged into view, as a player would.
  engine::Vec2 InView(engine::Vec3 position) {
    engine::Vec2 at = OnFloor(position);
    const float top = HudLayout::TopBand(true) + 60.0f;
    if (at.y < top) {
      const engine::Vec2 from{360.0f, 700.0f};
      Drag(from, {from.x, from.y + (top - at.y)});
      Frames(60);
      at = OnFloor(position);
    }
    return at;
  }

  // The machine installed, unboxed and levelled to `level` through taps on its line and panels.
  void LevelMachine(int machine, int level) {
    InGameRestaurantSlotGroup& line = *Floor().GetSlotGroup(machine - 1);
    const engine::Vec2 at = InView(line.Slots.front()->Position);
    SlotData& slot = **Stage().SlotState.Find(machine);
    if (line.OpenSlotCount == 0) {
      Credit(*Varnholt::StageMachineExtention::GetInstallPrice(
          *Tables().GetTable<Varnholt::StageMachine>(), Stage().StageIdx, machine));
      Click(at);
      InGameOpenSlot* install = Widgets().OpenSlot();
      ASSERT_NE(install, nullptr);
      ASSERT_TRUE(install->Owner().ActiveSelf()) << "the tap on the line opened nothing";
      Frames(20);
      Click(On(*install->OpenBtn->Owner().GetComponent<engine::Image>()));
      ASSERT_EQ(line.OpenSlotCount, 1);
      Click(at);  // out of the box
    }
    Click(at);  // the level panel
    InGameUpgradeUI* panel = Widgets().UpgradeUIOf(machine);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->Owner().ActiveSelf()) << "no level panel";
    Frames(20);
    const engine::Vec2 buy = On(*panel->UpgradeBtn->Owner().GetComponent<engine::Image>());
    while (slot.LevelProperty.Value() < level) {
      const int before = slot.LevelProperty.Value();
      Credit(panel->UpgradePrice);
      Click(buy);
      ASSERT_EQ(slot.LevelProperty.Value(), before + 1);
    }
  }
};

TEST_F(EventInTheWindow, APlayerEntersTheEventClearsItsFirstMissionAndComesBackToMainPlay) {
  Launch();
  ASSERT_TRUE(WaitForStage(1));
  // A player a few stages on, who has seen the tutorials.
  for (const char* key : {"1", "2", "3", "4", "5", "6", "7", "8", "9"}) {
    Root().UserData().Tutorial.push_back(key);
  }
  testing_support::CountStartOfPlayGreetingsAsGiven(Root().UserData());
  static_cast<void>(Root().StartRoutine(Root().InGameSystem().CheatGoToGameStage(kMainStage)));
  ASSERT_TRUE(WaitForStage(kMainStage));
  Frames(4 * 60);
  UserDataSystem& user = Root().UserData();
  user.mainData->Money().Set(engine::BigInteger(12345));
  user.SyncHUDCurrency(-1);
  const int gems = user.Cash.Value();

  // The HUD's event button opens the map; the current theme's button leads in.
  ASSERT_NE(Hud(), nullptr);
  Click(OnButton(Hud()->SeasonalBtn.Get()));
  Frames(60);
  PageEventMap* map = Open<PageEventMap>();
  ASSERT_NE(map, nullptr) << "the event button opened no map";
  Shoot("event_window_map");
  ItemEventMap* current = map->Maps[0].Get();
  ASSERT_EQ(current->MapIdx, kTheme);
  Click(OnButton(current->EnterBtn.Get()));
  ASSERT_TRUE(WaitForStage(kEventStage));
  ASSERT_EQ(Root().CurGameType, GameType::Event);
  Frames(5 * 60);  // the event cover's fade
  ASSERT_EQ(user.userEventData.EventTheme, kTheme);
  Shoot("event_window_floor");

  // The first mission: its machine at its level.
  const Varnholt::EventMissionData& first =
      *Tables().GetTable<Varnholt::EventMission>()->GetData(kTheme, 1);
  LevelMachine(first.mission_target(), first.mission_count());
  if (HasFatalFailure()) {
    return;
  }
  Frames(30);
  auto* clear = Open<PopupEventMissionClear>();
  ASSERT_NE(clear, nullptr) << "the cleared mission showed nothing";
  Shoot("event_window_mission_clear");
  EXPECT_EQ(user.userEventData.MissionOrderProperty.Value(), 1);
  EXPECT_EQ(user.Cash.Value(), gems + first.normal_element_count()) << "the reward, once";
  Click(OnButton(clear->Owner().FindChild("Panel/OkBtn")->GetComponent<engine::Button>()));
  Frames(60);
  auto* pass = Open<PageSeasonPass>();
  ASSERT_NE(pass, nullptr) << "the pass follows the cleared mission";
  Shoot("event_window_pass");
  Click(OnButton(pass->HideBtn.Get()));
  Frames(60);
  EXPECT_EQ(Open<PageSeasonPass>(), nullptr);
  EXPECT_TRUE(Root().EventSystem().IsWatchingMission()) << "the second mission is watched";
  EXPECT_EQ(user.Cash.Value(), gems + first.normal_element_count());

  // Back to main play from the HUD, each mode with its own money and stage.
  const engine::BigInteger eventMoney = user.eventData->Money().Value();
  ASSERT_NE(Hud(), nullptr);
  Click(OnButton(Hud()->MainBtn.Get()));
  ASSERT_TRUE(WaitForStage(kMainStage));
  Frames(5 * 60);
  EXPECT_EQ(Root().CurGameType, GameType::Main);
  EXPECT_EQ(user.mainData->Money().Value(), engine::BigInteger(12345));
  EXPECT_EQ(user.eventData->GetStageData().StageIdx, kEventStage);
  EXPECT_EQ(user.eventData->Money().Value(), eventMoney);
  SlotData& levelled = **user.eventData->GetStageData().SlotState.Find(first.mission_target());
  EXPECT_EQ(levelled.LevelProperty.Value(), first.mission_count());
  EXPECT_EQ(user.userEventData.MissionOrderProperty.Value(), 1);
  EXPECT_EQ(user.Cash.Value(), gems + first.normal_element_count());
  Shoot("event_window_back_in_main");
}

}  // namespace
}  // namespace app
