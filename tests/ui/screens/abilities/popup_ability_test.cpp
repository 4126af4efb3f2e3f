// The abilities popup through the booted game, opened from the HUD's ability button: the chain
// of unlocks, what a level costs and shows, and the purchases it refuses.

#include "ui/screens/abilities/popup_ability.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/general_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/ability_data.h"
#include "systems/ability_system.h"
#include "systems/boost_system.h"
#include "systems/shop_system.h"
#include "tutorial/tutorial_register.h"
#include "tutorial/tutorial_system.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/hud/hud_fixture.h"
#include "ui/screens/abilities/ability_rows.h"
#include "ui/screens/abilities/item_ability.h"

namespace {

using hud_testing::HudTotalTest;

// Plays the popup's rules through a booted game with the real tables: a test prepares gems and
// owned abilities, opens the popup with OpenFromHud, taps rows, then compares the balance, the
// owned records, the reported events and what the row shows. The preparation comes before the
// opening in each test. Prices and maximum levels are read from the ability table, so they may
// change without breaking the tests; the value texts are the exception and are tied to the shipped
// figures.
class PopupAbilityTest : public HudTotalTest {
 protected:
  // The idx must be in the table, since a reference has no form for a missing row. The check is an
  // EXPECT because gtest's fatal assertions only work in functions that return void.
  static const Varnholt::AbilityInfoData& Info(int idx) {
    const auto* row = Varnholt::Tables::Instance()->GetTable<Varnholt::AbilityInfo>()->GetData(idx);
    EXPECT_NE(row, nullptr) << idx;
    return *row;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      boot.Frame();
    }
  }
  void Gems(int gems) {
    User().Cash.Set(gems);
    // The sync follows the set so that it runs on the new balance.
    User().SyncHUDCurrency(-1);
  }
  void Own(int idx, int level) { ability_testing::Own(User(), idx, level); }
  // Gives the first record with this idx, or null when there is none; the refusal tests read that
  // null as "nothing was bought".
  std::shared_ptr<AbilityData> Owned(int idx) {
    for (const auto& ability : User().AbilityData) {
      if (ability->Idx == idx) {
        return ability;
      }
    }
    return nullptr;
  }
  // Counts all the records instead of stopping at the first, so an ability added twice shows up as
  // 2, which Owned could not tell.
  int OwnedCount(int idx) {
    return static_cast<int>(std::count_if(User().AbilityData.begin(), User().AbilityData.end(),
                                          [idx](const auto& a) { return a->Idx == idx; }));
  }

  // Returns null with the failure already recorded when play or the popup does not come up, so
  // callers assert on the result before using it. The 40 frames give the popup time to open.
  PopupAbility* OpenFromHud(int stage) {
    HUDTotal* hud = StartPlay(stage);
    EXPECT_NE(hud, nullptr);
    if (hud == nullptr) {
      return nullptr;
    }
    hud->AbilityItemBtn->OnClick().Invoke();
    Frames(40);
    PopupAbility* popup = boot.Root().UISystem().GetUI<PopupAbility>();
    EXPECT_NE(popup, nullptr) << "the ability button opened nothing";
    return popup;
  }
  static ItemAbility* Row(PopupAbility& popup, int idx) { return ability_testing::Row(popup, idx); }
  // Asks for the state within the hierarchy, not just the button object's own flag.
  static bool ButtonUp(const ItemAbility& row) { return row.Btn->Owner().ActiveInHierarchy(); }
  // Raises the click event itself, without sending a pointer through the screen.
  static void Tap(ItemAbility& row) { row.Btn->OnClick().Invoke(); }
  int Events(const std::string& name) {
    const auto events = boot.EventNames();
    return static_cast<int>(std::count(events.begin(), events.end(), name));
  }
};

TEST_F(PopupAbilityTest, OneRowPerAbilityUnlockedInAChain) {
  PopupAbility* popup = OpenFromHud(2);
  ASSERT_NE(popup, nullptr);
  const auto& infos = Varnholt::Tables::Instance()->GetTable<Varnholt::AbilityInfo>()->DataList();
  // The content may hold nothing but rows: a template left among the children would make the count
  // one too high.
  ASSERT_EQ(popup->Scroll->Content()->Owner().ChildCount(), infos.size());
  for (const auto& info : infos) {
    ItemAbility* row = Row(*popup, info.idx());
    ASSERT_NE(row, nullptr) << info.idx();
    EXPECT_TRUE(row->LockObj->ActiveSelf());
    // While an ability is locked, the row's cost is the unlock price, not the upgrade price.
    EXPECT_EQ(row->Cost, info.unlock_cost());
    // With nothing owned, only the first ability can be bought; the others wait for the one before
    // them.
    EXPECT_EQ(ButtonUp(*row), info.idx() == 1) << info.idx();
  }
  // The first ability's button is what the tutorial points at.
  TutorialRegister* target =
      boot.Root().TutorialSystem().GetRegister(TutorialIdent::FirstAbilityBtn);
  ASSERT_NE(target, nullptr);
  // Compares addresses: the registered target must be this very button object, not one that looks
  // like it.
  EXPECT_EQ(&target->Owner(), &Row(*popup, 1)->Btn->Owner());
}

TEST_F(PopupAbilityTest, BuyingTheFirstPaysItsGemsOnceAndShowsTheNextButton) {
  // Enough for the unlock and the level after it, so a repeated tap could pay twice.
  const int levelUp = Info(1).upgrade_cost();
  // With an unlock at 50 and a level at 30, say, the balance starts at 80. One purchase leaves 30,
  // while a second one would leave 0.
  Gems(Info(1).unlock_cost() + levelUp);
  PopupAbility* popup = OpenFromHud(2);
  ASSERT_NE(popup, nullptr);
  ItemAbility& first = *Row(*popup, 1);
  // A double tap: one purchase, one payment.
  Tap(first);
  // No frame runs between the two taps, so the second arrives as early as it can.
  Tap(first);
  EXPECT_EQ(User().Cash.Value(), levelUp);
  EXPECT_EQ(OwnedCount(1), 1);
  EXPECT_EQ(Owned(1)->LevelProperty.Value(), 1);
  EXPECT_EQ(Events("m_goods_buy"), 1);
  EXPECT_EQ(Events("m_use_gem"), 1);
  EXPECT_FALSE(first.LockObj->ActiveSelf());
  EXPECT_EQ(first.LevelText->String(), "Level 1");
  // Once owned, the row switches from the unlock price to the price of the next level.
  EXPECT_EQ(first.Cost, Info(1).upgrade_cost());
  // Owning ability 1 is what brings up the button of ability 2.
  EXPECT_TRUE(ButtonUp(*Row(*popup, 2)));
  // The ability takes effect through the ability system.
  EXPECT_FLOAT_EQ(
      boot.Root().AbilitySystem().GetAbilityBuffValue(AbilitySystem::AbilityType::TipRatio),
      static_cast<float>(Info(1).value()));

  // Later, a tap is a purchase of its own: the level-up, at its own price, leaving 0.
  Frames(30);
  // The frames run before this tap set it apart from the double tap above; without them it could
  // be dropped as a repeat.
  Tap(first);
  EXPECT_EQ(User().Cash.Value(), 0);
  EXPECT_EQ(Owned(1)->LevelProperty.Value(), 2);
  EXPECT_EQ(Events("m_goods_upgrade"), 1);
  // At level 1 the price is the plain upgrade cost, and at level 2 one addition has come on top:
  // 30 with an addition of 10 would now be 40.
  EXPECT_EQ(first.Cost, Info(1).upgrade_cost() + Info(1).upgrade_cost_add());
}

TEST_F(PopupAbilityTest, TheMaximumLevelCannotBeBought) {
  Own(1, Info(1).max_level());
  // Plenty of gems, so that a refusal can only come from the level.
  Gems(100000);
  PopupAbility* popup = OpenFromHud(2);
  ASSERT_NE(popup, nullptr);
  ItemAbility& first = *Row(*popup, 1);
  EXPECT_FALSE(ButtonUp(first));
  EXPECT_FALSE(first.Btn->Interactable());
  EXPECT_TRUE(first.MaxObj->ActiveInHierarchy());
  // A tap that reaches it anyway pays and raises nothing.
  first.OnClickItem();
  EXPECT_EQ(User().Cash.Value(), 100000);
  EXPECT_EQ(Owned(1)->LevelProperty.Value(), Info(1).max_level());
  EXPECT_EQ(Events("m_goods_upgrade"), 0);
}

TEST_F(PopupAbilityTest, ShortOfGemsItSaysSoAndBuysNothing) {
  // Stage 1 before its sixth upgrade: the shop is closed, so a toast says it.
  Gems(Info(1).unlock_cost() - 1);
  PopupAbility* popup = OpenFromHud(1);
  ASSERT_NE(popup, nullptr);
  Tap(*Row(*popup, 1));
  // A few frames for the toast to come up before it is looked for.
  Frames(5);
  // The balance is one gem below the price, the closest case that must still be refused, and it
  // has to stay whole.
  EXPECT_EQ(User().Cash.Value(), Info(1).unlock_cost() - 1);
  EXPECT_EQ(Owned(1), nullptr);
  PopupToastmessage* toast = boot.Root().UISystem().GetUI<PopupToastmessage>();
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->Owner().ActiveSelf());
}

TEST_F(PopupAbilityTest, ATapOnAClosingPopupBuysNothing) {
  Gems(1000);
  PopupAbility* popup = OpenFromHud(2);
  ASSERT_NE(popup, nullptr);
  popup->Hide();
  // No frame runs after Hide, so the tap lands while the popup is still on its way out.
  Tap(*Row(*popup, 1));
  EXPECT_EQ(User().Cash.Value(), 1000);
  EXPECT_EQ(Owned(1), nullptr);
}

TEST_F(PopupAbilityTest, ValuesShowNowAndAfterTheNextLevelInTheirForms) {
  // The shipped rows: 1 (5 + 2 a level, a chance), 3 (10 + 10, the ad boost's 200 added), 4 (110
  // + 10, a factor).
  ASSERT_EQ(boot.Root().BoostSystem().booster_increment_value(), 200);
  Own(1, 1);
  // No case below reads ability 2; it is owned so that the chain up to 5 has no gap.
  Own(2, 1);
  Own(3, 1);
  Own(4, 2);
  Own(5, Info(5).max_level());
  PopupAbility* popup = OpenFromHud(2);
  ASSERT_NE(popup, nullptr);
  struct Case {
    int idx;
    std::string value;
  };
  // Worked through: 1 at level 1 gives 5%, then 5 + 2 = 7%. 3 at level 1 gives 10 + 200 = 210,
  // shown as x2.1, then 220 as x2.2. 4 at level 2 gives 110 + 10 = 120, shown as x1.2, then 130 as
  // x1.3.
  const Case cases[] = {
      {1, "<color=#8D4050>5% > </color><color=#3DA274>7%</color>"},
      {3, "<color=#8D4050>x2.1 > </color><color=#3DA274>x2.2</color>"},
      {4, "<color=#8D4050>x1.2 > </color><color=#3DA274>x1.3</color>"},
      {5, "<color=#3DA274>x3</color>"},  // at the maximum: the value alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idx);
    EXPECT_EQ(Row(*popup, c.idx)->ValueText->String(), c.value);
  }
  EXPECT_EQ(Row(*popup, 4)->LevelText->String(), "Level 2");
  // The table holds a text key, so the expected description goes through the same lookup.
  EXPECT_EQ(Row(*popup, 1)->DescText->String(), UiTables::Text(std::string(Info(1).desc())));
}

TEST_F(PopupAbilityTest, WithNoAdsTheBoosterTimeIsFreeAndComesAtItsMaximum) {
  boot.Root().ShopSystem().NoAds = true;
  // Owning 6 is what opens the button of 7.
  Own(6, 1);
  // An empty balance proves that the purchase really costs nothing.
  Gems(0);
  PopupAbility* popup = OpenFromHud(2);
  ASSERT_NE(popup, nullptr);
  ItemAbility& row = *Row(*popup, 7);
  EXPECT_EQ(row.Cost, 0);
  EXPECT_EQ(row.PriceText->String(), UiTables::Text("str_free"));
  // The word for free stands alone, without the gem icon beside it.
  EXPECT_FALSE(row.PriceIcon->ActiveSelf());
  ASSERT_TRUE(ButtonUp(row));
  Tap(row);
  ASSERT_NE(Owned(7), nullptr);
  // A single tap unlocks the ability and takes it straight to its top level, not to level 1.
  EXPECT_EQ(Owned(7)->LevelProperty.Value(), Info(7).max_level());
  EXPECT_EQ(User().Cash.Value(), 0);
  EXPECT_EQ(row.DescText->String(), UiTables::Text("str_desc_goods7_noads"));
  // Being at the maximum, the row offers nothing more to buy.
  EXPECT_FALSE(ButtonUp(row));
}

}  // namespace
