#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "services/store/store_service.h"

namespace services {

// The app's product catalogue as the store is given it: every product the game sells, its kind
// and its list price. A file of its own ("store/ProductCatalogue.json" under the content):
//   {"currency": "USD",
//    "products": [{"id": "wb_gem_01", "type": "consumable", "cents": 99}, ...]}
// "currency" may also be given per product. A product that does not read is left out, so it is
// unknown to the store: no price is shown for it and it cannot be bought.
struct ProductCatalogue {
  static constexpr std::string_view kFileName = "store/ProductCatalogue.json";

  std::vector<ProductDefinition> products;
  // What is wrong with the file, naming file, entry and field; empty when it read clean.
  std::vector<std::string> problems;

  const ProductDefinition* Find(std::string_view id) const;
};

ProductCatalogue ReadProductCatalogue(const std::filesystem::path& file);

}  // namespace services
