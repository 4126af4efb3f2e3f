// The game played as a new player plays it, from a fresh install through the first region into
// the second, in English and in Japanese. Every step is a tap through the engine's input router;
// every screen passed is pictured into the build folder (playthrough/<language>/NN_name.png).
// The run fails on an error line in the log, an input lock left up, a popup that does not close,
// and a button that does not answer its tap with its sound and dip.
//
// What is shortened, and why:
// - Money and gems: the floor earns them far too slowly for a test (a stage's machines take hours
//   of play to reach their top level), so each price is credited just before the tap that spends
//   it. What is bought, and what it costs, is still decided by the screens the taps reach.
// - Stages 3 to 6 are skipped with the stage jump the game keeps for its developers: each plays
//   as stage 2 did, and the region's last stage, played in full, leads into the next region.
// - The second costume of the merge is given, as a second suitcase of luck would give it.
// - Three hours away pass on the game's own clock while it is in the background.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/playthrough_player.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/math/big_integer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/event_tables.h"
#include "masterdata/general_tables.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/flow/in_game_system.h"
#include "restaurant/view/widgets/floor_widgets.h"
#include "restaurant/view/widgets/in_game_open_slot.h"
#include "restaurant/view/widgets/in_game_upgrade_ui.h"
#include "systems/boost_system.h"
#include "systems/event_system.h"
#include "tutorial/ui/page_play_guide.h"
#include "ui/framework/components/good_effect.h"
#include "ui/framework/components/loading.h"
#include "ui/framework/lists/recycle_scroll_rect.h"
#include "ui/hud/hud_total.h"
#include "ui/screens/abilities/item_ability.h"
#include "ui/screens/abilities/popup_ability.h"
#include "ui/screens/account/popup_data_save.h"
#include "ui/screens/collection/item_costume.h"
#include "ui/screens/collection/page_costume.h"
#include "ui/screens/collection/page_costume_merge_success.h"
#include "ui/screens/collection/page_gacha.h"
#include "ui/screens/collection/page_package.h"
#include "ui/screens/collection/page_shop.h"
#include "ui/screens/collection/popup_costume_detail.h"
#include "ui/screens/collection/popup_suitcase_detail.h"
#include "ui/screens/event/event_popups.h"
#include "ui/screens/event/item_event_map.h"
#include "ui/screens/event/page_event_map.h"
#include "ui/screens/event/page_season_pass.h"
#include "ui/screens/offline/popup_offline_reward.h"
#include "ui/screens/options/popup_option.h"
#include "ui/screens/shop/shop_content_suitcases.h"
#include "ui/screens/stage/popup_upgrades.h"
#include "ui/screens/stage_clear/page_stage_map.h"
#include "ui/screens/stage_clear/popup_renovate.h"

namespace app {
namespace {

// The last stage of the first region, and the event's first theme and stage.
constexpr int kRegionEnd = 7;
constexpr int kEventStage = 10001;
constexpr int kTheme = 101;
// Window rows above this are under the HUD's top bar and the event's mission strip.
constexpr float kClearOfTheHud = 470.0f;
// How far from the screen's middle a flight that starts there may be drawn.
constexpr float kNearTheMiddle = 120.0f;
// The tutorial that runs when the event floor first comes up.
constexpr const char* kEventFloorTutorial = "7";
// The shop's suitcase that the stage clears' silver keys open.
constexpr int kSilverSuitcase = 2;

class Playthrough : public playthrough::Player, public ::testing::WithParamInterface<const char*> {
 protected:
  const Varnholt::Tables& Tables() { return *Varnholt::Tables::Instance(); }
  InGameRestaurantStage& Floor() { return *session->Restaurant()->GetStage(); }
  FloorWidgets& Widgets() { return *Floor().Owner().GetComponent<FloorWidgets>(); }
  HUDTotal& Hud() { return *Root().UISystem().GetUI<HUDTotal>(); }
  UserDataSystem& User() { return Root().UserData(); }

  void Credit(const engine::BigInteger& money) {
    Mode().Money().Set(money);
    User().SyncHUDCurrency(-1);
  }
  void Gems(int gems) {
    User().Cash.Set(gems);
    User().SyncHUDCurrency(-1);
  }

  // What the start of play or a stage change puts up before the floor is free: the first-stage
  // guide and tutorials are played through, the day's package offer is closed.
  void Settle() {
    Frames(60);
    PlayTutorials();
    for (int i = 0; i < 3; ++i) {
      if (auto* offer = Open<PagePackage>()) {
        Tap(offer->closeBtn.Get(), "the package offer's close button");
        Frames(60);
      }
    }
    EXPECT_EQ(Open<PagePackage>(), nullptr) << "the package offer does not close";
  }

  // The machine's line tapped, installed from its panel, unboxed and levelled to the level from
  // its level panel, which a last tap on the line closes.
  void LevelMachine(int machine, int level, bool picture) {
    InGameRestaurantSlotGroup& line = *Floor().GetSlotGroup(machine - 1);
    // A line under the top of the HUD (the event's mission strip) is dragged into view first.
    if (OnFloor(line.Slots.front()->Position).y < kClearOfTheHud) {
      Drag({360.0f, 700.0f}, {360.0f, 950.0f});
      Frames(30);
    }
    const engine::Vec2 at = OnFloor(line.Slots.front()->Position);
    if (line.OpenSlotCount == 0) {
      Credit(*Varnholt::StageMachineExtention::GetInstallPrice(
          *Tables().GetTable<Varnholt::StageMachine>(), Stage().StageIdx, machine));
      Click(at);
      InGameOpenSlot* install = Widgets().OpenSlot();
      ASSERT_NE(install, nullptr);
      ASSERT_TRUE(install->Owner().ActiveSelf())
          << "the tap on line " << machine << " opened nothing";
      Frames(20);
      if (picture) {
        Shot("install_panel");
      }
      Tap(install->OpenBtn.Get(), "the install button");
      ASSERT_EQ(line.OpenSlotCount, 1) << "machine " << machine << " was not installed";
      Click(at);  // out of the box
      ASSERT_FALSE(line.HasWaitingBox());
      PlayTutorials();
    }
    Click(at);  // the level panel
    InGameUpgradeUI* panel = Widgets().UpgradeUIOf(machine);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->Owner().ActiveSelf()) << "no level panel on line " << machine;
    Frames(20);
    SlotData& slot = **Stage().SlotState.Find(machine);
    while (slot.LevelProperty.Value() < level) {
      const int before = slot.LevelProperty.Value();
      Credit(panel->UpgradePrice);
      Tap(panel->UpgradeBtn.Get(), "the level button");
      ASSERT_EQ(slot.LevelProperty.Value(), before + 1) << "machine " << machine;
    }
    if (picture) {
      Shot("level_panel");
    }
    // The level's notices go; a copy the levels brought comes boxed, and a tap unpacks it.
    Frames(2 * 60);
    if (Root().UISystem().GetOpenPopupCount() > 0) {
      return;  // what the levels brought (a cleared mission) is the caller's to answer
    }
    if (line.HasWaitingBox()) {
      Click(at);
      ASSERT_FALSE(line.HasWaitingBox()) << "machine " << machine << "'s copy is still boxed";
      Frames(30);
    }
    Click(at);
    Frames(30);
    EXPECT_FALSE(panel->Owner().ActiveSelf()) << "the level panel of line " << machine;
  }

  void LevelEveryMachine(bool picture) {
    const int top =
        Tables().GetTable<Varnholt::StageSet>()->GetData(Stage().StageIdx)->machine_max_lv();
    const int machines = static_cast<int>(Stage().SlotState.Count());
    for (int machine = 1; machine <= machines; ++machine) {
      LevelMachine(machine, top, picture && machine <= 2);
      if (HasFatalFailure()) {
        return;
      }
    }
  }

  // The stage cleared from the HUD's next-stage button through the renovation popup.
  void Renovate(bool picture) {
    // A chapter's last stage offers the next chapter in the same place.
    const bool chapter = Hud().NextChapterBtn->Owner().ActiveInHierarchy();
    Tap(chapter ? Hud().NextChapterBtn.Get() : Hud().NextStageBtn.Get(),
        chapter ? "the next-chapter button" : "the next-stage button");
    Frames(40);
    PopupRenovate* renovate = Open<PopupRenovate>();
    ASSERT_NE(renovate, nullptr) << "the next-stage button opened nothing";
    ASSERT_TRUE(renovate->NextButton->Interactable()) << "every machine is at the top level";
    if (picture) {
      Shot("renovate");
    }
    Tap(renovate->NextButton.Get(), "the renovation's next button");
  }
};

TEST_P(Playthrough, AFreshInstallPlaysThroughTheFirstRegionIntoTheSecond) {
  language = GetParam();
  // A fresh install takes the device's language.
  const char* locale = std::getenv("LC_ALL");
  const std::string kept = locale != nullptr ? locale : "";
  ::setenv("LC_ALL", (language + ".UTF-8").c_str(), 1);
  Launch();
  if (locale != nullptr) {
    ::setenv("LC_ALL", kept.c_str(), 1);
  } else {
    ::unsetenv("LC_ALL");
  }
  ASSERT_EQ(Config::EnumName(User().Language), language) << "the device's language";
  ListenToSounds();
  ASSERT_TRUE(WaitForStage(1));
  Frames(60);
  Shot("fresh_install");
  if (Open<PagePlayGuide>() != nullptr) {
    Shot("play_guide");
  }
  Settle();

  // The first stage: every machine bought and at the top, one stage upgrade.
  LevelEveryMachine(true);
  if (HasFatalFailure()) {
    return;
  }
  Shot("stage_1_at_top");
  Credit(Tables().GetTable<Varnholt::StageUpgrade>()->GetData(1, 1)->cost());
  Tap(Hud().UpgradeBtn.Get(), "the upgrades button");
  Frames(60);
  PopupUpgrades* upgrades = Open<PopupUpgrades>();
  ASSERT_NE(upgrades, nullptr) << "the upgrades button opened nothing";
  Shot("upgrades");
  engine::SceneObject* row = upgrades->GetItem(1);
  ASSERT_NE(row, nullptr);
  Click(On(*row));
  EXPECT_EQ(Mode().UpdatedData().Count(), 1u) << "the upgrade was bought";
  Tap(upgrades->closeBtn.Get(), "the upgrades' close button");
  Settle();
  ExpectCalm("after the upgrades");

  Renovate(true);
  ASSERT_TRUE(WaitForStage(2));
  Frames(6 * 60);  // the next-stage cover's hold and fade
  Settle();
  Shot("stage_2");
  ExpectCalm("on stage 2");

  // An ability bought with gems.
  const int abilityCost = Tables().GetTable<Varnholt::AbilityInfo>()->GetData(1)->unlock_cost();
  Gems(abilityCost);
  Tap(Hud().AbilityItemBtn.Get(), "the abilities button");
  Frames(60);
  PopupAbility* abilities = Open<PopupAbility>();
  ASSERT_NE(abilities, nullptr) << "the abilities button opened nothing";
  ItemAbility* first = abilities->Scroll->Content()->Owner().Child(0).GetComponent<ItemAbility>();
  ASSERT_NE(first, nullptr);
  Tap(first->Btn.Get(), "the first ability");
  EXPECT_EQ(User().AbilityData.Count(), 1u) << "the ability was bought";
  Shot("ability_bought");
  Tap(abilities->closeBtn.Get(), "the abilities' close button");
  ExpectCalm("after the abilities");

  // A suitcase opened with the key the first stage's clear gave, from the shop.
  Tap(Hud().ShopBtn.Get(), "the shop button");
  Frames(90);
  PageShop* shop = Open<PageShop>();
  ASSERT_NE(shop, nullptr) << "the shop button opened nothing";
  Shot("shop");
  auto* suitcases = dynamic_cast<ShopContentSuitCases*>(
      shop->contents[static_cast<int>(PageShop::ShopContentsType::Suitcase)].Get());
  ASSERT_NE(suitcases, nullptr);
  ItemShopSuitCase* silver = nullptr;
  for (const auto& item : suitcases->items) {
    if (item && item->Idx == kSilverSuitcase) {
      silver = item.Get();
    }
  }
  ASSERT_NE(silver, nullptr) << "no silver suitcase in the shop";
  Tap(silver->Btn.Get(), "the silver suitcase");
  Frames(60);
  PopupSuitCaseDetail* detail = Open<PopupSuitCaseDetail>();
  ASSERT_NE(detail, nullptr) << "the suitcase row opened nothing";
  Shot("suitcase_detail");
  ASSERT_TRUE(detail->BuyBtn->Owner().ActiveInHierarchy()) << "the first clear's key opens it";
  const std::size_t owned = User().CostumeData.Count();
  Tap(detail->BuyBtn.Get(), "the suitcase's key button");
  Frames(60);
  PageGacha* gacha = Open<PageGacha>();
  ASSERT_NE(gacha, nullptr) << "the key opened no suitcase";
  Tap(gacha->OpenBtn2.Get(), "the suitcase");
  Frames(2 * 60);
  ASSERT_EQ(gacha->CurrentStage(), PageGacha::Stage::Revealed);
  Shot("suitcase_opened");
  ASSERT_EQ(User().CostumeData.Count(), owned + 1) << "the suitcase gave a costume";
  const std::shared_ptr<CostumeData> drawn = User().CostumeData[owned];
  Tap(gacha->ConfirmBtn.Get(), "the suitcase's confirm button");
  Frames(60);
  if (Open<PageShop>() != nullptr) {
    Tap(shop->closeBtn.Get(), "the shop's close button");
    Frames(60);
  }
  ExpectCalm("after the suitcase");

  // The costume worn, then merged with a second of its part and grade.
  Tap(Hud().ItemBtn.Get(), "the costume button");
  Frames(60);
  PageCostume* costumes = Open<PageCostume>();
  ASSERT_NE(costumes, nullptr) << "the costume button opened nothing";
  ItemCostume* cell = nullptr;
  for (const auto& slot : costumes->Scroll->GetSlotList()) {
    engine::SceneObject* object = slot.Get();
    auto* item = object != nullptr && object->ActiveInHierarchy()
                     ? object->GetComponent<ItemCostume>()
                     : nullptr;
    if (item != nullptr && item->ItemIdx() == drawn->Idx) {
      cell = item;
    }
  }
  ASSERT_NE(cell, nullptr) << "the new costume is in the list";
  Tap(cell->Btn.Get(), "the costume's cell");
  Frames(60);
  PopupCostumeDetail* wear = Open<PopupCostumeDetail>();
  ASSERT_NE(wear, nullptr);
  Shot("costume_detail");
  Tap(wear->EquipBtn.Get(), "the wear button");
  Frames(60);
  ASSERT_EQ(User().EquipCostumes.Count(), 1u) << "the costume is worn";
  Shot("costume_worn");
  auto twin = std::make_shared<CostumeData>(0, drawn->CostumeIdx, drawn->CostumeGrade, 1);
  User().AddCostume(twin);
  Tap(costumes->MergeBtn.Get(), "the merge tab");
  Frames(30);
  ItemCostume* target = nullptr;
  ItemCostume* ingredient = nullptr;
  for (const auto& slot : costumes->Scroll->GetSlotList()) {
    engine::SceneObject* object = slot.Get();
    auto* item = object != nullptr && object->ActiveInHierarchy()
                     ? object->GetComponent<ItemCostume>()
                     : nullptr;
    if (item != nullptr && item->ItemIdx() == drawn->Idx) {
      target = item;
    } else if (item != nullptr && item->ItemIdx() == twin->Idx) {
      ingredient = item;
    }
  }
  ASSERT_NE(target, nullptr);
  ASSERT_NE(ingredient, nullptr);
  Tap(target->Btn.Get(), "the merge's first costume");
  Tap(ingredient->Btn.Get(), "the merge's second costume");
  ASSERT_TRUE(costumes->MergtStartBtn->Interactable());
  Shot("costume_merge");
  const int grade = drawn->CostumeGrade;
  Tap(costumes->MergtStartBtn.Get(), "the merge button");
  Frames(90);
  auto* merged = Open<PageCostumeMergeSuccess>();
  ASSERT_NE(merged, nullptr) << "no merge result";
  Shot("costume_merged");
  Tap(merged->closeBtn.Get(), "the merge result's close button");
  Frames(60);
  EXPECT_EQ(drawn->CostumeGrade, grade + 1);
  Tap(costumes->CostumeBtn.Get(), "the merge tab's way back");
  Frames(30);
  Tap(costumes->closeBtn.Get(), "the costume page's close button");
  ExpectCalm("after the costumes");

  // A boost, for the ad it plays.
  ASSERT_TRUE(Hud().BoostBtn->Owner().ActiveInHierarchy()) << "the boost button";
  Tap(Hud().BoostBtn.Get(), "the boost button");
  Shot("boost_ad");
  for (int i = 0; i < 20 * 60 && !Root().BoostSystem().IsBoost.Value(); ++i) {
    Frames(1);
  }
  EXPECT_TRUE(Root().BoostSystem().IsBoost.Value()) << "the ad gave no boost";
  Frames(60);
  Shot("boosted");
  ExpectCalm("after the boost");

  // Stages 3 to 6 jumped; the region's last stage played to its end.
  static_cast<void>(Root().StartRoutine(Root().InGameSystem().CheatGoToGameStage(kRegionEnd)));
  ASSERT_TRUE(WaitForStage(kRegionEnd));
  Settle();
  LevelEveryMachine(false);
  if (HasFatalFailure()) {
    return;
  }
  Shot("region_end_at_top");
  Renovate(true);
  Frames(90);
  PageStageMap* map = Open<PageStageMap>();
  ASSERT_NE(map, nullptr) << "the region's clear shows no map";
  Shot("region_map");
  Tap(map->ClearBtn.Get(), "the map's set-off button");
  ASSERT_TRUE(WaitForStage(kRegionEnd + 1));
  Frames(8 * 60);
  Settle();
  Shot("second_region");
  ExpectCalm("in the second region");

  // Three hours away with a machine at work: the reward flies to the money counter, which
  // changes when it lands.
  LevelMachine(1, 2, false);
  if (HasFatalFailure()) {
    return;
  }
  Root().OnApplicationPause(true);
  session->AdvanceClockSeconds(3 * 3600);
  Root().OnApplicationPause(false);
  Frames(40);
  PopupOfflineReward* offline = Open<PopupOfflineReward>();
  ASSERT_NE(offline, nullptr) << "no offline reward after three hours";
  Shot("offline_reward");
  const engine::BigInteger offer = offline->RewardValue;
  const engine::BigInteger before = Money();
  const std::string counter = Hud().MoneyText->String();
  Tap(offline->closeBtn.Get(), "the offline reward's collect button");
  EXPECT_EQ(Money() - before, offer) << "paid at once";
  Frames(20);
  const auto flights = Root().UISystem().UIRootT()->GetComponentsInChildren<GoodEffect>();
  ASSERT_FALSE(flights.empty()) << "no reward flight";
  // The coins rise from the middle of the screen, where the reward was, not from a corner.
  const engine::Vec2 rising = On(*flights.front()->icon);
  EXPECT_LT(std::abs(rising.x - kWindowWidth / 2), kNearTheMiddle) << rising.x;
  EXPECT_LT(std::abs(rising.y - kWindowHeight / 2), kNearTheMiddle) << rising.y;
  EXPECT_EQ(Hud().MoneyText->String(), counter) << "the counter waits for the flight";
  Shot("offline_flight");
  Frames(3 * 60);
  EXPECT_EQ(Hud().MoneyText->String(), Varnholt::Utility::CalculateMoneyToString(Money()))
      << "the counter shows the reward once the flight has landed";
  ExpectCalm("after the offline reward");

  // The open event: entered from the HUD, its first mission cleared, left again. The event
  // floor's own tutorial is taken as seen: its closing gift opens under the tutorial's dim,
  // where no tap reaches the gift's button, and the tutorial then waits for good.
  User().Tutorial.push_back(kEventFloorTutorial);
  Tap(Hud().SeasonalBtn.Get(), "the event button");
  Frames(60);
  PageEventMap* events = Open<PageEventMap>();
  ASSERT_NE(events, nullptr) << "the event button opened no map";
  Shot("event_map");
  Tap(events->Maps[0]->EnterBtn.Get(), "the event's enter button");
  ASSERT_TRUE(WaitForStage(kEventStage));
  Frames(5 * 60);
  Settle();
  Shot("event_floor");
  const Varnholt::EventMissionData& mission =
      *Tables().GetTable<Varnholt::EventMission>()->GetData(kTheme, 1);
  LevelMachine(mission.mission_target(), mission.mission_count(), false);
  if (HasFatalFailure()) {
    return;
  }
  auto* clear = Open<PopupEventMissionClear>();
  ASSERT_NE(clear, nullptr) << "the cleared mission showed nothing";
  Shot("mission_clear");
  Tap(clear->Owner().FindChild("Panel/OkBtn")->GetComponent<engine::Button>(),
      "the mission's ok button");
  Frames(60);
  if (auto* pass = Open<PageSeasonPass>()) {
    Shot("season_pass");
    Tap(pass->HideBtn.Get(), "the pass's close button");
    Frames(60);
  }
  ExpectCalm("after the mission");
  Tap(Hud().MainBtn.Get(), "the way back to main play");
  ASSERT_TRUE(WaitForStage(kRegionEnd + 1));
  Frames(5 * 60);
  Settle();
  EXPECT_EQ(Root().CurGameType, GameType::Main);
  Shot("back_in_main");

  // The settings and the data-save popup.
  Tap(Hud().MenuBtn.Get(), "the settings button");
  Frames(40);
  PopupOption* options = Open<PopupOption>();
  ASSERT_NE(options, nullptr) << "the settings button opened nothing";
  Shot("options");
  Tap(options->saveBtn.Get(), "the data-save button");
  Frames(40);
  PopupDataSave* save = Open<PopupDataSave>();
  ASSERT_NE(save, nullptr) << "the data-save button opened nothing";
  Shot("data_save");
  Tap(save->closeBtn.Get(), "the data-save close button");
  Frames(40);
  EXPECT_EQ(Open<PopupDataSave>(), nullptr);
  Tap(options->closeBtn.Get(), "the settings' close button");
  ExpectCalm("at the end");
  Shot("end");
}

INSTANTIATE_TEST_SUITE_P(Languages, Playthrough, ::testing::Values("en", "ja"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           return std::string(param.param);
                         });

}  // namespace
}  // namespace app
