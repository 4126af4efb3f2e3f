/*
 * Caps a section's row count at the rows its template has, so a caller can index both lists below
 * it.
 */
#include "ui/screens/shop/shop_contents.h"

#include <algorithm>

#include "engine/log/log.h"

int RowsShown(std::string_view what, int tableRows, int templateRows) {
  if (tableRows > templateRows) {
    engine::Log().warn("shop: {} has {} rows but room for {}; the rest are not shown", what,
                       tableRows, templateRows);
  }
  return std::min(tableRows, templateRows);
}
