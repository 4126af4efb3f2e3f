#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "masterdata/define.h"
#include "masterdata/localize.h"
#include "masterdata/table_source.h"
#include "masterdata/tables.h"

namespace Varnholt::testing {

// Puts rows into a table of class TTable, with the key texts taken from the key columns as the
// loader does, and adds it to the set.
template <class TTable>
void AddRows(Tables& tables, std::vector<typename TTable::DataType> rows) {
  using Row = typename TTable::DataType;
  std::vector<std::string> first;
  std::vector<std::string> second;
  for (const Row& row : rows) {
    first.push_back(table_source::KeyText(row, Row::kFirstKeyColumn));
    if constexpr (TTable::kPairKey) {
      second.push_back(table_source::KeyText(row, Row::kSecondKeyColumn));
    }
  }
  auto table = std::make_unique<TTable>();
  table->DataList(std::move(rows));
  table->FirstKey(std::move(first));
  table->SecondKey(std::move(second));
  tables.AddTable(typeid(TTable), std::move(table));
}

inline DefineData DefineRow(std::string key, int value) {
  DefineData row;
  row.idx(std::move(key));
  row.value(value);
  return row;
}

// A text row with the same words for English and Korean, the two languages tests switch between.
inline LocalizeData TextRow(std::string key, std::string en) {
  LocalizeData row;
  row.idx(std::move(key));
  row.ko(en);
  row.en(std::move(en));
  return row;
}

}  // namespace Varnholt::testing
