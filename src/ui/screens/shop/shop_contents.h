#pragma once

#include <string_view>

#include "engine/core/component.h"

// A section of the shop page. The page calls Init on every show, so a section redraws from the
// current player data each visit.
class IShopContents : public engine::Component {
 public:
  virtual void Init() {}
};

// The template holds a fixed number of rows; a table with more rows than that shows the rows
// it has room for. Logs once per call when rows are left out.
int RowsShown(std::string_view what, int tableRows, int templateRows);
