// Arbitrary bytes as one master-data table file: the first byte picks the table, the rest is its
// JSON. Reading the rows and building the lookups must give a table or errors naming the file,
// never a crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/log/log.h"
#include "masterdata/table_error.h"
#include "masterdata/table_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::SetLogLevel(spdlog::level::off);
    return true;
  }();
  static_cast<void>(quiet);
  if (size == 0) {
    return 0;
  }
  const auto kinds = Varnholt::AllTableKinds();
  const Varnholt::TableKind& kind = kinds[data[0] % kinds.size()];
  const nlohmann::json doc = nlohmann::json::parse(data + 1, data + size, nullptr, false);
  if (doc.is_discarded()) {
    return 0;
  }
  Varnholt::TableErrors errors;
  const auto table = kind.parse(doc, kind.FileName(), errors);
  if (table == nullptr && errors.empty()) {
    std::abort();  // a table that is not built says why
  }
  return 0;
}
