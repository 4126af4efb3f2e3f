/*
 * Collects the store product ids that the shop tables name and compares a store catalogue with
 * them. The id list drives the first half of the comparison, and the gem pack rows are walked
 * again for their prices. Loading a catalogue is separate: it logs only the problems found while
 * reading, so a caller who wants the tables compared runs the check as well.
 */
#include "systems/shop_system_products.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/log/log.h"
#include "masterdata/shop_tables.h"
#include "masterdata/tables.h"
#include "platform/in_app_purchase_manager.h"

namespace {

// Searches the list itself rather than a set, so ids keep the order of their first appearance.
// Rows with an empty id add nothing.
void AddOnce(std::vector<std::string>& ids, const std::string& id) {
  if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) {
    ids.push_back(id);
  }
}

bool Permanent(const std::string& id) {
  return id == Varnholt::InAppPurchaseManager::NoAds_productID ||
         id == Varnholt::InAppPurchaseManager::MultiRevenue_productID;
}

}  // namespace

std::vector<std::string> ShopProductIds(const Varnholt::Tables& tables) {
  std::vector<std::string> ids;
  AddOnce(ids, Varnholt::InAppPurchaseManager::NoAds_productID);
  AddOnce(ids, Varnholt::InAppPurchaseManager::MultiRevenue_productID);
  // A table that is not loaded is skipped, and the ids of the others are still listed.
  if (const auto* packs = tables.GetTable<Varnholt::ShopCurrency>()) {
    for (const auto& row : packs->DataList()) {
      AddOnce(ids, row.product_id());
    }
  }
  if (const auto* etc = tables.GetTable<Varnholt::ShopEtc>()) {
    for (const auto& row : etc->DataList()) {
      AddOnce(ids, row.product_id());
    }
  }
  if (const auto* packages = tables.GetTable<Varnholt::ShopPackage>()) {
    for (const auto& row : packages->DataList()) {
      AddOnce(ids, row.product_id());
    }
  }
  return ids;
}

std::vector<std::string> CheckStoreCatalogue(const services::ProductCatalogue& catalogue,
                                             const Varnholt::Tables& tables) {
  std::vector<std::string> problems;
  for (const std::string& id : ShopProductIds(tables)) {
    const services::ProductDefinition* product = catalogue.Find(id);
    if (product == nullptr) {
      problems.push_back(fmt::format("the store catalogue has no product \"{}\"", id));
    } else if (Permanent(id) && product->type != services::ProductType::NonConsumable) {
      problems.push_back(
          fmt::format("the store catalogue sells \"{}\", owned once bought, as a consumable", id));
    }
  }
  if (const auto* packs = tables.GetTable<Varnholt::ShopCurrency>()) {
    for (const auto& row : packs->DataList()) {
      const services::ProductDefinition* product = catalogue.Find(row.product_id());
      // Rounded, not truncated: a float price of 4.99 times 100 comes out just under 499 and would
      // be cut to 498.
      const auto cents = std::llround(static_cast<double>(row.price()) * 100.0);
      // A product with no list price differs from every amount, so it is reported too, shown as 0
      // cents.
      if (product != nullptr && product->listPriceMinorUnits != cents) {
        problems.push_back(fmt::format(
            "ShopCurrency row {}: price {} but the store catalogue lists \"{}\" at {} cents",
            row.idx(), row.price(), row.product_id(), product->listPriceMinorUnits.value_or(0)));
      }
    }
  }
  return problems;
}

services::ProductCatalogue LoadStoreCatalogue(const std::filesystem::path& assetRoot) {
  services::ProductCatalogue catalogue =
      services::ReadProductCatalogue(assetRoot / services::ProductCatalogue::kFileName);
  for (const std::string& problem : catalogue.problems) {
    engine::Log().error("store catalogue: {}", problem);
  }
  return catalogue;
}
