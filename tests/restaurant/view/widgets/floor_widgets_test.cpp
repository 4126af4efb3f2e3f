/*
 * Drives the floor's widgets on a running stage and checks them against the money, the machine
 * levels and the guests they stand for. Most tests start a stage, open its first machine, set the
 * money to a chosen amount and press a panel's button directly, then compare the player's saved
 * values with the text on show. Others play frame by frame until a guest, a cat or a sale brings
 * up the widget they need. Starting a stage replaces the floor and its widgets, so panels are
 * fetched anew after each start. Closing a widget takes time: isHide is set at once, while the
 * object stays active until its fade has run.
 */
#include "restaurant/view/widgets/floor_widgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/config.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/in_game_restaurant_slot.h"
#include "restaurant/floor/staff/i_staff.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/view/effect_system.h"
#include "restaurant/view/widgets/in_game_item_value.h"
#include "restaurant/view/widgets/in_game_open_slot.h"
#include "restaurant/view/widgets/in_game_order_ui.h"
#include "restaurant/view/widgets/in_game_progress.h"
#include "restaurant/view/widgets/in_game_upgrade_ui.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "restaurant/view/widgets/widget_support.h"
#include "systems/buff_system.h"
#include "ui/framework/components/button_pressed.h"
#include "ui/framework/ui_system.h"

namespace {

using widget_testing::WidgetFloor;

TEST_F(WidgetFloor, TheFreeFirstMachineInstallsThroughThePanelOnce) {
  Start(1);
  InGameRestaurantSlotGroup& line = *Floor().GetSlotGroup(0);
  // Tapping a line that has no machine opens the install offer, which is one panel shared by the
  // lines. Lines count from 0 in GetSlotGroup but from 1 in Slot, so both calls in this test mean
  // the same machine.
  line.ClickSlot();
  InGameOpenSlot* panel = Widgets().OpenSlot();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->Owner().ActiveSelf());
  EXPECT_EQ(panel->OpenPrice->String(), WidgetSupport::Text("str_free"));
  EXPECT_TRUE(panel->OpenBtn->Interactable());  // free, with no money at all
  // Two presses with no frame between them. Since the machine is free, money cannot stop the
  // second one; the panel itself must refuse it.
  panel->OnClickBtn();
  panel->OnClickBtn();
  Frames(2);
  // The count on the floor and the count in the player's data are both checked, as an install has
  // to reach each of them.
  EXPECT_EQ(line.OpenSlotCount, 1);
  EXPECT_EQ(Slot(1).SlotCount, 1);
  EXPECT_EQ(Money(), engine::BigInteger(0));
  EXPECT_FALSE(panel->Owner().ActiveSelf());
}

TEST_F(WidgetFloor, AnInstallPricedAboveTheMoneyWaitsForItAndPaysOnce) {
  Start(1);
  OpenFirstMachine();
  const engine::BigInteger price = InstallPrice(2);
  ASSERT_GT(price, engine::BigInteger(0));
  // One coin short is the closest amount that must still keep the button off.
  SetMoney(price - engine::BigInteger(1));
  Floor().GetSlotGroup(1)->ClickSlot();
  InGameOpenSlot* panel = Widgets().OpenSlot();
  ASSERT_TRUE(panel->Owner().ActiveSelf());
  EXPECT_EQ(panel->OpenPrice->String(), Varnholt::Utility::CalculateMoneyToString(price));
  EXPECT_FALSE(panel->OpenBtn->Interactable());
  // The five coins over the price are what must be left after the double tap, which shows that the
  // price was taken once.
  SetMoney(price + engine::BigInteger(5));
  // No frame is played after the money changes, so the button has to react to the change itself
  // and not to a later update.
  EXPECT_TRUE(panel->OpenBtn->Interactable());  // the money rose past the price
  panel->OnClickBtn();
  panel->OnClickBtn();  // a double tap
  Frames(2);
  EXPECT_EQ(Floor().GetSlotGroup(1)->OpenSlotCount, 1);
  EXPECT_EQ(Money(), engine::BigInteger(5));
}

TEST_F(WidgetFloor, TappingAnInstalledLineTogglesItsPanelAndClosesTheOthers) {
  Start(1);
  OpenFirstMachine();
  InGameUpgradeUI* panel = Widgets().UpgradeUIOf(1);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->Owner().ActiveSelf());  // loaded hidden
  Floor().GetSlotGroup(1)->ClickSlot();       // the install offer of line 2
  ASSERT_TRUE(Widgets().OpenSlot()->Owner().ActiveSelf());
  Floor().GetSlotGroup(0)->ClickSlot();
  EXPECT_TRUE(panel->Owner().ActiveSelf());
  // No frame has run since the tap, so the offer is only marked as closing; its object may still
  // be active.
  EXPECT_TRUE(Widgets().OpenSlot()->isHide);
  Floor().GetSlotGroup(0)->ClickSlot();
  Seconds(1);
  EXPECT_FALSE(panel->Owner().ActiveSelf());
  // A closed panel keeps its anchor over the machine, ready for the next tap.
  EXPECT_EQ(panel->FollowTrans.Get(), Widgets().LineAnchor(1));
}

// One purchase attempt: the money held, given relative to the price, the number of presses, and
// the number of levels those presses may buy.
struct PurchaseCase {
  const char* name;
  int extraMoney;  // over the price of one level (negative: short of it)
  int taps;
  int levels;  // levels bought
};

TEST_F(WidgetFloor, ALevelBoughtOnThePanelPaysAndLevelsExactlyOnce) {
  const PurchaseCase cases[] = {
      {"one short", -1, 1, 0},
      {"exactly the price", 0, 1, 1},
      {"double tap on one price", 0, 2, 1},
      {"double tap, short twice", -1, 2, 0},
  };
  for (const PurchaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(1);
    OpenFirstMachine();
    InGameUpgradeUI& panel = ShownPanel(1);
    const int before = Slot(1).LevelProperty.Value();
    // Copied before the presses, because a bought level changes the panel's price.
    const engine::BigInteger price = panel.UpgradePrice;
    ASSERT_GT(price, engine::BigInteger(0));
    SetMoney(price + engine::BigInteger(c.extraMoney));
    // The presses follow each other without a frame. In the double tap on one price, the first
    // takes all the money and the second meets the next level's price with nothing left.
    for (int tap = 0; tap < c.taps; ++tap) {
      panel.OnClickBtn();
    }
    EXPECT_EQ(Slot(1).LevelProperty.Value(), before + c.levels);
    // The price is subtracted once or not at all. With a price of 100, holding 100 must leave 0
    // and one level, and holding 99 must leave 99 and no level.
    EXPECT_EQ(Money(), price + engine::BigInteger(c.extraMoney) -
                           (c.levels > 0 ? price : engine::BigInteger(0)));
    EXPECT_EQ(panel.CurLevel, before + c.levels);
  }
}

TEST_F(WidgetFloor, HoldingTheButtonBuysWhileTheMoneyLastsThenTheButtonTurnsOff) {
  Start(1);
  OpenFirstMachine();
  InGameUpgradeUI& panel = ShownPanel(1);
  const Varnholt::StageMachine& machines = *Tables().GetTable<Varnholt::StageMachine>();
  const int level = Slot(1).LevelProperty.Value();
  // The price of leaving a level is stored under that level, so two purchases from here cost the
  // entries for level and level + 1.
  const engine::BigInteger two =
      Varnholt::StageMachineExtention::GetUpgradeData(machines, 1, level)->UpgradePrice +
      Varnholt::StageMachineExtention::GetUpgradeData(machines, 1, level + 1)->UpgradePrice;
  SetMoney(two);
  // Four presses against money for two: the last two must change neither the level nor the money.
  for (int repeat = 0; repeat < 4; ++repeat) {
    panel.OnClickBtn();
  }
  EXPECT_EQ(Slot(1).LevelProperty.Value(), level + 2);
  EXPECT_EQ(Money(), engine::BigInteger(0));
  EXPECT_FALSE(panel.UpgradeBtn->Interactable());
}

// A buff strength and the whole percentage it must take off; the two differ where the strength has
// a fraction or exceeds 100.
struct BuffCase {
  float percent;  // the buff as the tables give it
  int cut;        // whole percent taken off
};

TEST_F(WidgetFloor, ThePriceBuffIsTakenInWholePercentAndNeverPastThePrice) {
  Start(1);
  OpenFirstMachine();
  InGameUpgradeUI& panel = ShownPanel(1);
  const engine::BigInteger full = panel.UpgradePrice;
  const BuffCase cases[] = {{10.0f, 10}, {15.5f, 15}, {150.0f, 100}};
  int source = 9000;
  for (const BuffCase& c : cases) {
    SCOPED_TRACE(c.percent);
    BuffSystem& buffs = GameRoot::Instance()->BuffSystem();
    // Every case uses a new source number, and the same number removes the buff again, so the cuts
    // do not add up from one case to the next.
    buffs.AddBuff(BuffSystem::BuffType::DecreaseSlotUpgradePrice, ++source, c.percent,
                  BuffSystem::BuffTarget::SlotGroupAll, -1, 0);
    // Multiplies before dividing, in whole numbers. A price of 1005 cut by 15 percent loses 15075
    // / 100 = 150 and becomes 855. A cut of 100 leaves 0, which is also what the strength of 150
    // must give.
    const engine::BigInteger expected =
        full - full * engine::BigInteger(c.cut) / engine::BigInteger(100);
    EXPECT_EQ(panel.UpgradePrice, expected);  // the buff's arrival refreshed the panel
    EXPECT_EQ(panel.UpgradeText->String(), Varnholt::Utility::CalculateMoneyToString(expected));
    buffs.RemoveBuff(source, -1);
    // Removing the buff must bring back the full price at once, with no frame played and no tap on
    // the panel.
    EXPECT_EQ(panel.UpgradePrice, full);
  }
}

TEST_F(WidgetFloor, AtTheTopLevelThePanelShowsMaxAndSellsNothing) {
  Start(1);
  OpenFirstMachine();
  InGameUpgradeUI& panel = ShownPanel(1);
  const int top = Varnholt::StageMachineExtention::MaxLevel;
  // Leaves the line one level below the top, so that the single purchase that follows lands
  // exactly on it. The price is read after this, as it belongs to the new level.
  Slot(1).IncreaseLevel(top - 1);
  SetMoney(panel.UpgradePrice);
  panel.OnClickBtn();
  ASSERT_EQ(Slot(1).LevelProperty.Value(), top);
  EXPECT_EQ(panel.LevelText->String(), "MAX");
  EXPECT_EQ(panel.UpgradeText->String(), "MAX");
  EXPECT_FLOAT_EQ(panel.LevelProgress->Value(), 1.0f);
  EXPECT_FALSE(panel.UpgradeBtn->Interactable());
  EXPECT_EQ(panel.StepStars.front()->Sprite(), "Common_Icon_Star_Max");
  // With far more money than any refusal for lack of it would need, an unchanged level can only
  // come from the top level being reached. The button's release is tried as well as the click.
  SetMoney(engine::BigInteger(1'000'000'000));
  panel.OnClickBtn();
  panel.UpgradeBtn->OnRelease();
  EXPECT_EQ(Slot(1).LevelProperty.Value(), top);
  EXPECT_EQ(Money(), engine::BigInteger(1'000'000'000));
}

TEST_F(WidgetFloor, AStepLevelOnABonusStagePaysTwoGemsAndShowsItsNoticeForAWhile) {
  Start(1);
  OpenFirstMachine();
  InGameUpgradeUI& panel = ShownPanel(1);
  ASSERT_TRUE(panel.stepLvUpReward);
  ASSERT_TRUE(panel.BonusGem->ActiveSelf());
  // The first step level serves as the example; the line is raised to two below it so that one
  // ordinary level and one step level are bought in turn.
  const int step = Varnholt::StageMachineExtention::StepLevels().front();
  const int gems = User().Cash.Value();
  // One level below a step: nothing but the level.
  Slot(1).IncreaseLevel(step - 2);
  SetMoney(panel.UpgradePrice);
  panel.OnClickBtn();
  EXPECT_EQ(User().Cash.Value(), gems);
  EXPECT_FALSE(panel.DoubleNoti->ActiveSelf());
  // The first purchase moved the price, so it is read again for the second.
  SetMoney(panel.UpgradePrice);
  panel.OnClickBtn();
  ASSERT_EQ(Slot(1).LevelProperty.Value(), step);
  EXPECT_EQ(User().Cash.Value(), gems + InGameUpgradeUI::kStepBonusGems);
  EXPECT_TRUE(panel.DoubleNoti->ActiveSelf());
  EXPECT_EQ(panel.StepStars.front()->Sprite(), "Common_Icon_Star_Enable");
  Seconds(1);
  // The notice must last through the first second and be gone after the second one, which bounds
  // its time from both sides.
  EXPECT_TRUE(panel.DoubleNoti->ActiveSelf());
  Seconds(1);
  EXPECT_FALSE(panel.DoubleNoti->ActiveSelf());
}

TEST_F(WidgetFloor, ATapOnAClosingPanelBuysNothing) {
  Start(1);
  OpenFirstMachine();
  InGameUpgradeUI& panel = ShownPanel(1);
  // Ten times the price, so a refused press cannot be put down to missing money.
  SetMoney(panel.UpgradePrice * engine::BigInteger(10));
  const int level = Slot(1).LevelProperty.Value();
  Floor().GetSlotGroup(0)->ClickSlot();  // closes: the fade runs
  // Confirms that the panel is still there while it fades; with the object already off, the press
  // below would prove nothing about closing panels.
  ASSERT_TRUE(panel.Owner().ActiveSelf());
  panel.OnClickBtn();
  EXPECT_EQ(Slot(1).LevelProperty.Value(), level);
}

TEST_F(WidgetFloor, OrderBubblesFollowTheirGuestsAndComeBackWhenTheGuestsLeave) {
  Start(1);
  OpenFirstMachine();
  // Find a guest with an order on show.
  const ICustomer* guest = nullptr;
  InGameOrderUI* bubble = nullptr;
  // Up to 3600 frames, one minute of play. A bubble that is already closing is passed over, as it
  // would not stay with its guest.
  for (int frame = 0; frame < 60 * 60 && bubble == nullptr; ++frame) {
    Frames(1);
    for (const ICustomer* c : Restaurant().activecustomer) {
      InGameOrderUI* b = Widgets().OrderUIOf(*c);
      if (b != nullptr && b->Owner().ActiveSelf() && !b->isHide) {
        guest = c;
        bubble = b;
        break;
      }
    }
  }
  ASSERT_NE(bubble, nullptr) << "no guest ordered within a minute";
  // Seated, with its cashier's spot over its head: the bubble stands beside the guest.
  const engine::Vec3 expected = guest->position + FloorWidgets::kGuestBeside;
  EXPECT_NEAR(bubble->Owner().Position().x, expected.x, 1e-3f);
  EXPECT_NEAR(bubble->Owner().Position().y, expected.y, 1e-3f);
  EXPECT_NE(bubble->OrderCount->String(), "0");
  // Play until that guest has left the floor.
  auto present = [&] {
    // A guest counts as gone when it is out of the list or back in the WaitEnter state. The search
    // compares pointers only, and the state is read only for a guest that was found in the list.
    const auto& active = Restaurant().activecustomer;
    return std::find(active.begin(), active.end(), guest) != active.end() &&
           guest->state != ICustomer::State::WaitEnter;
  };
  for (int frame = 0; frame < 60 * 120 && present(); ++frame) {
    Frames(1);
  }
  ASSERT_FALSE(present()) << "the guest never left";
  EXPECT_EQ(Widgets().OrderUIOf(*guest), nullptr);
  // The bubble must be let go from both ends: the guest no longer leads to it, and it no longer
  // follows an anchor. It is read at once, before another frame can hand it to someone else.
  EXPECT_EQ(bubble->FollowTrans.Get(), nullptr);
  // The bubble serves a later guest, or waits switched off for one.
  const bool reused =
      std::any_of(Restaurant().activecustomer.begin(), Restaurant().activecustomer.end(),
                  [&](const ICustomer* c) { return Widgets().OrderUIOf(*c) == bubble; });
  EXPECT_TRUE(reused || !bubble->Owner().ActiveSelf());
}

TEST_F(WidgetFloor, AWorkingCatShowsItsBarAndASalePopsItsValueUp) {
  Start(1);
  OpenFirstMachine();
  bool barSeen = false;
  InGameItemValue* popUp = nullptr;
  const engine::BigInteger start = Money();
  // Both sights are looked for in one run of at most 90 seconds, since the bar and the sale come
  // in no fixed frame; the loop ends once it has seen each.
  for (int frame = 0; frame < 60 * 90 && (!barSeen || popUp == nullptr); ++frame) {
    Frames(1);
    for (const IStaff* cat : Restaurant().activeWaiter) {
      if (cat->state != IStaff::State::Process) {
        continue;
      }
      InGameProgress* bar = Widgets().ProgressOf(*cat);
      if (bar != nullptr && bar->Owner().ActiveSelf()) {
        barSeen = true;
        // The fill is a share of the whole bar, so every value seen while a cat works must lie
        // between 0 and 1.
        EXPECT_GE(bar->progressImg->FillAmount(), 0.0f);
        EXPECT_LE(bar->progressImg->FillAmount(), 1.0f);
      }
    }
    // The sale's pop-up among the value labels (carried dishes, counters, jars).
    if (engine::SceneObject* first =
            GameRoot::Instance()->UISystem().GetFloatingUI<InGameItemValue>()) {
      const engine::SceneObject& container = *first->Parent();
      // The pop-up is told from the other labels in the container by its leading plus sign, and
      // the search stops at the first one found.
      for (std::size_t i = 0; i < container.ChildCount() && popUp == nullptr; ++i) {
        InGameItemValue* value = container.Child(i).GetComponent<InGameItemValue>();
        if (value != nullptr && value->Owner().ActiveSelf() &&
            value->MoneyText->String().rfind('+', 0) == 0) {
          popUp = value;
        }
      }
    }
  }
  EXPECT_TRUE(barSeen);
  ASSERT_NE(popUp, nullptr) << "nothing was sold within 90 s";
  EXPECT_GT(Money(), start);
  EXPECT_EQ(popUp->MoneyText->String().front(), '+');
  Seconds(2);
  EXPECT_FALSE(popUp->Owner().ActiveSelf());  // the pop-up ends by itself
}

TEST_F(WidgetFloor, AStageChangeReleasesEveryWidgetOfTheOldFloor) {
  Start(1);
  OpenFirstMachine();
  // A handle is used because the panel is destroyed by the next start: a handle then gives null,
  // where a plain pointer could not be tested.
  engine::Handle<InGameUpgradeUI> panel(&ShownPanel(1));
  // The same stage number is started again, so the release must come from the start itself and not
  // from a different stage.
  Start(1);
  EXPECT_EQ(panel.Get(), nullptr);
  OpenFirstMachine();
  EXPECT_NE(Widgets().UpgradeUIOf(1), nullptr);
}

}  // namespace

namespace {

// Counts lines that contain the text, so two matches on one line count once. A file that cannot be
// opened gives 0, which suits a log that has not been written yet.
int CountInFile(const std::filesystem::path& file, const std::string& text) {
  std::ifstream in(file);
  int count = 0;
  for (std::string line; std::getline(in, line);) {
    count += line.find(text) != std::string::npos ? 1 : 0;
  }
  return count;
}

TEST_F(WidgetFloor, OnlyTheFirstTwoStagesReportTheirMachineLevels) {
  const struct {
    int stage;
    bool reported;
  } cases[] = {{1, true}, {2, true}, {3, false}};
  const std::filesystem::path log = session->DataFolder() / "analytics.jsonl";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    Start(c.stage);
    OpenFirstMachine();
    InGameUpgradeUI& panel = ShownPanel(1);
    SetMoney(panel.UpgradePrice);
    // The log can already hold entries from earlier cases, so each case compares with its own
    // count. The quotes belong to the searched text and keep longer names from matching.
    const int before = CountInFile(log, "\"m_machine_upgrade\"");
    panel.OnClickBtn();
    Frames(2);
    // Checks both directions: stages 1 and 2 must add at least one entry, and stage 3 must add
    // none.
    EXPECT_EQ(CountInFile(log, "\"m_machine_upgrade\"") > before, c.reported);
  }
}

}  // namespace

namespace {

TEST_F(WidgetFloor, ALevelBoughtBurstsOverTheMachineAndTheBurstGoesBackToItsPool) {
  Start(1);
  OpenFirstMachine();
  InGameUpgradeUI& panel = ShownPanel(1);
  EffectSystem& effects = GameRoot::Instance()->EffectSystem();
  // Opening the first machine can leave bursts still playing, so the count is compared with this
  // number and not with zero.
  const std::size_t before = effects.ForceCollect.size();
  SetMoney(panel.UpgradePrice);
  panel.OnClickBtn();
  Frames(3);
  // Three frames let the new burst load and are few enough that none in use has gone back yet.
  EXPECT_EQ(effects.ForceCollect.size(), before + 1);  // one burst, in use
  Seconds(1.5f);
  // Returned after it played, like the bursts of the lines' first levels at set-up.
  EXPECT_EQ(effects.ForceCollect.size(), 0u);
}

}  // namespace
