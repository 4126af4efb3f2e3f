/*
 * Checks that StageUpgradeList::Unbought picks one stage's rows whose orders aren't bought yet, at
 * most fifty of them, in table order. The tables are built in memory, so no booted game is needed.
 * The helpers are templates over the row type, which lets normal and event rows run through the
 * same steps, and results are compared as plain order numbers.
 */
#include "ui/screens/stage/stage_upgrade_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "masterdata/event_tables.h"
#include "masterdata/stage_tables.h"

namespace {

template <class Row>
Row UpgradeRow(int stage, int order) {
  // Only the stage and order are set, as the expectations depend on nothing else.
  Row row;
  row.stage(stage);
  row.order(order);
  return row;
}

template <class Row>
std::vector<int> ListedOrders(const std::vector<Row>& rows, int stage,
                              const std::vector<int>& bought) {
  std::vector<int> orders;
  // The result holds pointers to rows, so the orders are copied out while the table is alive.
  for (const Row* row : StageUpgradeList::Unbought(rows, stage, bought)) {
    orders.push_back(row->order());
  }
  return orders;
}

std::vector<int> Range(int from, int to) {
  std::vector<int> orders;
  for (int order = from; order <= to; ++order) {
    orders.push_back(order);
  }
  return orders;
}

// A stage of 60 rows between two others, in table order (its orders not sorted by number).
template <class Row>
std::vector<Row> SixtyRowStage() {
  std::vector<Row> rows{UpgradeRow<Row>(4, 1), UpgradeRow<Row>(4, 2)};
  for (int order = 1; order <= 60; ++order) {
    rows.push_back(UpgradeRow<Row>(5, order));
  }
  rows.push_back(UpgradeRow<Row>(6, 1));
  return rows;
}

TEST(StageUpgradeList, ListsTheFirstFiftyUnboughtRowsOfTheStageInTableOrder) {
  const auto rows = SixtyRowStage<Varnholt::StageUpgradeData>();
  struct Case {
    const char* what;
    std::vector<int> bought;
    std::vector<int> listed;
  };
  std::vector<int> withoutThird = Range(1, 51);
  // Index 2 holds order 3; removing it from 1 to 51 leaves exactly fifty orders.
  withoutThird.erase(withoutThird.begin() + 2);
  const Case cases[] = {
      {"none bought: 50 of the 60", {}, Range(1, 50)},
      {"one bought: the 51st moves up", {3}, withoutThird},
      {"the first 20 bought: the other 40", Range(1, 20), Range(21, 60)},
      {"all bought: nothing", Range(1, 60), {}},
      {"orders of other stages bought change nothing", {70, 71}, Range(1, 50)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ListedOrders(rows, 5, c.bought), c.listed);
  }
  // A stage with fewer than fifty rows lists just what it has, and an unknown stage lists nothing.
  EXPECT_EQ(ListedOrders(rows, 6, {}), std::vector<int>{1});
  EXPECT_TRUE(ListedOrders(rows, 7, {}).empty());
}

TEST(StageUpgradeList, TheEventTableListsTheSameWay) {
  const auto rows = SixtyRowStage<Varnholt::EventStageUpgradeData>();
  EXPECT_EQ(ListedOrders(rows, 5, {1}), Range(2, 51));
}

}  // namespace
