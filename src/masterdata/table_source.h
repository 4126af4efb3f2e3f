#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "masterdata/table_columns.h"
#include "masterdata/table_error.h"

namespace Varnholt {

// The source form of one table: assets/tables/<Table>.json holding
//   {"rows": [ {"<column>": <value>, ...}, ... ]}
// with the rows in stored order and every column of the row type present, named as declared.
// ints are JSON integers that fit 32 bits, floats JSON numbers, texts JSON strings, lists JSON
// arrays of those, and big integers decimal text ("-12", "340282366920938463463374607431768211456")
// so that no JSON reader rounds them. A row's key is taken from its key column(s).

// Reads and parses one JSON file. A missing file, a read failure or a syntax error is reported
// against `file` and gives nothing.
std::optional<nlohmann::json> ReadTableFile(const std::filesystem::path& path,
                                            const std::string& file, TableErrors& errors);

namespace table_source {

// Each converts one cell into its stored form, or explains what is wrong with it.
std::optional<std::string> ReadCell(const nlohmann::json& cell, int& out);
std::optional<std::string> ReadCell(const nlohmann::json& cell, float& out);
std::optional<std::string> ReadCell(const nlohmann::json& cell, std::string& out);
std::optional<std::string> ReadCell(const nlohmann::json& cell, std::vector<int>& out);
std::optional<std::string> ReadCell(const nlohmann::json& cell, std::vector<std::string>& out);
std::optional<std::string> ReadCell(const nlohmann::json& cell, BigIntegerBytes& out);

// The rows array of a table document, or null after reporting why there is none.
const nlohmann::json* RowsOf(const nlohmann::json& doc, const std::string& file,
                             TableErrors& errors);

// The key text of a row's key column (ints as decimal text, texts unchanged).
template <class Row>
std::string KeyText(const Row& row, std::string_view column) {
  for (const auto& def : Row::Columns()) {
    if (def.name != column)
      continue;
    return std::visit(
        [&row](auto member) -> std::string {
          using Field = std::remove_cvref_t<decltype(row.*member)>;
          if constexpr (std::is_same_v<Field, int>) {
            return std::to_string(row.*member);
          } else if constexpr (std::is_same_v<Field, std::string>) {
            return row.*member;
          } else {
            return {};
          }
        },
        def.member);
  }
  return {};
}

}  // namespace table_source

// Builds a table from its source document. Every problem is added to `errors` with file, row
// and column; a table with any problem is not returned, so no half-read table is ever used.
template <class TTable>
std::unique_ptr<TTable> ParseTableSource(const nlohmann::json& doc, const std::string& file,
                                         TableErrors& errors) {
  using Row = typename TTable::DataType;
  const std::size_t errorsBefore = errors.size();
  const nlohmann::json* rows = table_source::RowsOf(doc, file, errors);
  if (rows == nullptr)
    return nullptr;

  std::vector<Row> dataList;
  std::vector<std::string> firstKeys;
  std::vector<std::string> secondKeys;
  dataList.reserve(rows->size());
  for (std::size_t i = 0; i < rows->size(); ++i) {
    const int rowIndex = static_cast<int>(i);
    const nlohmann::json& source = (*rows)[i];
    if (!source.is_object()) {
      errors.push_back({file, rowIndex, "", "a row must be a JSON object"});
      continue;
    }
    Row row{};
    for (const auto& def : Row::Columns()) {
      const auto cell = source.find(def.name);
      if (cell == source.end()) {
        errors.push_back({file, rowIndex, std::string(def.name), "missing column"});
        continue;
      }
      std::visit(
          [&](auto member) {
            if (auto problem = table_source::ReadCell(*cell, row.*member)) {
              errors.push_back({file, rowIndex, std::string(def.name), std::move(*problem)});
            }
          },
          def.member);
    }
    for (const auto& [name, value] : source.items()) {
      bool known = false;
      for (const auto& def : Row::Columns())
        known = known || def.name == name;
      if (!known)
        errors.push_back({file, rowIndex, name, "unknown column"});
    }
    firstKeys.push_back(table_source::KeyText(row, Row::kFirstKeyColumn));
    if constexpr (TTable::kPairKey) {
      secondKeys.push_back(table_source::KeyText(row, Row::kSecondKeyColumn));
    }
    dataList.push_back(std::move(row));
  }
  if (errors.size() != errorsBefore)
    return nullptr;

  auto table = std::make_unique<TTable>();
  table->DataList(std::move(dataList));
  table->FirstKey(std::move(firstKeys));
  table->SecondKey(std::move(secondKeys));
  return table;
}

}  // namespace Varnholt
