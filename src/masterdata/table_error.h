#pragma once

#include <string>
#include <vector>

namespace Varnholt {

// One problem found while loading or checking the master data. It names where the fault is
// so a content writer can go straight to it: the file, the row (index into "rows", -1 when
// the problem is about the whole file) and the column (empty when not about one column).
struct TableError {
  std::string file;
  int row = -1;
  std::string column;
  std::string message;

  // "StageMachine.json: rows[3].menu_idx: no Menu row has idx 7"
  std::string ToString() const;
};

using TableErrors = std::vector<TableError>;

}  // namespace Varnholt
