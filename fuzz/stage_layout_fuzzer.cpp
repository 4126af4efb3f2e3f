// Arbitrary bytes as a stage layout file: parsing and the full layout check against the shipped
// master data must end, without a crash, whatever the file says (floors too large, cells of no
// size, paths through nothing).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "content_fuzzers.h"
#include "engine/log/log.h"
#include "masterdata/tables.h"
#include "restaurant/floor/stage_layout.h"
#include "restaurant/floor/stage_layout_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::unique_ptr<Varnholt::Tables> tables = [] {
    engine::SetLogLevel(spdlog::level::off);
    auto loaded = Varnholt::Tables::LoadFromFolder(FuzzAssetRoot() / "tables");
    if (!loaded) {
      std::abort();
    }
    return std::move(loaded.tables);
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const StageLayoutResult parsed = ParseStageLayout(text, "Stage_fuzz.json");
  if (!parsed.layout) {
    if (parsed.error.empty()) {
      std::abort();  // a refusal always says why
    }
    return 0;
  }
  static_cast<void>(CheckStageLayout(*parsed.layout, *tables));
  static_cast<void>(CheckCarLanes(*parsed.layout, *tables));
  return 0;
}
