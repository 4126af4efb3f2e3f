#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// Which stage upgrades the upgrades popup lists: the stage's rows in table order that are not
// bought yet, the first kMaxListed of them. Works on either play mode's table.
namespace StageUpgradeList {

// The popup lists no more than this, however many rows are left; the next one moves up as
// soon as one is bought.
inline constexpr std::size_t kMaxListed = 50;

template <class Row, class BoughtOrders>
std::vector<const Row*> Unbought(const std::vector<Row>& rows, int stage,
                                 const BoughtOrders& bought) {
  std::vector<const Row*> listed;
  for (const Row& row : rows) {
    if (listed.size() >= kMaxListed) {
      break;
    }
    if (row.stage() != stage) {
      continue;
    }
    if (std::find(bought.begin(), bought.end(), row.order()) != bought.end()) {
      continue;
    }
    listed.push_back(&row);
  }
  return listed;
}

}  // namespace StageUpgradeList
