/*
 * Turns a JSON product list into definitions, keeping what is usable and describing the rest in
 * problems. A file that cannot be read or has no list gives no products, while a bad entry costs
 * only itself. Each entry is checked against those already accepted, so the order in the file
 * matters.
 */
#include "services/store/product_catalogue.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/device/json_file.h"
#include "services/support/json_record.h"

namespace services {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxFileBytes = 1024 * 1024;
// Above any price a store takes for one product: a typo of a few zeros is refused.
constexpr std::int64_t kMaxPriceMinorUnits = 100'000'000;

}  // namespace

// The pointer leads into products and may dangle once another product is added.
const ProductDefinition* ProductCatalogue::Find(std::string_view id) const {
  const auto it = std::find_if(products.begin(), products.end(),
                               [id](const ProductDefinition& p) { return p.id == id; });
  return it == products.end() ? nullptr : &*it;
}

ProductCatalogue ReadProductCatalogue(const std::filesystem::path& file) {
  ProductCatalogue catalogue;
  const std::string name = file.string();
  auto read = engine::ReadJsonObjectFile<Json>(file, kMaxFileBytes);
  if (read.status == engine::JsonFileStatus::Missing) {
    catalogue.problems.push_back(fmt::format("\"{}\" is missing", name));
    return catalogue;
  }
  if (read.status != engine::JsonFileStatus::Read) {
    catalogue.problems.push_back(read.problem);
    return catalogue;
  }
  const Json& root = read.value;
  // Stays empty when the file names no currency or one of the wrong type; reading goes on, and
  // LocalStore then prices in its default currency.
  std::string currency;
  if (const auto it = root.find("currency"); it != root.end()) {
    if (it->is_string())
      currency = it->get<std::string>();
    else
      catalogue.problems.push_back(
          fmt::format("\"currency\" in \"{}\" is a {}, not a text", name, it->type_name()));
  }
  const auto list = root.find("products");
  if (list == root.end() || !list->is_array()) {
    catalogue.problems.push_back(fmt::format("\"{}\" has no list \"products\"", name));
    return catalogue;
  }
  std::size_t index = 0;
  for (const auto& item : *list) {
    JsonRecord record(item, fmt::format("entry {} of \"products\" in \"{}\"", index++, name));
    ProductDefinition product;
    product.id = record.Name("id");
    const std::string type = record.Text("type");
    const auto cents = record.Whole("cents", 0, kMaxPriceMinorUnits);
    if (record.Ok() && type != "consumable" && type != "non_consumable")
      record.Refuse(fmt::format("{} has the unknown type \"{}\"", record.Where(), type));
    // The first accepted entry keeps the id. An entry refused earlier does not count, so a later
    // correct one with its id is taken.
    if (record.Ok() && catalogue.Find(product.id) != nullptr)
      record.Refuse(fmt::format("{} lists \"{}\" a second time", record.Where(), product.id));
    product.listCurrency = currency;
    // An entry's own currency replaces the one for the whole file.
    if (record.Ok() && item.contains("currency"))
      product.listCurrency = record.Name("currency");
    // Must precede the use of cents, which holds a value only for a good record.
    if (!record.Ok()) {
      catalogue.problems.push_back(record.Problem());
      continue;
    }
    product.type = type == "consumable" ? ProductType::Consumable : ProductType::NonConsumable;
    product.listPriceMinorUnits = *cents;
    catalogue.products.push_back(std::move(product));
  }
  return catalogue;
}

}  // namespace services
