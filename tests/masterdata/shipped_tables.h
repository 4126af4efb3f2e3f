#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <utility>

#include "masterdata/tables.h"

namespace Varnholt::testing {

// The master data shipped under assets/tables, loaded once; every load error fails the test
// that first asks for it.
inline const Tables& Shipped() {
  static const std::unique_ptr<Tables> tables = [] {
    TablesLoadResult result =
        Tables::LoadFromFolder(std::filesystem::path(WHISKER_SOURCE_DIR) / "assets" / "tables");
    for (const auto& error : result.errors)
      ADD_FAILURE() << error.ToString();
    return std::move(result.tables);
  }();
  if (!tables)
    throw std::runtime_error("the shipped master data does not load");
  return *tables;
}

}  // namespace Varnholt::testing
