// The first stage played through the window from a fresh install to the next stage and back
// after an absence: every step a player takes is a click through the engine's input router, and
// each screen on the way is pictured as the window draws it.
//
// Money and gems: the floor earns them far too slowly for a test (the 25 levels of four machines
// take hours of play), so the test credits each price to the balance just before the tap that
// spends it, as the other window tests do. What is bought, and what it costs, is still decided
// by the screens the clicks reach.

#include <gtest/gtest.h>

#include <string>

#include "app/window_input.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/math/big_integer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/general_tables.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/ability_data.h"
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
#include "support/screen_picture.h"
#include "tutorial/steps/tutorial_click_steps.h"
#include "tutorial/tutorial_map.h"
#include "tutorial/tutorial_system.h"
#include "ui/framework/components/button_pressed.h"
#include "ui/framework/components/loading.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_total.h"
#include "ui/screens/abilities/item_ability.h"
#include "ui/screens/abilities/popup_ability.h"
#include "ui/screens/offline/popup_offline_reward.h"
#include "ui/screens/stage/popup_upgrades.h"
#include "ui/screens/stage_clear/popup_renovate.h"

namespace app {
namespace {

class MainRoad : public window_testing::WindowRoad {
 protected:
  const Varnholt::Tables& Tables() { return *Varnholt::Tables::Instance(); }
  InGameRestaurantStage& Floor() { return *session->Restaurant()->GetStage(); }
  FloorWidgets& Widgets() { return *Floor().Owner().GetComponent<FloorWidgets>(); }
  HUDTotal* Hud() { return Root().UISystem().GetUI<HUDTotal>(); }
  template <class T>
  T* Screen() {
    return Root().UISystem().GetUI<T>();
  }
  // The credit that stands in for the floor's earnings, with the HUD's copy of the balance.
  void Credit(const engine::BigInteger& money) {
    Mode().Money().Set(money);
    Root().UserData().SyncHUDCurrency(-1);
  }
  void Shoot(const std::string& name) {
    const screentest::Picture shot = widget_testing::ShootFloor(session->Runtime(), *ui, name);
    EXPECT_TRUE(shot.Loaded()) << name;
  }

  // A tutorial that has come up, played as a player does: taps on through its speech and taps
  // where it points.
  void PlayTutorial() {
    TutorialSystem& tutorials = Root().TutorialSystem();
    for (int i = 0; i < 60 && tutorials.IsActive(""); ++i) {
      Frames(10);
      TutorialMap* map = tutorials.RunningMap();
      auto* tap =
          map == nullptr ? nullptr : dynamic_cast<TutorialEntityClickWait*>(map->curEntity.Get());
      if (tap != nullptr) {
        const engine::Vec2 at = tap->ClickAble.Center();
        Click({at.x, kWindowHeight - at.y});
      } else {
        Click({360.0f, 640.0f});
      }
    }
    ASSERT_FALSE(tutorials.IsActive("")) << "the tutorial did not end";
  }

  // The machine's line tapped, installed from its panel, unboxed and levelled to the top from
  // its level panel, which a last tap on the line closes.
  void InstallAndLevel(int machine, int top) {
    InGameRestaurantSlotGroup& line = *Floor().GetSlotGroup(machine - 1);
    const engine::Vec2 at = OnFloor(line.Slots.front()->Position);
    Credit(*Varnholt::StageMachineExtention::GetInstallPrice(
        *Tables().GetTable<Varnholt::StageMachine>(), Stage().StageIdx, machine));
    Click(at);
    InGameOpenSlot* install = Widgets().OpenSlot();
    ASSERT_NE(install, nullptr);
    ASSERT_TRUE(install->Owner().ActiveSelf())
        << "the tap on line " << machine << " opened nothing";
    Frames(20);
    if (machine == 2 && Stage().StageIdx == 1) {
      Shoot("road_install_panel");
    }
    Click(On(*install->OpenBtn->Owner().GetComponent<engine::Image>()));
    ASSERT_EQ(line.OpenSlotCount, 1) << "machine " << machine << " was not installed";
    ASSERT_TRUE(line.HasWaitingBox());
    Click(at);  // out of the box
    ASSERT_FALSE(line.HasWaitingBox());
    PlayTutorial();  // the boost tutorial comes with the first box of stage 2
    Click(at);       // the level panel
    InGameUpgradeUI* panel = Widgets().UpgradeUIOf(machine);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->Owner().ActiveSelf()) << "no level panel on line " << machine;
    Frames(20);  // the pop-in has ended
    SlotData& slot = **Stage().SlotState.Find(machine);
    const engine::Vec2 buy = On(*panel->UpgradeBtn->Owner().GetComponent<engine::Image>());
    while (slot.LevelProperty.Value() < top) {
      const int level = slot.LevelProperty.Value();
      Credit(panel->UpgradePrice);
      Click(buy);
      ASSERT_EQ(slot.LevelProperty.Value(), level + 1) << "machine " << machine;
      ASSERT_EQ(Money(), engine::BigInteger(0)) << "machine " << machine << " at " << level;
    }
    if (machine == 1 && Stage().StageIdx == 1) {
      Shoot("road_level_panel_top");
    }
    // The level's notices, over the line for a moment, are gone before the next taps; a copy the
    // levels brought comes boxed, and the first tap unpacks it.
    Frames(2 * 60);
    if (line.HasWaitingBox()) {
      Click(at);
      ASSERT_FALSE(line.HasWaitingBox()) << "machine " << machine << "'s copy is still boxed";
      Frames(30);
    }
    Click(at);
    Frames(30);
    EXPECT_FALSE(panel->Owner().ActiveSelf());
  }
};

TEST_F(MainRoad, AFreshInstallPlaysTheFirstStageToTheNextAndIsPaidForItsAbsenceOnce) {
  Launch();
  ASSERT_EQ(Stage().StageIdx, 1);
  Frames(60);
  Shoot("road_fresh_install");

  // Every machine of the stage, installed and at the top level.
  const int top = Tables().GetTable<Varnholt::StageSet>()->GetData(1)->machine_max_lv();
  const int machines = static_cast<int>(Stage().SlotState.Count());
  ASSERT_GT(machines, 0);
  for (int machine = 1; machine <= machines; ++machine) {
    InstallAndLevel(machine, top);
    if (HasFatalFailure()) {
      return;
    }
  }
  Shoot("road_stage_1_at_top");

  // A stage upgrade from the Upgrades popup.
  const auto* upgrades = Tables().GetTable<Varnholt::StageUpgrade>();
  Credit(upgrades->GetData(1, 1)->cost());
  ASSERT_NE(Hud(), nullptr);
  Click(On(Hud()->UpgradeBtn->Owner()));
  Frames(60);  // the pop-in, and the rows bound
  PopupUpgrades* upgradesPopup = Screen<PopupUpgrades>();
  ASSERT_NE(upgradesPopup, nullptr) << "the Upgrades button opened nothing";
  ASSERT_TRUE(upgradesPopup->IsOpen());
  Shoot("road_upgrades_popup");
  engine::SceneObject* row = upgradesPopup->GetItem(1);
  ASSERT_NE(row, nullptr);
  Click(On(*row));
  EXPECT_EQ(Money(), engine::BigInteger(0));
  ASSERT_EQ(Mode().UpdatedData().Count(), 1u);
  EXPECT_EQ(*Mode().UpdatedData().begin(), 1);
  Click(On(upgradesPopup->closeBtn.Get()));
  Frames(60);
  EXPECT_FALSE(upgradesPopup->IsOpen());

  // The stage cleared through the renovation popup.
  Click(On(Hud()->NextStageBtn.Get()));
  Frames(40);
  PopupRenovate* renovate = Screen<PopupRenovate>();
  ASSERT_NE(renovate, nullptr);
  ASSERT_TRUE(renovate->IsOpen()) << "the next-stage button opened nothing";
  ASSERT_TRUE(renovate->NextButton->Interactable()) << "every machine is at the top level";
  Shoot("road_renovate");
  Click(On(renovate->NextButton.Get()));
  ASSERT_TRUE(WaitForStage(2));
  Frames(6 * 60);  // the next-stage cover's hold and fade
  EXPECT_FALSE(Root().RenovateLoading->Owner().ActiveSelf());
  EXPECT_EQ(Mode().UpdatedData().Count(), 0u) << "the new stage starts with no upgrades";
  Shoot("road_stage_2");

  // An ability bought with gems from the abilities popup.
  const int cost = Tables().GetTable<Varnholt::AbilityInfo>()->GetData(1)->unlock_cost();
  Root().UserData().Cash.Set(cost);
  Root().UserData().SyncHUDCurrency(-1);
  ASSERT_NE(Hud(), nullptr);
  Click(On(Hud()->AbilityItemBtn->Owner()));
  Frames(60);
  PopupAbility* abilities = Screen<PopupAbility>();
  ASSERT_NE(abilities, nullptr) << "the Ability button opened nothing";
  ASSERT_TRUE(abilities->IsOpen());
  ItemAbility* first = abilities->Scroll->Content()->Owner().Child(0).GetComponent<ItemAbility>();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->AbilityIdx, 1);
  Click(On(first->Btn->Owner()));
  EXPECT_EQ(Root().UserData().Cash.Value(), 0);
  ASSERT_EQ(Root().UserData().AbilityData.Count(), 1u);
  EXPECT_EQ((*Root().UserData().AbilityData.begin())->LevelProperty.Value(), 1);
  Shoot("road_ability_bought");
  Click(On(abilities->closeBtn.Get()));
  Frames(60);
  EXPECT_FALSE(abilities->IsOpen());

  // The new stage's first machine at work: an absence pays only while a machine works.
  InstallAndLevel(1, 2);
  if (HasFatalFailure()) {
    return;
  }

  // Three hours away: the reward for the capped time is offered and paid once, whatever is
  // tapped after.
  Root().OnApplicationPause(true);
  session->AdvanceClockSeconds(3 * 3600);
  Root().OnApplicationPause(false);
  Frames(40);
  PopupOfflineReward* offline = Screen<PopupOfflineReward>();
  ASSERT_NE(offline, nullptr);
  ASSERT_TRUE(offline->IsOpen()) << "no offline reward after three hours";
  const engine::BigInteger offer = offline->RewardValue;
  ASSERT_GT(offer, engine::BigInteger(0));
  Shoot("road_offline_reward");
  const engine::BigInteger before = Money();
  const engine::Vec2 collect = On(offline->closeBtn.Get());
  Click(collect);
  Click(collect);
  Frames(3 * 60);  // the coins' flight to the HUD
  EXPECT_FALSE(offline->IsOpen());
  EXPECT_EQ(Money() - before, offer);
  EXPECT_EQ(Hud()->MoneyText->String(), Varnholt::Utility::CalculateMoneyToString(Money()))
      << "the HUD shows the collected reward";
  Shoot("road_back_after_absence");
  // A return a moment later offers nothing: the absence counts from the collection.
  Root().OnApplicationPause(true);
  session->AdvanceClockSeconds(5);
  Root().OnApplicationPause(false);
  Frames(40);
  EXPECT_FALSE(offline->IsOpen());
}

}  // namespace
}  // namespace app
