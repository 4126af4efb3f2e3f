// Where the reward flights land: on the HUD element the reward belongs to, or, when the HUD does
// not show that element, in the top bar's middle rather than at a hidden or empty spot.

#include <gtest/gtest.h>

#include "core/config.h"
#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_total.h"

namespace {

using widget_testing::WidgetFloor;

class RewardTarget : public WidgetFloor {
 protected:
  HUDTotal& Hud() { return *GameRoot::Instance()->UISystem().GetUI<HUDTotal>(); }
  engine::Vec3 EndOf(Config::RewardType type, Config::CurrencyID idx) {
    return GameRoot::Instance()->GetRewardEndPos(type, static_cast<int>(idx), false);
  }
};

TEST_F(RewardTarget, AGemWithNoGemCounterShownLandsInTheTopBar) {
  Start(1);
  ASSERT_NE(GameRoot::Instance()->UISystem().GetUI<HUDTotal>(), nullptr);
  HUDTotal& hud = Hud();
  ASSERT_FALSE(hud.CashObj->ActiveInHierarchy()) << "stage 1 shows no gem counter";
  const engine::Vec3 gem = EndOf(Config::RewardType::Currency, Config::CurrencyID::Cash);
  const engine::Vec3 money = EndOf(Config::RewardType::Currency, Config::CurrencyID::Money);
  EXPECT_EQ(money, hud.MoneyIcon->Position());
  // The counters' row, in the middle of the top bar: far from the corner a flight to nowhere
  // ends in.
  EXPECT_FLOAT_EQ(gem.y, money.y);
  EXPECT_FLOAT_EQ(gem.x, hud.TopRoot->Position().x);
  EXPECT_GT(gem.y, 0.5f * hud.TopRoot->Position().y);
}

TEST_F(RewardTarget, ShownTargetsAreTheCountersAndTheShop) {
  Start(2);
  HUDTotal& hud = Hud();
  ASSERT_TRUE(hud.CashObj->ActiveInHierarchy());
  EXPECT_EQ(EndOf(Config::RewardType::Currency, Config::CurrencyID::Cash),
            hud.CashIcon->Position());
  EXPECT_EQ(EndOf(Config::RewardType::Currency, Config::CurrencyID::Money),
            hud.MoneyIcon->Position());
  if (hud.ShopBtn && hud.ShopBtn->Owner().ActiveInHierarchy()) {
    EXPECT_EQ(GameRoot::Instance()->GetRewardEndPos(Config::RewardType::Item, 1, false),
              hud.ShopBtn->Owner().Position());
  }
  // A reward of no flying kind has no target.
  EXPECT_EQ(GameRoot::Instance()->GetRewardEndPos(Config::RewardType::Costume, 1, false),
            engine::Vec3{});
}

}  // namespace
