#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "services/store/product_catalogue.h"

namespace Varnholt {
class Tables;
}

// Every store product id the shop tables name, with the two fixed ones first, in table order
// and once each.
std::vector<std::string> ShopProductIds(const Varnholt::Tables& tables);

// What the store's catalogue gets wrong against the shop tables: a product the tables sell that
// it lacks (its price would show empty and it could not be bought), a permanent product it
// sells as a consumable, or a gem pack whose list price disagrees with the pack's price column.
std::vector<std::string> CheckStoreCatalogue(const services::ProductCatalogue& catalogue,
                                             const Varnholt::Tables& tables);

// The catalogue shipped with the content under `assetRoot`, its problems logged.
services::ProductCatalogue LoadStoreCatalogue(const std::filesystem::path& assetRoot);
