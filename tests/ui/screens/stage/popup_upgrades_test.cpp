// The stage-upgrades popup through the booted game, opened from the HUD's upgrade button: what
// it lists, what a purchase pays and applies, the piggy bank it fills, and the taps it refuses.

#include "ui/screens/stage/popup_upgrades.h"
#include "ui/screens/options/popup_review.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/scene/animator_component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/define.h"
#include "masterdata/event_tables.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/stage_data.h"
#include "systems/buff_system.h"
#include "tutorial/tutorial_register.h"
#include "tutorial/tutorial_system.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/screen_builder.h"
#include "ui/hud/hud_fixture.h"
#include "ui/screens/progress/progress_popups.h"
#include "ui/screens/stage/item_upgrades.h"

namespace {

using hud_testing::HudTotalTest;

// Fixture for the popup tests. Bought orders and money live in User().CurMode, so a test prepares
// them there, opens the popup through the HUD, taps rows and reads the same records back.
class PopupUpgradesTest : public HudTotalTest {
 protected:
  static const Varnholt::StageUpgradeData& Row(int stage, int order) {
    // EXPECT_NE only records a failure with the stage and order, since a fatal ASSERT can't be
    // used in a function that returns a value. The row must therefore exist in the table before
    // the dereference below.
    const auto* row =
        Varnholt::Tables::Instance()->GetTable<Varnholt::StageUpgrade>()->GetData(stage, order);
    EXPECT_NE(row, nullptr) << stage << "/" << order;
    return *row;
  }
  static std::vector<int> Orders(int stage) {
    // Keeps the table's own order and doesn't sort, so the result can be compared position by
    // position with what the popup lists.
    std::vector<int> orders;
    for (const auto& row :
         Varnholt::Tables::Instance()->GetTable<Varnholt::StageUpgrade>()->DataList()) {
      if (row.stage() == stage) {
        orders.push_back(row.order());
      }
    }
    return orders;
  }
  void Money(const engine::BigInteger& money) {
    // Works before the popup opens and while it is open; the sync goes with every change made
    // here, and tests then check the HUD text and the buy buttons against the new amount.
    User().CurMode->Money().Set(money);
    User().SyncHUDCurrency(-1);
  }
  engine::BigInteger Money() { return User().CurMode->Money().Value(); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      boot.Frame();
    }
  }

  // The popup the HUD's upgrade button opens on the stage, at rest with its rows bound.
  PopupUpgrades* OpenFromHud(int stage) {
    // Kept in the member so a test can read the HUD's texts after a purchase. A failed start or a
    // missing popup comes back as nullptr, which callers assert on before going further.
    hud = StartPlay(stage);
    EXPECT_NE(hud, nullptr);
    if (hud == nullptr) {
      return nullptr;
    }
    hud->UpgradeBtn->OnClick().Invoke();
    Frames(40);
    PopupUpgrades* popup = boot.Root().UISystem().GetUI<PopupUpgrades>();
    EXPECT_NE(popup, nullptr) << "the upgrade button opened nothing";
    return popup;
  }
  // The row view bound to the order among the list's slots.
  static ItemUpgrades* RowView(PopupUpgrades& popup, int order) {
    // GetItem gives the object of the row's buy button, not the row, so the view is looked up on
    // its parent. An order with no row, such as one already bought, gives nullptr.
    engine::SceneObject* button = popup.GetItem(order);
    return button != nullptr && button->Parent() != nullptr
               ? button->Parent()->GetComponent<ItemUpgrades>()
               : nullptr;
  }
  // Fires the click event itself instead of simulating a pointer press, so tests also use it on a
  // button that isn't interactable to check that the purchase is refused behind the button as
  // well.
  static void Tap(ItemUpgrades& row) { row.UpgradeBtn->OnClick().Invoke(); }
  std::vector<int> Bought() {
    const auto& bought = User().CurMode->UpdatedData();
    // A copy, so it compares directly with an expected vector and doesn't change with later
    // purchases.
    return {bought.begin(), bought.end()};
  }

  // Null until OpenFromHud has run.
  HUDTotal* hud = nullptr;
};

TEST_F(PopupUpgradesTest, TheUpgradeButtonOpensTheStagesUnboughtUpgradesInTableOrder) {
  User().CurMode->UpdatedData().Add(2);
  PopupUpgrades* popup = OpenFromHud(1);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsOpen());
  std::vector<int> expected = Orders(1);
  // Order 2 must exist in stage 1: erasing the end iterator, which find returns when nothing
  // matches, is undefined.
  expected.erase(std::find(expected.begin(), expected.end(), 2));
  EXPECT_EQ(popup->GetItemCount(), static_cast<int>(expected.size()));
  // Fatal, because the loop below indexes UpgradeList by the expected size.
  ASSERT_EQ(popup->UpgradeList.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(popup->UpgradeList[i]->order(), expected[i]);
  }
  EXPECT_EQ(popup->GetItem(2), nullptr);
  ItemUpgrades* first = RowView(*popup, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Owner().ActiveInHierarchy());
  EXPECT_EQ(first->UpgradeTitle->String(), UiTables::Text(std::string(Row(1, 1).title())));
  EXPECT_FALSE(first->UpgradePrice->String().empty());
  EXPECT_FALSE(popup->EmptyObj->ActiveSelf());
}

TEST_F(PopupUpgradesTest, APurchasePaysTheDiscountedPriceOnceAndAppliesItsEffect) {
  // Stage 1's order 16 brings two more guests.
  for (int order = 1; order <= 15; ++order) {
    // Marks the fifteen earlier orders as bought, which leaves 16 as the next one to sell.
    User().CurMode->UpdatedData().Add(order);
  }
  const auto& row = Row(1, 16);
  // Pins the table values this test depends on, so a changed table fails here instead of at the
  // guest count.
  ASSERT_EQ(row.ability_type(), 301);
  ASSERT_EQ(row.ability_value(), 2);
  const engine::BigInteger price = row.cost();
  // Enough for two, so a repeated tap could pay twice.
  const engine::BigInteger left = price + engine::BigInteger(7);
  Money(price + left);
  const int guests = Stage().GuestCount;
  PopupUpgrades* popup = OpenFromHud(1);
  ASSERT_NE(popup, nullptr);
  ItemUpgrades* view = RowView(*popup, 16);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->UpgradeBtn->Interactable());

  // A double tap: the second lands on the row already bought, in the same frame.
  Tap(*view);
  Tap(*view);
  EXPECT_EQ(Money(), left);
  EXPECT_EQ(hud->MoneyText->String(), Varnholt::Utility::CalculateMoneyToString(left));
  EXPECT_EQ(Stage().GuestCount, guests + 2);
  // Bought() builds a new vector on each call, so both iterators for the count have to come from
  // one stored copy.
  const std::vector<int> bought = Bought();
  EXPECT_EQ(std::count(bought.begin(), bought.end(), 16), 1);
  const auto events = boot.EventNames();
  EXPECT_EQ(std::count(events.begin(), events.end(), "m_upgrade_clear"), 1);
  // The row leaves the list at the end of the frame.
  Frames(2);
  EXPECT_EQ(popup->GetItem(16), nullptr);
  // 16 rows are gone: the fifteen marked at the start and the one bought here.
  EXPECT_EQ(popup->GetItemCount(), static_cast<int>(Orders(1).size()) - 16);
  ItemUpgrades* next = RowView(*popup, 17);
  ASSERT_NE(next, nullptr);
  // One coin short disables the button; the exact price below enables it again, which fixes the
  // boundary as price <= money.
  Money(Row(1, 17).cost() - engine::BigInteger(1));
  EXPECT_FALSE(next->UpgradeBtn->Interactable());
  // The buy buttons follow the money.
  Money(Row(1, 17).cost());
  EXPECT_TRUE(next->UpgradeBtn->Interactable());
}

TEST_F(PopupUpgradesTest, ATapBelowThePriceOrOnAClosingPopupBuysNothing) {
  const engine::BigInteger price = Row(1, 1).cost();
  Money(price - engine::BigInteger(1));
  PopupUpgrades* popup = OpenFromHud(1);
  ASSERT_NE(popup, nullptr);
  ItemUpgrades* view = RowView(*popup, 1);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->UpgradeBtn->Interactable());
  Tap(*view);
  // The disabled button isn't the only guard: the click was fired anyway and still bought nothing.
  EXPECT_TRUE(Bought().empty());

  Money(price);  // exactly the price
  // The money now suffices, so only the closing state can refuse the next tap. No frame runs in
  // between, so the popup is still hiding when it lands.
  popup->Hide();
  Tap(*view);  // lands while the popup hides
  EXPECT_TRUE(Bought().empty());
  EXPECT_EQ(Money(), price);
}

TEST_F(PopupUpgradesTest, EverythingBoughtShowsTheEmptyNoticeInPlaceOfTheList) {
  for (const int order : Orders(2)) {
    User().CurMode->UpdatedData().Add(order);
  }
  PopupUpgrades* popup = OpenFromHud(2);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetItemCount(), 0);
  // The notice must be active along with all its parents to be seen, while for the list its own
  // flag being off is enough.
  EXPECT_TRUE(popup->EmptyObj->ActiveInHierarchy());
  EXPECT_FALSE(popup->Scroll->Owner().ActiveSelf());
}

TEST_F(PopupUpgradesTest, WithTheShopOpenEveryPurchaseDropsOneStepIntoThePiggyBank) {
  // The shop opens on the first stage with its sixth upgrade; the second stage has it open.
  User().PiggyCash = 195;
  Money(Row(2, 1).cost() * engine::BigInteger(2));
  PopupUpgrades* popup = OpenFromHud(2);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->PiggyBtn->Owner().ActiveSelf());
  EXPECT_EQ(popup->PiggyCashText->String(), "195");
  // The bar is the bank's share of its capacity: 195 of 600 gives 0.325.
  EXPECT_NEAR(popup->PiggyProgress->NormalizedValue(), 195.0f / 600.0f, 1e-4f);
  ItemUpgrades* view = RowView(*popup, 1);
  ASSERT_NE(view, nullptr);
  Tap(*view);
  // The bank itself grows at once, by 5 from 195 to 200; only the popup's own count waits.
  EXPECT_EQ(User().PiggyCash, 200);
  // The panel trails the bank until the gems' flight lands.
  EXPECT_EQ(popup->PiggyCashCount, 195);
  Frames(180);  // the flight takes 2.3 s
  EXPECT_EQ(popup->PiggyCashCount, 200);
  EXPECT_EQ(popup->PiggyCashText->String(), "200");
  EXPECT_TRUE(popup->EnablePurchaseObjs.front()->ActiveSelf());  // 200 can be broken
}

TEST_F(PopupUpgradesTest, TheFirstStageHidesThePiggyBankAndFillsNothing) {
  // Exactly one upgrade's price, so the purchase succeeds and the unchanged bank can't be blamed
  // on a refused tap.
  Money(Row(1, 1).cost());
  PopupUpgrades* popup = OpenFromHud(1);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->PiggyBtn->Owner().ActiveSelf());
  Tap(*RowView(*popup, 1));
  EXPECT_EQ(User().PiggyCash, 0);
  EXPECT_EQ(Bought(), std::vector<int>{1});
}

TEST_F(PopupUpgradesTest, SeveralDiscountsOfAWholePriceOrMoreMakeTheUpgradeFreeNeverPaid) {
  // DiscountedPrice is called below before any stage has been started, so the stage is set by
  // hand.
  Stage().StageIdx = 2;
  struct Case {
    std::vector<float> percents;  // one buff each, summed by the buff system
    int cost;
    int price;
  };
  // The percentages are added up, the sum is cut to a whole number, and the price is cost * (100 -
  // sum) / 100, never under 0. For 99.9 that is 1000 * 1 / 100 = 10.
  const Case cases[] = {
      {{}, 1000, 1000},           // no discount
      {{15.5f}, 1000, 850},       // trunc(15.5) = 15 per cent
      {{60.0f, 50.0f}, 1000, 0},  // 110 per cent: free, not -100
      {{50.0f, 50.0f}, 1000, 0},  // exactly the whole price
      {{99.9f}, 1000, 10},        // 99 per cent
      {{500.0f, 500.0f}, 7, 0},   // far past it
  };
  // Counts up across all cases so each buff has its own id and can be removed by it.
  int buffId = 9000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    BuffSystem& buffs = boot.Root().BuffSystem();
    std::vector<int> ids;
    for (const float percent : c.percents) {
      ids.push_back(++buffId);
      buffs.AddBuff(BuffSystem::BuffType::StageUpgradePrice, ids.back(), percent,
                    BuffSystem::BuffTarget::None, 0, 0);
    }
    EXPECT_EQ(ItemUpgrades::DiscountedPrice(engine::BigInteger(c.cost)),
              engine::BigInteger(c.price));
    // Without the removal the buffs would pile up, and the 15.5 of one case would still count in
    // the next.
    for (const int id : ids) {
      buffs.RemoveBuff(id, 0);
    }
  }
  // A free upgrade bought with no money at all leaves the money where it was.
  boot.Root().BuffSystem().AddBuff(BuffSystem::BuffType::StageUpgradePrice, 1, 110.0f,
                                   BuffSystem::BuffTarget::None, 0, 0);
  Money(engine::BigInteger(0));
  // The discount is in place before the popup opens, so the row is expected to show a price of 0
  // from the start.
  PopupUpgrades* popup = OpenFromHud(2);
  ASSERT_NE(popup, nullptr);
  ItemUpgrades* view = RowView(*popup, 1);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Price, engine::BigInteger(0));
  Tap(*view);
  EXPECT_EQ(Money(), engine::BigInteger(0));
  EXPECT_EQ(Bought(), std::vector<int>{1});
}

TEST_F(PopupUpgradesTest, AFeatureOpenedByAPurchaseStartsOnlyOnceThePopupHasClosed) {
  // The second stage: its third upgrade opens the abilities (their tutorial), its tenth the
  // review prompt. One visit runs only the last one bought. A bare review prompt stands in
  // while the game has none of its own.
  if (!boot.runtime.GetAssets().HasTemplate(PopupReview::UIPath.Path())) {
    Varnholt::RegisterScreen<PopupReview>(boot.runtime.GetAssets(), Varnholt::UIBaseType::Popup,
                                          {});
  }
  struct Case {
    const char* what;
    std::vector<int> buy;
    // Whether OnUIHideAfter holds an action once the purchases are made and the popup is still
    // open.
    bool actionAfterClose;
    // Whether the review prompt is open after the popup has closed.
    bool review;
  };
  const Case cases[] = {
      {"the ability upgrade: its tutorial", {3}, true, false},
      {"then the review's: the review alone", {3, 10}, true, true},
      {"another upgrade: nothing", {1}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round starts with nothing bought; otherwise order 3 from the first case would already
    // be taken in the second.
    User().CurMode->UpdatedData().Clear();
    Money(engine::BigInteger::Parse("1000000000000").value());
    PopupUpgrades* popup = OpenFromHud(2);
    ASSERT_NE(popup, nullptr);
    for (const int order : c.buy) {
      // Goes to the handler by order number, without needing a bound row view. The two frames
      // after it let the bought row leave the list before the next purchase.
      popup->OnClickUpgrade(order);
      Frames(2);
    }
    // In the {3, 10} case the second purchase replaces the tutorial's action with the review's, so
    // one action is pending, not two.
    EXPECT_EQ(static_cast<bool>(popup->OnUIHideAfter), c.actionAfterClose);
    EXPECT_EQ(boot.Root().UISystem().GetUI<PopupReview>(), nullptr) << "nothing while open";
    popup->closeBtn->OnClick().Invoke();
    Frames(60);
    EXPECT_FALSE(popup->Owner().ActiveSelf());
    EXPECT_FALSE(static_cast<bool>(popup->OnUIHideAfter)) << "run once, then dropped";
    PopupReview* review = boot.Root().UISystem().GetUI<PopupReview>();
    // The prompt may be missing or merely closed; both count as not shown.
    EXPECT_EQ(review != nullptr && review->IsOpen(), c.review);
    // Ends the play so the next round can start the second stage again through OpenFromHud.
    LeavePlay();
  }
}

TEST_F(PopupUpgradesTest, TheTutorialFindsTheCloseButtonAndTheFirstRowsButton) {
  PopupUpgrades* popup = OpenFromHud(1);
  ASSERT_NE(popup, nullptr);
  TutorialRegister* close =
      boot.Root().TutorialSystem().GetRegister(TutorialIdent::PopupUpgrade_CloseBtn);
  ASSERT_NE(close, nullptr);
  // Compares addresses: the tutorial must point at this very button object, not at a similar one.
  EXPECT_EQ(&close->Owner(), &popup->closeBtn->Owner());
  engine::SceneObject* first = popup->GetItem(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, &RowView(*popup, 1)->UpgradeBtn->Owner());
}

TEST_F(PopupUpgradesTest, EventPlayListsAndSellsTheEventStagesUpgrades) {
  // OpenFromHud would start a normal stage, so this test enters the event and presses its HUD's
  // button itself.
  HUDTotal* event = EnterEvent();
  ASSERT_NE(event, nullptr);
  const auto* rows = Varnholt::Tables::Instance()->GetTable<Varnholt::EventStageUpgrade>();
  const engine::BigInteger price = rows->GetData(kEventStage, 1)->cost();
  // Set after EnterEvent, so the money belongs to the mode in use during the event, the one the
  // purchase is checked against below.
  User().CurMode->Money().Set(price);
  event->UpgradeBtn->OnClick().Invoke();
  Frames(40);
  PopupUpgrades* popup = boot.Root().UISystem().GetUI<PopupUpgrades>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->UpgradeList.empty());
  // Event rows arrive in their own list while UpgradeList stays empty. The check is fatal because
  // front() on an empty vector is undefined.
  ASSERT_FALSE(popup->EvtUpgradeList.empty());
  EXPECT_EQ(popup->EvtUpgradeList.front()->stage(), kEventStage);
  ItemUpgrades* view = RowView(*popup, 1);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Price, price);
  Tap(*view);
  EXPECT_EQ(User().CurMode->Money().Value(), engine::BigInteger(0));
  EXPECT_EQ(Bought(), std::vector<int>{1});
}

class PopupUpgradesEmptyBankTest : public PopupUpgradesTest {
 protected:
  void SetUp() override {
    PopupUpgradesTest::SetUp();
    // What the remote configuration's step leaves after a remote capacity of 0.
    auto* define =
        const_cast<Varnholt::Define*>(Varnholt::Tables::Instance()->GetTable<Varnholt::Define>());
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so the test can't pass
    // against the normal capacity.
    ASSERT_TRUE(define->Overwrite("piggybank_full_count", 0));
  }
};

TEST_F(PopupUpgradesEmptyBankTest, ARemoteCapacityOfZeroShowsAFullBankWithoutDividing) {
  // Confirms that the overwritten value is what DefineValue returns.
  ASSERT_EQ(Varnholt::DefineValue("piggybank_full_count"), 0);
  Money(Row(2, 1).cost());
  PopupUpgrades* popup = OpenFromHud(2);
  ASSERT_NE(popup, nullptr);
  // An empty bank with no capacity would be 0 / 0, which is NaN in floating point; the bar is
  // expected to be full instead.
  EXPECT_FLOAT_EQ(popup->PiggyProgress->NormalizedValue(), 1.0f);
  const float mark = popup->PiggyProgressEnablePurchaseObj->GetComponent<engine::RectTransform>()
                         ->AnchoredPosition()
                         .x;
  // A float division by zero doesn't stop the program but yields infinity or NaN, so the marker's
  // position is tested for being finite.
  EXPECT_TRUE(std::isfinite(mark));
  Tap(*RowView(*popup, 1));
  Frames(180);  // the flight takes 2.3 s
  // The purchase goes through, but a full bank takes no step: it stays at 0 and the full notice
  // shows.
  EXPECT_EQ(User().PiggyCash, 0);
  EXPECT_EQ(Bought(), std::vector<int>{1});
  EXPECT_TRUE(popup->FullNoti->Owner().ActiveSelf());
}

}  // namespace
