// The store's catalogue against the shop tables: every product the tables sell must be in it,
// permanent products must stay owned, and a gem pack's list price must be its price column.

#include "systems/shop_system_products.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "masterdata/shop_tables.h"
#include "masterdata/tables.h"

namespace {

const std::filesystem::path kShipped = std::filesystem::path(WHISKER_SOURCE_DIR) / "assets";

// Returns a pointer into the given catalogue, so a write through it changes that catalogue. An
// unknown id gives null, and the cases below use the result unchecked, so their ids must be in the
// shipped catalogue.
services::ProductDefinition* Find(services::ProductCatalogue& catalogue, const std::string& id) {
  for (auto& product : catalogue.products) {
    if (product.id == id) {
      return &product;
    }
  }
  return nullptr;
}

TEST(StoreCatalogue, EveryProductTheShopSellsIsListedAsTheTablesSayAndEachFaultIsNamed) {
  const Varnholt::TablesLoadResult loaded = Varnholt::Tables::LoadFromFolder(kShipped / "tables");
  ASSERT_TRUE(loaded);
  const Varnholt::Tables& tables = *loaded.tables;
  const services::ProductCatalogue shipped = LoadStoreCatalogue(kShipped);
  ASSERT_TRUE(shipped.problems.empty());
  // The shipped catalogue must pass first, because each case below expects exactly one problem,
  // caused by its own change.
  EXPECT_TRUE(CheckStoreCatalogue(shipped, tables).empty());
  const std::vector<std::string> ids = ShopProductIds(tables);
  // The check covers products the shop sells but the catalogue lacks; equal counts then rule out
  // extra ones.
  EXPECT_EQ(ids.size(), shipped.products.size()) << "the catalogue sells nothing the shop lacks";

  const std::string pack =
      tables.GetTable<Varnholt::ShopCurrency>()->DataList().front().product_id();
  const struct {
    const char* what;
    std::function<void(services::ProductCatalogue&)> spoil;
    const char* named;
  } cases[] = {
      {"a package left out",
       [](services::ProductCatalogue& c) {
         std::erase_if(c.products, [](const auto& p) { return p.id == "wb_package_chef"; });
       },
       "no product \"wb_package_chef\""},
      {"no-ads sold as a consumable",
       [](services::ProductCatalogue& c) {
         Find(c, "plumet_package_12_noads")->type = services::ProductType::Consumable;
       },
       "\"plumet_package_12_noads\", owned once bought"},
      {"a gem pack at another price",
       [&pack](services::ProductCatalogue& c) { Find(c, pack)->listPriceMinorUnits = 150; },
       "at 150 cents"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case spoils a fresh copy, so no fault carries over into the next one.
    services::ProductCatalogue spoilt = shipped;
    c.spoil(spoilt);
    const std::vector<std::string> problems = CheckStoreCatalogue(spoilt, tables);
    // One fault must give one message; a second would mean that the change also tripped another
    // check.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.named), std::string::npos) << problems[0];
  }
}

}  // namespace
