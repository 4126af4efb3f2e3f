// The app's product catalogue file: what reads, what is refused and named, and what the store
// makes of a listed price.

#include "services/store/product_catalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "services/test_support.h"

namespace services {
namespace {

using testing::TempFolder;
using testing::WriteText;

// Runs each row through a real file on disk and checks two results: which ids survive, and what
// the one reported problem says. A product with a fault is dropped while the rest of the file
// still reads, so the duplicate row keeps one "a" and also reports a problem.
TEST(ProductCatalogue, EachProductReadsOrIsLeftOutWithItsProblemNamed) {
  const struct {
    const char* what;
    const char* file;
    // The ids that read, in order; the text a problem names, empty when none.
    std::vector<std::string> ids;
    const char* problem;
  } cases[] = {
      {"a clean file",
       R"({"currency": "USD", "products": [
            {"id": "gems", "type": "consumable", "cents": 499},
            {"id": "owned", "type": "non_consumable", "cents": 999, "currency": "EUR"}]})",
       {"gems", "owned"},
       ""},
      {"an unknown kind",
       R"({"products": [{"id": "a", "type": "rental", "cents": 1}]})",
       {},
       "unknown type \"rental\""},
      {"a negative price",
       R"({"products": [{"id": "a", "type": "consumable", "cents": -1}]})",
       {},
       "\"cents\""},
      {"a price as text",
       R"({"products": [{"id": "a", "type": "consumable", "cents": "1"}]})",
       {},
       "\"cents\""},
      {"no id", R"({"products": [{"type": "consumable", "cents": 1}]})", {}, "\"id\""},
      {"an id twice",
       R"({"products": [{"id": "a", "type": "consumable", "cents": 1},
                        {"id": "a", "type": "consumable", "cents": 2}]})",
       {"a"},
       "a second time"},
      {"no product list", R"({"currency": "USD"})", {}, "\"products\""},
      {"not JSON", R"({"products": [)", {}, "not valid JSON"},
  };
  // A failed ASSERT in this loop ends the whole test, so the cases after it do not run; a failed
  // EXPECT lets them go on.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    WriteText(folder.Path() / "catalogue.json", c.file);
    const ProductCatalogue read = ReadProductCatalogue(folder.Path() / "catalogue.json");
    std::vector<std::string> ids;
    for (const auto& product : read.products) {
      ids.push_back(product.id);
    }
    // Vectors compare element by element, so the order of the file counts as well as the ids.
    EXPECT_EQ(ids, c.ids);
    if (std::string(c.problem).empty()) {
      // The streamed message is evaluated only when the check fails, and then the list has an
      // entry for front() to return.
      EXPECT_TRUE(read.problems.empty()) << read.problems.front();
    } else {
      // Exactly one problem is wanted, so a fault reported twice fails too. It has to be an ASSERT
      // because the next line indexes the entry.
      ASSERT_EQ(read.problems.size(), 1u);
      EXPECT_NE(read.problems[0].find(c.problem), std::string::npos) << read.problems[0];
    }
  }
  // Nothing is written to this folder, so the path names a file that does not exist.
  TempFolder empty;
  const ProductCatalogue missing = ReadProductCatalogue(empty.Path() / "none.json");
  EXPECT_TRUE(missing.products.empty());
  ASSERT_EQ(missing.problems.size(), 1u) << "a missing catalogue is said, not taken as empty";
}

// "gems" has no currency of its own and takes the file's USD, while "owned" names JPY and that
// wins over the file's.
TEST(ProductCatalogue, ListsKindPriceAndCurrency) {
  TempFolder folder;
  WriteText(folder.Path() / "catalogue.json",
            R"({"currency": "USD", "products": [
                 {"id": "gems", "type": "consumable", "cents": 499},
                 {"id": "owned", "type": "non_consumable", "cents": 1200, "currency": "JPY"}]})");
  const ProductCatalogue read = ReadProductCatalogue(folder.Path() / "catalogue.json");
  ASSERT_EQ(read.products.size(), 2u);
  const ProductDefinition* gems = read.Find("gems");
  ASSERT_NE(gems, nullptr);
  EXPECT_EQ(gems->type, ProductType::Consumable);
  // The number in "cents" arrives unscaled: 499 in the file is 499 minor units.
  EXPECT_EQ(gems->listPriceMinorUnits, 499);
  EXPECT_EQ(gems->listCurrency, "USD");
  const ProductDefinition* owned = read.Find("owned");
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(owned->type, ProductType::NonConsumable);
  EXPECT_EQ(owned->listCurrency, "JPY");
  // An id that is not listed gives a null pointer, so a caller has to test the result before using
  // it.
  EXPECT_EQ(read.Find("other"), nullptr);
}

}  // namespace
}  // namespace services
