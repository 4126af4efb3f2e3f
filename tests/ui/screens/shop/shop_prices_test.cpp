// The store prices the shop's screens show: every row that sells a store product shows the
// store's price text of that product, a price of its own tier; a row without a product id, or
// with one the store does not know, shows none.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/widgets/text.h"
#include "masterdata/shop_tables.h"
#include "masterdata/tables.h"
#include "shop_fixture.h"
#include "systems/shop_system_products.h"
#include "ui/screens/collection/page_package.h"
#include "ui/screens/shop/package_component.h"
#include "ui/screens/shop/piggy_bank_component.h"
#include "ui/screens/shop/shop_contents_cash.h"
#include "ui/screens/shop/shop_contents_revenue.h"

namespace {

using Section = PageShop::ShopContentsType;

// "$4.99": what a store shows for a price in dollars.
bool Plausible(const std::string& text) {
  static const std::regex price(R"(\$[1-9]?[0-9]+\.[0-9]{2})");
  return std::regex_match(text, price);
}

double Dollars(const std::string& text) {
  return std::strtod(text.c_str() + 1, nullptr);
}

class ShopPrices : public shop_testing::ShopTest {
 protected:
  const Varnholt::Tables& Tables() { return *Varnholt::Tables::Instance(); }
  // A table row changed for one case, set back after it.
  template <class Row>
  void WithProduct(const Row& row, const std::string& product, const std::function<void()>& run) {
    auto& editable = const_cast<Row&>(row);
    const std::string shipped = row.product_id();
    editable.product_id(product);
    run();
    editable.product_id(shipped);
  }
  std::string PackagePagePrice(int idx) {
    PagePackage* page = Open<PagePackage>(
        [idx](PagePackage* p) { p->Show(ShopSystem::InAppPurchaseLocation::shop, idx); });
    if (page == nullptr || page->Package.Get() == nullptr) {
      return "(no page)";
    }
    // A page kept from an earlier row shows what it drew then; drawn again for this row.
    page->Package->Set(idx);
    const std::string price = page->Package->PriceText->String();
    page->Hide();
    Settle();
    return price;
  }
  std::string PiggyPrice(PageShop& page) {
    auto* section = Section<ShopContentsPiggybank>(&page, Section::PiggyBank);
    section->PiggyComponent->Init(true);
    return section->PiggyComponent->PriceText->String();
  }
};

TEST_F(ShopPrices, EveryRowWithAStoreProductShowsItsOwnPrice) {
  User().PiggyCash = Varnholt::DefineValue("piggybank_full_count").value();
  PageShop* page = OpenShop(Section::Gem);
  ASSERT_NE(page, nullptr);

  // Gem packs: one price per tier, rising with the gems.
  auto* gems = Section<ShopContentsCash>(page, Section::Gem);
  ASSERT_NE(gems, nullptr);
  const auto& packs = Tables().GetTable<Varnholt::ShopCurrency>()->DataList();
  ASSERT_GE(gems->items.size(), packs.size());
  double cheaper = 0.0;
  for (std::size_t i = 0; i < packs.size(); ++i) {
    SCOPED_TRACE(packs[i].product_id());
    const std::string price = gems->items[i]->Price->String();
    EXPECT_TRUE(Plausible(price)) << price;
    EXPECT_GT(Dollars(price), cheaper) << "a bigger pack costs more";
    cheaper = Dollars(price);
  }

  // Double revenue and the piggy bank.
  auto* revenue = Section<ShopContentsRevenue>(page, Section::Revenue);
  ASSERT_NE(revenue, nullptr);
  EXPECT_TRUE(Shown(revenue));
  EXPECT_TRUE(Plausible(revenue->priceText->String())) << revenue->priceText->String();
  const std::string piggy = PiggyPrice(*page);
  EXPECT_TRUE(Plausible(piggy)) << piggy;
  EXPECT_NE(piggy, revenue->priceText->String());
  page->Hide();
  Settle();

  // Packages: each its own price.
  std::set<std::string> packagePrices;
  const auto& packages = Tables().GetTable<Varnholt::ShopPackage>()->DataList();
  for (const auto& row : packages) {
    SCOPED_TRACE(row.idx());
    const std::string price = PackagePagePrice(row.idx());
    EXPECT_TRUE(Plausible(price)) << price;
    packagePrices.insert(price);
  }
  EXPECT_EQ(packagePrices.size(), packages.size()) << "no two packages share a price";

  // Everything the shop tables sell is in the store's catalogue.
  const services::ProductCatalogue catalogue =
      LoadStoreCatalogue(boot.runtime.GetAssets().AssetRoot());
  EXPECT_TRUE(catalogue.problems.empty());
  for (const std::string& problem : CheckStoreCatalogue(catalogue, Tables())) {
    ADD_FAILURE() << problem;
  }
}

TEST_F(ShopPrices, ARowWithoutAProductOrWithOneTheStoreLacksShowsNoPrice) {
  User().PiggyCash = Varnholt::DefineValue("piggybank_full_count").value();
  const auto& pack = Tables().GetTable<Varnholt::ShopCurrency>()->DataList().front();
  const auto& piggy = *Tables().GetTable<Varnholt::ShopEtc>()->GetData(ShopSystem::PiggyBank);
  const auto& revenue = *Tables().GetTable<Varnholt::ShopEtc>()->GetData(ShopSystem::MultiRevenue);
  const auto& package = Tables().GetTable<Varnholt::ShopPackage>()->DataList().front();
  for (const std::string& product : {std::string(), std::string("wb_not_in_the_store")}) {
    SCOPED_TRACE("product id \"" + product + "\"");
    WithProduct(pack, product, [&] {
      PageShop* page = OpenShop(Section::Gem);
      auto* gems = Section<ShopContentsCash>(page, Section::Gem);
      ASSERT_NE(gems, nullptr);
      EXPECT_EQ(gems->items.front()->Price->String(), "");
      EXPECT_NE(gems->items[1]->Price->String(), "") << "the other packs keep theirs";
      page->Hide();
      Settle();
    });
    WithProduct(piggy, product, [&] {
      PageShop* page = OpenShop(Section::PiggyBank);
      EXPECT_EQ(PiggyPrice(*page), "");
      page->Hide();
      Settle();
    });
    WithProduct(revenue, product, [&] {
      PageShop* page = OpenShop(Section::Revenue);
      EXPECT_FALSE(Shown(Section<ShopContentsRevenue>(page, Section::Revenue)))
          << "nothing to sell: the revenue offer hides";
      page->Hide();
      Settle();
    });
    WithProduct(package, product, [&] { EXPECT_EQ(PackagePagePrice(package.idx()), ""); });
  }
}

}  // namespace
