#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>

#include <nlohmann/json_fwd.hpp>

#include "masterdata/table.h"
#include "masterdata/table_error.h"

namespace Varnholt {

// One table class of the master data: its name (also the stem of its source file) and how to
// build it from that file.
struct TableKind {
  std::string_view name;
  std::type_index type;
  std::unique_ptr<Table<>> (*parse)(const nlohmann::json& doc, const std::string& file,
                                    TableErrors& errors);

  std::string FileName() const { return std::string(name) + ".json"; }
};

// The thirty tables, in the order the set stores them.
std::span<const TableKind> AllTableKinds();

// The kind of a table class, or null for a type that is not a master-data table.
const TableKind* FindTableKind(std::type_index type);

}  // namespace Varnholt
