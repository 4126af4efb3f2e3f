/*
 * Declares the row and table types for display texts, keyed by the text in idx, so one lookup
 * yields a row with the string of every language and the caller picks the column.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "masterdata/table.h"
#include "masterdata/table_columns.h"

namespace Varnholt {

// Texts by id, one column per language.
#define WB_LOCALIZE_COLUMNS(X) \
  X(text, idx)                 \
  X(text, ko)                  \
  X(text, en)                  \
  X(text, ja)                  \
  X(text, es)                  \
  X(text, ptbr)
struct LocalizeData {
  WB_DECLARE_ROW(LocalizeData, WB_LOCALIZE_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "idx";
};
class Localize : public Table<LocalizeData, std::string> {};

}  // namespace Varnholt
