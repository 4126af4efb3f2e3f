/*
 * Gives a column type its readable name. The switch covers all six enumerators, so "unknown" is
 * reached only by a value outside them.
 */
#include "masterdata/table_columns.h"

namespace Varnholt {

std::string_view ColumnTypeName(ColumnType type) {
  switch (type) {
    case ColumnType::Int:
      return "int";
    case ColumnType::Float:
      return "float";
    case ColumnType::Text:
      return "text";
    case ColumnType::IntList:
      return "int list";
    case ColumnType::TextList:
      return "text list";
    case ColumnType::BigInteger:
      return "big integer";
  }
  return "unknown";
}

}  // namespace Varnholt
