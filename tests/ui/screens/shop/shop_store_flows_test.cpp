// Every store offer of the shop bought through its screen, as the player buys it: what each
// purchase grants on success, and that a cancelled or failed purchase grants nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/project_utility_rewards.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/general_tables.h"
#include "playerdata/records/ability_data.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/records/shop_data.h"
#include "shop_fixture.h"
#include "systems/boost_system.h"
#include "ui/screens/collection/item_article.h"
#include "ui/screens/collection/page_package.h"
#include "ui/screens/collection/popup_piggy_bank.h"
#include "ui/screens/shop/package_component.h"
#include "ui/screens/shop/piggy_bank_component.h"
#include "ui/screens/shop/popup_purchase_done.h"
#include "ui/screens/shop/shop_contents_cash.h"
#include "ui/screens/shop/shop_contents_revenue.h"

namespace {

using Section = PageShop::ShopContentsType;
using services::StoreOutcome;

// What a purchase can change.
struct Holdings {
  // The holdings are compared as a whole before and after a purchase, so a gain that a flow does
  // not expect fails the test too.
  int gems = 0;
  int piggy = 0;
  int goldKeys = 0;
  int costumes = 0;
  int revenueFactor = 1;
  bool noAds = false;
  int packagesBought = 0;

  // The defaulted comparison takes in each field, so a new one is compared without a change here.
  // Now() and the printing below still have to be extended by hand.
  friend bool operator==(const Holdings&, const Holdings&) = default;
};

// GoogleTest uses this operator when an EXPECT_EQ fails, so the message names each holding instead
// of showing raw bytes.
std::ostream& operator<<(std::ostream& out, const Holdings& h) {
  return out << "{gems " << h.gems << ", piggy " << h.piggy << ", gold keys " << h.goldKeys
             << ", costumes " << h.costumes << ", revenue x" << h.revenueFactor << ", no-ads "
             << h.noAds << ", packages " << h.packagesBought << "}";
}

// The ItemIdx that Items() searches for; a player without such a record counts as having 0.
constexpr int kGoldKey = 2;

// The tap helpers are void because the ASSERT macros return from the function they stand in. Such
// a failure is recorded but ends only the helper, and the calling test goes on to its own checks.
class ShopStoreFlows : public shop_testing::ShopTest {
 protected:
  // Filled by position, in the order of the fields of Holdings. Two neighbouring ints swapped here
  // would still compile.
  Holdings Now() {
    return {Gems(),
            User().PiggyCash,
            Items(kGoldKey),
            static_cast<int>(User().CostumeData.Count()),
            Root().BoostSystem().multiRevenue.Value(),
            Shop().NoAds,
            static_cast<int>(User().ShopData.PurchasePackages.Count())};
  }

  // Takes the position in the list, not the pack's idx. Like the other tap helpers it only starts
  // a purchase: the caller queues the outcome before it and runs Answer() after it.
  void TapGemPack(int row) {
    PageShop* page = OpenShop(Section::Gem);
    auto* gems = Section<ShopContentsCash>(page, Section::Gem);
    ASSERT_NE(gems, nullptr);
    Tap(gems->items[static_cast<std::size_t>(row)]->Btn.Get());
  }
  void TapPiggy() {
    PageShop* page = OpenShop(Section::PiggyBank);
    auto* piggy = Section<ShopContentsPiggybank>(page, Section::PiggyBank);
    ASSERT_NE(piggy, nullptr);
    // An empty bank hides this button, so PiggyCash must be filled before the call.
    ASSERT_TRUE(Shown(piggy->PiggyComponent->PurchaseBtn.Get()));
    Tap(piggy->PiggyComponent->PurchaseBtn.Get());
  }
  void TapRevenue() {
    PageShop* page = OpenShop(Section::Revenue);
    auto* revenue = Section<ShopContentsRevenue>(page, Section::Revenue);
    ASSERT_NE(revenue, nullptr);
    ASSERT_TRUE(Shown(revenue));
    Tap(revenue->buyBtn.Get());
  }
  void TapPackage(int idx) {
    PagePackage* page = Open<PagePackage>(
        [idx](PagePackage* p) { p->Show(ShopSystem::InAppPurchaseLocation::shop, idx); });
    ASSERT_NE(page, nullptr);
    Settle();
    ASSERT_NE(page->Package.Get(), nullptr);
    // A page kept from an earlier opening may still show another row, so this makes sure the
    // button about to be tapped sells the package asked for.
    ASSERT_EQ(page->Package->PackageIdx(), idx);
    Tap(page->Package->BuyBtn.Get());
  }
  void CloseAll() {
    // Popups are closed before the pages. GetUI may give null, and a page that is already closed
    // is left alone, as the package page is after a successful purchase.
    Screens().ClosePopupAll();
    if (PagePackage* page = Screens().GetUI<PagePackage>(); page != nullptr && page->IsOpen()) {
      page->Hide();
    }
    if (PageShop* page = Screens().GetUI<PageShop>(); page != nullptr && page->IsOpen()) {
      page->Hide();
    }
    Settle();
  }
};

struct Flow {
  const char* name;
  // Left empty when a flow needs no setup. Calling an empty std::function throws, hence the check
  // before the call.
  std::function<void()> prepare;
  std::function<void()> buy;
  // The holdings after a successful purchase, from those before it.
  std::function<Holdings(Holdings)> granted;
};

TEST_F(ShopStoreFlows, EachOfferGrantsItsContentOnceOnSuccessAndNothingOtherwise) {
  // The amounts come from the tables, so the test follows a change of their values. In package 1
  // the gems are the first element and the keys the second; in package 2 the gems are the second.
  const auto& packageRows = Varnholt::Tables::Instance()->GetTable<Varnholt::ShopPackage>();
  const int starterGems = packageRows->GetData(1)->element_count1();
  const int starterKeys = packageRows->GetData(1)->element_count2();
  const int noAdsGems = packageRows->GetData(2)->element_count2();
  const int firstPack =
      Varnholt::Tables::Instance()->GetTable<Varnholt::ShopCurrency>()->DataList()[0].gem_count();
  // The flows run in this order on one player and each success stays, so granted works from the
  // holdings just before it and not from fixed totals.
  const Flow flows[] = {
      {"a gem pack, first time: twice its gems",
       {},
       [this] { TapGemPack(0); },
       [firstPack](Holdings h) {
         // Only a first purchase is doubled. As this success follows a cancelled and a failed try,
         // it also shows that neither of them used up the first purchase.
         h.gems += 2 * firstPack;
         return h;
       }},
      {"the piggy bank: its gems, and empty after", [this] { User().PiggyCash = 300; },
       [this] { TapPiggy(); },
       [](Holdings h) {
         h.gems += 300;
         h.piggy = 0;
         return h;
       }},
      {"the starter package: its three contents",
       {},
       [this] { TapPackage(1); },
       [starterGems, starterKeys](Holdings h) {
         h.gems += starterGems;
         h.goldKeys += starterKeys;
         h.costumes += 1;
         h.packagesBought += 1;
         return h;
       }},
      {"double revenue forever",
       {},
       [this] { TapRevenue(); },
       [](Holdings h) {
         h.revenueFactor = 2;
         return h;
       }},
      {"the no-ads package: no ads and its gems",
       {},
       [this] { TapPackage(2); },
       [noAdsGems](Holdings h) {
         h.noAds = true;
         h.gems += noAdsGems;
         h.packagesBought += 1;
         return h;
       }},
  };
  for (const Flow& flow : flows) {
    SCOPED_TRACE(flow.name);
    if (flow.prepare) {
      // Runs once for three tries, so the bank's 300 gems must survive the cancelled and the
      // failed one.
      flow.prepare();
    }
    for (const StoreOutcome outcome : {StoreOutcome::Cancel, StoreOutcome::Fail}) {
      SCOPED_TRACE(outcome == StoreOutcome::Cancel ? "cancelled" : "failed");
      const Holdings before = Now();
      // Queued ahead of the tap, so that this purchase is the one to get it.
      Store().PushOutcome(outcome);
      flow.buy();
      Answer();
      EXPECT_EQ(Now(), before);
      // The shop must have left its purchase state as well, since the next try starts from here.
      EXPECT_EQ(Shop().state, ShopSystem::ShopState::None);
      CloseAll();
    }
    const Holdings before = Now();
    Store().PushOutcome(StoreOutcome::Success);
    flow.buy();
    Answer();
    EXPECT_EQ(Now(), flow.granted(before));
    // The grant went to disk with the purchase, not at the next debounced save.
    EXPECT_FALSE(User().HasUnsavedChanges());
    CloseAll();
    // Nothing more arrives later.
    Frames(120);
    // The snapshot is still the one from ahead of the purchase, so a second grant would show: for
    // a first pack of 100 gems the gain must stay at 200 and not reach 400.
    EXPECT_EQ(Now(), flow.granted(before));
  }
}

TEST_F(ShopStoreFlows, AGemPackGivesTwiceItsGemsTheFirstTimeAndItsGemsAfter) {
  const auto& pack =
      Varnholt::Tables::Instance()->GetTable<Varnholt::ShopCurrency>()->DataList()[1];
  PageShop* page = OpenShop(Section::Gem);
  auto* gems = Section<ShopContentsCash>(page, Section::Gem);
  ASSERT_NE(gems, nullptr);
  // The same row object serves all three purchases while the page stays open, so the checks see it
  // redrawn in place and not built anew.
  ItemShopCash* row = gems->items[1].Get();
  ASSERT_EQ(row->Idx, pack.idx());
  EXPECT_TRUE(Shown(row->PromotionObjs.front().Get()));
  EXPECT_EQ(row->PromotionCount->String(), std::to_string(pack.gem_count() * 2));
  EXPECT_EQ(row->Count->FontSize(), ItemShopCash::kPromotionCountFont);
  const auto* card = row->Owner().GetComponent<engine::Image>();
  // Horizontal centre of a part, or -1 when it has no place on the screen.
  const auto centreX = [this](const engine::Graphic* part) {
    const std::optional<engine::Rect> box = Place(part);
    return box ? box->Center().x : -1.0f;
  };
  EXPECT_LT(centreX(row->Count.Get()), centreX(card)) << "beside the doubled count";

  // No outcome is queued in this test, so it relies on the store answering with success by itself.
  // A pack of 500 gems would pay 1000, 500 and 500; the third purchase shows that the doubling
  // does not come back.
  const struct {
    const char* what;
    int gems;
  } purchases[] = {
      {"first", 2 * pack.gem_count()}, {"second", pack.gem_count()}, {"third", pack.gem_count()}};
  for (const auto& purchase : purchases) {
    SCOPED_TRACE(purchase.what);
    const int before = Gems();
    Tap(row->Btn.Get());
    Answer();
    EXPECT_EQ(Gems(), before + purchase.gems);
    // The row shows the bought pack at once: no promotion, the larger count.
    EXPECT_FALSE(Shown(row->PromotionObjs.front().Get()));
    EXPECT_EQ(row->Count->FontSize(), ItemShopCash::kBoughtCountFont);
    // Alone on the card now: in its middle, not where the doubled count left a gap.
    EXPECT_NEAR(centreX(row->Count.Get()), centreX(card), 1.0f);
  }
}

TEST_F(ShopStoreFlows, ThePiggyBankBrokenFromItsPopupEmptiesAndTheUpgradesPanelShowsEmpty) {
  User().PiggyCash = 600;
  // This way to the piggy bank does not pass through the shop page. The popup has its own
  // component, which must be redrawn after the purchase.
  auto* popup = Open<PopupPiggyBank>();
  ASSERT_NE(popup, nullptr);
  PiggyBankComponent* piggy = popup->piggyComp.Get();
  ASSERT_NE(piggy, nullptr);
  EXPECT_EQ(piggy->CashText->String(), "600");
  const int before = Gems();
  Tap(piggy->PurchaseBtn.Get());
  Answer();
  EXPECT_EQ(Gems(), before + 600);
  EXPECT_EQ(User().PiggyCash, 0);
  // Drawn empty at once, and a second tap below the minimum buys nothing.
  EXPECT_EQ(piggy->CashText->String(), "0");
  EXPECT_FALSE(Shown(piggy->PurchaseBtn.Get()));
  // Called directly because the button is hidden by now, so it is the handler that has to refuse
  // an amount of 0.
  piggy->OnClickBuyPiggyBank();
  Answer();
  EXPECT_EQ(Gems(), before + 600);
}

TEST_F(ShopStoreFlows, APackageBoughtFromThePageIsRecordedAndItsResultShowsItsCells) {
  const struct {
    int idx;
    int cells;
  } cases[] = {{1, 3}, {5, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.idx);
    TapPackage(c.idx);
    Answer();
    const ShopData& shop = User().ShopData;
    EXPECT_EQ(shop.LastPurchasePackage.Value(), c.idx);
    // The newest purchase stands last, hence Count() - 1: package 5 is recorded behind package 1.
    EXPECT_EQ(shop.PurchasePackages[shop.PurchasePackages.Count() - 1], c.idx);
    EXPECT_FALSE(Screens().GetUI<PagePackage>()->IsOpen()) << "the page closes after a purchase";
    auto* result = Screens().GetUI<PopupPurchaseDone>();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->IsOpen());
    int shown = 0;
    for (const ItemArticle* cell : result->Root->GetComponentsInChildren<ItemArticle>(true)) {
      // Only cells on view are counted, so a hidden one under Root does not add to the total.
      shown += Shown(cell) ? 1 : 0;
    }
    EXPECT_EQ(shown, c.cells);
    CloseAll();
  }
  // The costume of the starter package is a new record at level 1.
  const auto& costume = User().CostumeData[User().CostumeData.Count() - 1];
  // Read after both purchases, the last record must still be the one from package 1, so package 5
  // may not have added a costume behind it.
  EXPECT_EQ(costume->CostumeIdx, 101);
  EXPECT_EQ(costume->CostumeLevel, 1);
}

TEST_F(ShopStoreFlows, ADailyPackageIsOfferedAgainOnlyTheNextDay) {
  // Searches the live list on each call, so its answer follows every rebuild of the offers.
  const auto offered = [this](int idx) {
    return std::any_of(Shop().ActivePackages.begin(), Shop().ActivePackages.end(),
                       [idx](const auto* row) { return row->idx() == idx; });
  };
  ASSERT_TRUE(offered(3));
  TapPackage(3);
  Answer();
  // The equality needs the game's time to read the same here as at the grant, although the frames
  // of Answer() have run.
  EXPECT_EQ(User().ShopData.DailyBuyTime.Value(), TimeSystem::GetCurTime());
  // AssignPackage() is not called before this check: the purchase itself has to take the offer off
  // the list.
  EXPECT_FALSE(offered(3)) << "already bought today";
  boot.clock.AdvanceSeconds(86'400);
  // The clock has moved by 24 hours, so the date is the next one whatever the hour was. The offers
  // are then rebuilt for that day.
  Shop().AssignPackage();
  EXPECT_TRUE(offered(3));
}

}  // namespace
