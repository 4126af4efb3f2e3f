// The HUD's stage-upgrade tooltip through the booted game: which stages have it, when it shows,
// and a purchase through it.

#include "ui/screens/progress/tooltip_upgrade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/derived/localize_extention.h"
#include "masterdata/localize.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/stage_data.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/flow/in_game_system.h"
#include "systems/buff_system.h"
#include "ui/hud/hud_fixture.h"
#include "ui/screens/stage/item_upgrades.h"

namespace {

using hud_testing::HudTotalTest;

class TooltipUpgradeTest : public HudTotalTest {
 protected:
  static const Varnholt::StageUpgradeData& Row(int stage, int order) {
    const auto* row =
        Varnholt::Tables::Instance()->GetTable<Varnholt::StageUpgrade>()->GetData(stage, order);
    EXPECT_NE(row, nullptr);
    return *row;
  }
  static std::string Text(const std::string& key) {
    return Varnholt::LocalizeExtention::GetString(
        *Varnholt::Tables::Instance()->GetTable<Varnholt::Localize>(), key);
  }
  void SetMoney(const engine::BigInteger& money) {
    User().CurMode->Money().Set(money);
    User().SyncHUDCurrency(-1);
  }
  // The tooltip of the HUD a start of play on the stage opens.
  TooltipUpgrade& Open(int stage) {
    HUDTotal* hud = StartPlay(stage);
    EXPECT_NE(hud, nullptr);
    hud_ = hud;
    return *hud->UpgradeTooltip.Get();
  }
  ItemUpgrades& Item(TooltipUpgrade& tooltip) { return *tooltip.UpgradeItem.Get(); }
  static bool Up(const TooltipUpgrade& tooltip) { return tooltip.Owner().ActiveInHierarchy(); }
  static bool Dot(const TooltipUpgrade& tooltip) { return tooltip.Reddot->ActiveInHierarchy(); }
  void Tap(TooltipUpgrade& tooltip) { Item(tooltip).UpgradeBtn->OnClick().Invoke(); }

  HUDTotal* hud_ = nullptr;
};

TEST_F(TooltipUpgradeTest, OnlyTheFirstTwoStagesHaveOne) {
  struct Case {
    int stage;
    bool offered;
  };
  for (const Case c : {Case{1, true}, Case{2, true}, Case{3, false}, Case{21, false}}) {
    SCOPED_TRACE(c.stage);
    SetMoney(engine::BigInteger::Parse("1000000000000000000000000000000000").value());
    TooltipUpgrade& tooltip = Open(c.stage);
    EXPECT_EQ(tooltip.targetOrder >= 1, c.offered);
    if (!c.offered) {
      EXPECT_FALSE(Up(tooltip));
      EXPECT_FALSE(Dot(tooltip));
      // No watch is kept: money coming in changes nothing.
      SetMoney(engine::BigInteger::Parse("2000000000000000000000000000000000").value());
      EXPECT_FALSE(Up(tooltip));
    }
    LeavePlay();
  }
}

TEST_F(TooltipUpgradeTest, EventPlayHasNone) {
  SetMoney(engine::BigInteger(1000000));
  HUDTotal* hud = EnterEvent();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(hud->UpgradeTooltip.Get(), nullptr);
  EXPECT_FALSE(hud->UpgradeTooltip->Owner().ActiveInHierarchy());
  EXPECT_EQ(hud->UpgradeTooltip->targetOrder, -1);
}

TEST_F(TooltipUpgradeTest, TheFirstStagesFirstUpgradeIsLeftToTheGuideThenTheNextIsOffered) {
  SetMoney(engine::BigInteger(1000000));
  TooltipUpgrade& tooltip = Open(1);
  EXPECT_EQ(tooltip.targetOrder, 1);
  EXPECT_FALSE(Up(tooltip));  // held back, however rich the player is
  EXPECT_TRUE(Dot(tooltip));  // the upgrade button still says there is something to buy
  // Bought in the popup: the tooltip follows at once with the next row.
  User().CurMode->UpdatedData().Add(1);
  EXPECT_EQ(tooltip.targetOrder, 2);
  EXPECT_TRUE(Up(tooltip));
  EXPECT_EQ(Item(tooltip).UpgradeTitle->String(), Text(std::string(Row(1, 2).title())));
  EXPECT_FALSE(Item(tooltip).UpgradePrice->String().empty());
}

TEST_F(TooltipUpgradeTest, ItShowsOnceAffordableAndOneTapBuysIt) {
  const engine::BigInteger price = Row(2, 1).cost();
  SetMoney(price - engine::BigInteger(1));
  const int guests = Stage().GuestCount;
  TooltipUpgrade& tooltip = Open(2);
  EXPECT_EQ(tooltip.targetOrder, 1);
  EXPECT_FALSE(Up(tooltip));
  EXPECT_FALSE(Dot(tooltip));
  EXPECT_FALSE(Item(tooltip).UpgradeBtn->Interactable());
  Tap(tooltip);  // below the price: nothing
  EXPECT_EQ(User().CurMode->UpdatedData().Count(), 0u);

  SetMoney(price);  // exactly the price
  EXPECT_TRUE(Up(tooltip));
  EXPECT_TRUE(Dot(tooltip));
  EXPECT_TRUE(Item(tooltip).UpgradeBtn->Interactable());
  Tap(tooltip);
  EXPECT_EQ(User().CurMode->Money().Value(), engine::BigInteger(0));
  EXPECT_EQ(hud_->MoneyText->String(), "0");  // a payment shows on the counter at once
  ASSERT_EQ(User().CurMode->UpdatedData().Count(), 1u);
  EXPECT_EQ(*User().CurMode->UpdatedData().begin(), 1);
  // Its effect applied: the first upgrade of the stage brings more guests.
  ASSERT_EQ(Row(2, 1).ability_type(), 301);
  EXPECT_EQ(Stage().GuestCount, guests + Row(2, 1).ability_value());
  const auto events = boot.EventNames();
  EXPECT_NE(std::find(events.begin(), events.end(), "m_upgrade_clear"), events.end());
  // The next row, not affordable with nothing left.
  EXPECT_EQ(tooltip.targetOrder, 2);
  EXPECT_FALSE(Up(tooltip));
  EXPECT_FALSE(Dot(tooltip));
  // A stale tap on the order just bought pays nothing more.
  SetMoney(price * engine::BigInteger(10));
  tooltip.OnClickUpgrade(1);
  EXPECT_EQ(User().CurMode->Money().Value(), price * engine::BigInteger(10));
  EXPECT_EQ(User().CurMode->UpdatedData().Count(), 1u);
}

TEST_F(TooltipUpgradeTest, WithEveryUpgradeBoughtNothingIsOffered) {
  for (const auto& row :
       Varnholt::Tables::Instance()->GetTable<Varnholt::StageUpgrade>()->DataList()) {
    if (row.stage() == 2) {
      User().CurMode->UpdatedData().Add(row.order());
    }
  }
  SetMoney(engine::BigInteger(1000000));
  TooltipUpgrade& tooltip = Open(2);
  EXPECT_EQ(tooltip.targetOrder, -1);
  EXPECT_FALSE(Up(tooltip));
  EXPECT_FALSE(Dot(tooltip));
}

TEST_F(TooltipUpgradeTest, TheCostumeDiscountIsTakenInWholePercent) {
  Stage().StageIdx = 2;
  ASSERT_EQ(ItemUpgrades::DiscountedPrice(engine::BigInteger(1000)), engine::BigInteger(1000));
  boot.Root().BuffSystem().AddBuff(BuffSystem::BuffType::StageUpgradePrice, 9001, 15.5f,
                                   BuffSystem::BuffTarget::None, 0, 0);
  ASSERT_NEAR(boot.Root().BuffSystem().GetCostumeValue(BuffSystem::BuffType::StageUpgradePrice,
                                                       BuffSystem::BuffTarget::None),
              0.155f, 1e-6f);
  // trunc(15.5) = 15 per cent off.
  EXPECT_EQ(ItemUpgrades::DiscountedPrice(engine::BigInteger(1000)), engine::BigInteger(850));
  // The tooltip asks the discounted price.
  const engine::BigInteger cost = Row(2, 1).cost();
  const engine::BigInteger discounted = ItemUpgrades::DiscountedPrice(cost);
  SetMoney(discounted);
  TooltipUpgrade& tooltip = Open(2);
  EXPECT_EQ(tooltip.Price, discounted);
  EXPECT_TRUE(Up(tooltip));
  Tap(tooltip);
  EXPECT_EQ(User().CurMode->Money().Value(), engine::BigInteger(0));
}

TEST_F(TooltipUpgradeTest, TheRowNamesTheMachineItUpgrades) {
  // "[upgrade_object]" becomes the machine's name and "{0}" the amount.
  TooltipUpgrade& tooltip = Open(2);
  ItemUpgrades& item = Item(tooltip);
  const std::string desc = item.GetFormatingDesc("[upgrade_object] sells for x{0}", 101, 1, 2);
  const auto* machine =
      Varnholt::Tables::Instance()->GetTable<Varnholt::StageMachine>()->GetData(2, 1);
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(desc, Text(std::string(machine->name())) + " sells for x2");
  EXPECT_TRUE(item.BackUpgradeIcon->Owner().ActiveSelf());
  EXPECT_EQ(item.GetFormatingDesc("{0} more guests come in", 301, 0, 3), "3 more guests come in");
  EXPECT_FALSE(item.BackUpgradeIcon->Owner().ActiveSelf());
  // Opening a desk names its seats on the loaded floor, whatever the row's value; a desk the
  // floor does not have has none.
  const auto* restaurant = boot.Root().InGameSystem().GetInGame<InGameRestaurant>();
  ASSERT_NE(restaurant, nullptr);
  ASSERT_NE(restaurant->GetStage(), nullptr);
  const int seats = restaurant->GetStage()->GetSubDeskSeat(1);
  ASSERT_GT(seats, 0);
  EXPECT_EQ(item.GetFormatingDesc("Opens a table for {0} guests", 302, 1, 9),
            "Opens a table for " + std::to_string(seats) + " guests");
  EXPECT_EQ(item.GetFormatingDesc("Opens a table for {0} guests", 302, 99, 9),
            "Opens a table for 0 guests");
}

}  // namespace
