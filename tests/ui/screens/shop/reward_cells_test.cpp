// The reward cell for every reward kind and the package offer view that holds three of them.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "core/utility.h"
#include "engine/assets/assets.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/shop_tables.h"
#include "shop_fixture.h"
#include "ui/framework/components/localize_string.h"
#include "ui/screens/collection/item_article.h"
#include "ui/screens/shop/package_component.h"
#include "ui/screens/shop/package_rows.h"

namespace {

// Loads a real package offer view and drives its reward cells, prices, countdown and buttons
// directly, without opening the shop page. A cell is filled by Set or SetCostume and then read
// back, while the view's own Set fills the whole offer from one table row. Views and cells are
// reused from case to case, so each Set must also undo what the one before it left. The info
// button answers through a screen hook and the buy button through ClickCb, which has to be
// assigned after Set because Set clears it.
class RewardCells : public shop_testing::ShopTest {
 protected:
  // The shop's offer view of a package, loaded by its address as the carousel loads it.
  PackageComponent* LoadView(const std::string& address) {
    // The result stays null if the address loads nothing or the loaded object has no
    // PackageComponent, so callers check it first.
    PackageComponent* view = nullptr;
    boot.runtime.GetAssets().Instantiate(address, [&view](engine::Handle<engine::SceneObject> o) {
      view = o ? o->GetComponent<PackageComponent>() : nullptr;
    });
    // The loader answers through a callback that writes to the local above, so a couple of frames
    // pass before the pointer is returned.
    Frames(2);
    return view;
  }
};

TEST_F(RewardCells, EveryRewardKindShowsItsOwnCell) {
  PackageComponent* view = LoadView("UI/Shop/ShopPackage_1");
  ASSERT_NE(view, nullptr);
  ItemArticle* cell = view->Items[0].Get();
  ASSERT_NE(cell, nullptr);
  struct Case {
    const char* what;
    int type, idx, grade;
    long count;
    bool shown;
    bool costume;
    std::string countText;
  };
  const Case cases[] = {
      {"money: letter units", 1, 1, 0, 12'345'678, true, false,
       Varnholt::Utility::CalculateMoneyToString(engine::BigInteger(12'345'678))},
      {"gems: plain digits", 1, 2, 0, 12'345, true, false, "12345"},
      {"an item: plain digits", 2, 2, 0, 3, true, false, "3"},
      {"no-ads: by name, whatever its count", 99, 0, 0, 7, true, false,
       UiTables::Text("str_noads")},
      {"a kind without a grant: digits", 42, 1, 0, 5, true, false, "5"},
      {"a costume: the card", 3, 101, 3, 1, true, true, ""},
      {"type 0: hidden", 0, 1, 0, 5, false, false, ""},
      {"a negative type: hidden", -1, 1, 0, 5, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a visible gem cell. Otherwise the negative type would follow the
    // already hidden type 0, and a Set that did nothing would pass.
    cell->Set(1, 2, 0, engine::BigInteger(1), "");  // shown as gems first
    cell->Set(c.type, c.idx, c.grade, engine::BigInteger(c.count), "");
    EXPECT_EQ(cell->Owner().ActiveSelf(), c.shown);
    if (!c.shown) {
      continue;
    }
    // The plain reward and the costume card are two separate roots in the same cell, and exactly
    // one of them may show.
    EXPECT_EQ(Shown(cell->Root.Get()), !c.costume);
    EXPECT_EQ(Shown(cell->CostumeRoot.Get()), c.costume);
    if (c.costume) {
      EXPECT_EQ(cell->CostumeLevel->String(), "Lv.1");
      // Set takes no level, so a costume given this way stands at level 1.
      EXPECT_EQ(cell->Level(), 1);
      EXPECT_FALSE(cell->CostumeIcon->Sprite().empty()) << "the costume's own drawing";
    } else {
      EXPECT_EQ(cell->countText->String(), c.countText);
    }
  }
  // A row's own sprite name for the cell wins over the reward's icon.
  cell->Set(1, 2, 0, engine::BigInteger(300), "Shop_Reward_Gem");
  // Without the fifth argument the gem's usual icon would be drawn; a name given there takes its
  // place.
  EXPECT_EQ(cell->icon->Sprite(), "Shop_Reward_Gem");
}

TEST_F(RewardCells, ACostumeAtItsLevelAndItsInfoButtonOpenThePreview) {
  PackageComponent* view = LoadView("UI/Shop/ShopPackage_1");
  ASSERT_NE(view, nullptr);
  ItemArticle* cell = view->Items[2].Get();
  // The -1 values match no costume, so a tap that never reaches the hook cannot pass for a correct
  // one.
  std::tuple<int, int, int> opened{-1, -1, -1};
  Root().screens.openCostumePreview = [&opened](int idx, int grade, int level) {
    opened = {idx, grade, level};
  };
  cell->SetCostume(102, 4, 7);
  EXPECT_EQ(cell->CostumeLevel->String(), "Lv.7");
  Tap(cell->InfoBtn.Get());
  EXPECT_EQ(opened, std::make_tuple(102, 4, 7));
  // The same cell goes from a costume at level 7 to one filled by Set, and the preview must then
  // get level 1 and not the 7 left from before.
  cell->Set(3, 101, 3, engine::BigInteger(1), "");
  Tap(cell->InfoBtn.Get());
  EXPECT_EQ(opened, std::make_tuple(101, 3, 1));
  // The hook writes to a local of this test, so it is emptied before the test ends, which also
  // sets up the last tap.
  Root().screens.openCostumePreview = {};
  Tap(cell->InfoBtn.Get());  // nothing to open: logged, nothing else
}

TEST_F(RewardCells, ThePriceBeforeTheDiscountNeverDividesByNothing) {
  const struct {
    int off;
    const char* shown;
  } cases[] = {
      {50, "USD10.0"},  // 4.99 at half price was 9.98
      {0, "USD5.0"},    // no discount: the price itself
      {100, "USD5.0"},  // nothing left to pay would divide by zero
      {150, "USD5.0"}, {-20, "USD5.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.off);
    // The earlier price is the price divided by the share still paid, to one decimal: 4.99 / 0.5 =
    // 9.98 reads 10.0. Only discounts between 0 and 100 count. Unchecked, 150 would give a
    // negative price and -20 would give 4.2, so both show the plain price.
    EXPECT_EQ(PackageComponent::BeforePrice("USD", 4.99f, c.off), c.shown);
  }
  EXPECT_EQ(PackageComponent::BeforePrice("", 0.0f, 70), "0.0") << "no store product";
}

TEST_F(RewardCells, TheOfferViewShowsItsRowItsStorePriceAndItsTimeLimit) {
  const auto* packages = Varnholt::Tables::Instance()->GetTable<Varnholt::ShopPackage>();
  PackageComponent* view = LoadView("UI/Shop/ShopPackage_1");
  ASSERT_NE(view, nullptr);
  // The limited package stands between two unlimited ones, so the last case also proves that the
  // time limit is switched off again. The first fills three cells and the others two, so the third
  // cell has to be hidden after use.
  const struct {
    int idx;
    bool limited;
    int cells;
  } cases[] = {{1, false, 3}, {3, true, 2}, {2, false, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.idx);
    const Varnholt::ShopPackageData* row = packages->GetData(c.idx);
    view->Set(c.idx);
    EXPECT_FALSE(view->ClickCb) << "the host sets it after each Set";
    EXPECT_EQ(view->PackageName->String(), UiTables::Text(row->name()));
    EXPECT_EQ(view->SaleText->String(), std::to_string(row->show_off_value()) + "%");
    // The expected price is the store's localized text for the product, not a number from the
    // package table.
    const auto product = Store().GetProduct(row->product_id());
    ASSERT_TRUE(product.has_value());
    EXPECT_EQ(view->PriceText->String(), product->localizedPriceString);
    EXPECT_EQ(Shown(view->limitTimeObj.Get()), c.limited);
    int shown = 0;
    for (const auto& cell : view->Items) {
      shown += cell->Owner().ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, c.cells);
  }
  // The daily package counts down to the game clock's next midnight, about once a second.
  view->Set(3);
  // The text is kept to show later that the countdown really moved and was not merely right once.
  const std::string first = view->limitTimeText->String();
  EXPECT_EQ(first, Varnholt::Utility::GetTimeStringFormattingShort(
                       SecondsToMidnight(TimeSystem::GetCurTime())));
  // Two minutes are enough to change the short time text. The frames after the jump give the view
  // its next refresh, which comes about once a second and not on every frame.
  boot.clock.AdvanceSeconds(120);
  Frames(70);
  EXPECT_EQ(view->limitTimeText->String(), Varnholt::Utility::GetTimeStringFormattingShort(
                                               SecondsToMidnight(TimeSystem::GetCurTime())));
  EXPECT_NE(view->limitTimeText->String(), first);

  // The buy button answers through the host's callback with the row.
  int asked = -1;
  // This comes after the last Set, since an earlier callback would have been cleared by it.
  view->ClickCb = [&asked](int idx) { asked = idx; };
  Tap(view->BuyBtn.Get());
  EXPECT_EQ(asked, 3);
}

TEST_F(RewardCells, SecondsToMidnightCountsTheRestOfTheDay) {
  const engine::DateTime midnight = TimeSystem::GetCurTime().StartOfDay();
  // Midnight itself counts as the start of a full day, so the result is 86,400 and not 0. One
  // second before the next midnight leaves 1, and one hour into the day leaves 86,400 - 3,600 =
  // 82,800.
  EXPECT_EQ(SecondsToMidnight(midnight), 86'400);
  EXPECT_EQ(SecondsToMidnight(midnight.AddSeconds(86'399)), 1);
  EXPECT_EQ(SecondsToMidnight(midnight.AddSeconds(3'600)), 82'800);
}

}  // namespace
