/*
 * Formats one load problem as a line of text, leaving out absent parts: file "Menu.json", row 3
 * and no column give "Menu.json: rows[3]: " plus the message.
 */
#include "masterdata/table_error.h"

namespace Varnholt {

std::string TableError::ToString() const {
  std::string text = file.empty() ? std::string("tables") : file;
  if (row >= 0 || !column.empty()) {
    text += ": ";
    if (row >= 0) {
      text += "rows[" + std::to_string(row) + "]";
      if (!column.empty())
        text += ".";
    }
    text += column;
  }
  text += ": ";
  text += message;
  return text;
}

}  // namespace Varnholt
