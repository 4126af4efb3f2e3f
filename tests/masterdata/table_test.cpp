/*
 * Exercises tables from single keyed rows up to a whole set. Rows and their key texts are handed
 * over separately, Load turns the texts into a lookup or returns errors, and GetData then finds
 * rows by int, pair or text key. Further tests cover big integers stored as bytes, overwriting a
 * tuning value in place, and a set that holds one table per class and builds the lookups of its
 * tables together. Until Load has succeeded on the current rows, lookups find nothing.
 */
#include "masterdata/table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "masterdata/all_tables.h"
#include "masterdata/tables.h"

namespace Varnholt {
namespace {

MenuData MenuRow(int idx, std::string name) {
  MenuData row;
  row.idx(idx);
  row.name(std::move(name));
  return row;
}

// A repeated single key is no load error, unlike a repeated pair key. The lookup keeps the first
// row, while the stored list keeps all three in order.
TEST(TableKeys, RepeatedIntKeyKeepsFirstRowAndEveryStoredRow) {
  Menu menu;
  menu.DataList({MenuRow(5, "first five"), MenuRow(7, "seven"), MenuRow(5, "second five")});
  menu.FirstKey({"5", "7", "5"});
  ASSERT_TRUE(menu.Load().empty());

  ASSERT_NE(menu.GetData(5), nullptr);
  EXPECT_EQ(menu.GetData(5)->name(), "first five");
  EXPECT_EQ(menu.GetData(7)->name(), "seven");
  EXPECT_EQ(menu.GetData(6), nullptr);
  ASSERT_EQ(menu.DataList().size(), 3u);
  EXPECT_EQ(menu.DataList()[0].name(), "first five");
  EXPECT_EQ(menu.DataList()[1].name(), "seven");
  EXPECT_EQ(menu.DataList()[2].name(), "second five");
  // Rows are shared with the lookup, not copied.
  EXPECT_EQ(menu.GetData(5), &menu.DataList()[0]);
  // Keys are counted once each: 5, 7, 5 gives two.
  EXPECT_EQ(menu.GetKeys().size(), 2u);
}

// Swapping the parts of a pair gives a different key, so (2, 3) finds a row and (3, 2) does not.
// (2, 1) joins parts of two different rows and must not match either.
TEST(TableKeys, PairKeyPartsAreOrdered) {
  StageMachine machines;
  std::vector<StageMachineData> rows(2);
  rows[0].name("two-three");
  rows[1].name("four-one");
  // The rows carry only names; their keys come from the two text lists below, matched by position.
  machines.DataList(rows);
  machines.FirstKey({"2", "4"});
  machines.SecondKey({"3", "1"});
  ASSERT_TRUE(machines.Load().empty());

  struct Case {
    PairKey key;
    const char* expected;  // null: no row
  };
  const Case cases[] = {
      {{2, 3}, "two-three"}, {{3, 2}, nullptr}, {{4, 1}, "four-one"},
      {{1, 4}, nullptr},     {{2, 1}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.key.first) + "," + std::to_string(c.key.second));
    const StageMachineData* row = machines.GetData(c.key);
    if (c.expected == nullptr) {
      EXPECT_EQ(row, nullptr);
    } else {
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->name(), c.expected);
      // Both forms of GetData must return the same row object, not just equal content.
      EXPECT_EQ(machines.GetData(c.key.first, c.key.second), row);
    }
  }
}

// Neither case nor surrounding spaces are normalised, so two keys that differ only in case are
// separate rows.
TEST(TableKeys, TextKeysMatchExactly) {
  Localize texts;
  std::vector<LocalizeData> rows(2);
  rows[0].idx("str_confirm");
  rows[0].en("OK");
  rows[1].idx("Str_Confirm");
  rows[1].en("other");
  texts.DataList(rows);
  texts.FirstKey({"str_confirm", "Str_Confirm"});
  ASSERT_TRUE(texts.Load().empty());

  struct Case {
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"str_confirm", "OK"},
      {"Str_Confirm", "other"},
      {"STR_CONFIRM", nullptr},
      {" str_confirm", nullptr},
      {"str_confirm ", nullptr},
      {"str_confir", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const LocalizeData* row = texts.GetData(c.key);
    if (c.expected == nullptr) {
      EXPECT_EQ(row, nullptr);
    } else {
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->en(), c.expected);
    }
  }
}

// Authoring errors in the stored lists fail the table's load and leave no half-built lookup.
TEST(TableKeys, AuthoringErrorsFailTheLoad) {
  struct Case {
    const char* name;
    std::vector<std::string> first;
    std::vector<std::string> second;
    // Number of default rows to store, set apart from the key lists so that their lengths can
    // disagree.
    std::size_t rows;
    // Index of the row at fault, or -1 when the list lengths do not match and no single row is to
    // blame. For a duplicate it is the later row; the message names the earlier one.
    int errorRow;
    const char* errorColumn;
    const char* messagePart;
  };
  const Case cases[] = {
      {"duplicate pair", {"2", "2", "2"}, {"3", "4", "3"}, 3, 2, "stage", "(2, 3) of rows[0]"},
      {"first part not a number", {"2", "x"}, {"3", "3"}, 2, 1, "stage", "\"x\""},
      {"second part not a number", {"2", "2"}, {"3", "3a"}, 2, 1, "machine_num", "\"3a\""},
      {"spaces are not digits", {" 2"}, {"3"}, 1, 0, "stage", "\" 2\""},
      {"beyond 32 bits", {"4294967296"}, {"1"}, 1, 0, "stage", "not a whole number"},
      {"empty key text", {""}, {"1"}, 1, 0, "stage", "not a whole number"},
      {"fewer second keys", {"1", "2"}, {"1"}, 2, -1, "machine_num", "1 second key texts for 2"},
      {"fewer rows than keys", {"1", "2"}, {"1", "2"}, 1, -1, "stage", "2 key texts for 1 rows"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StageMachine machines;
    machines.DataList(std::vector<StageMachineData>(c.rows));
    machines.FirstKey(c.first);
    machines.SecondKey(c.second);
    const TableErrors errors = machines.Load();
    // One problem per case must give one error, without follow-up errors from the same cause.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].row, c.errorRow);
    EXPECT_EQ(errors[0].column, c.errorColumn);
    EXPECT_NE(errors[0].message.find(c.messagePart), std::string::npos) << errors[0].message;
    // In several cases (2, 3) or (1, 1) is a valid key in the first row. Finding it would mean
    // that rows indexed before the error had stayed in the lookup.
    EXPECT_EQ(machines.GetData(2, 3), nullptr);
    EXPECT_EQ(machines.GetData(1, 1), nullptr);
  }
}

// The first row is valid on its own, yet it cannot be found after the failed load.
TEST(TableKeys, NonNumericSingleIntKeyFailsTheLoad) {
  Menu menu;
  menu.DataList({MenuRow(1, "a"), MenuRow(2, "b")});
  menu.FirstKey({"1", "two"});
  const TableErrors errors = menu.Load();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].row, 1);
  EXPECT_EQ(errors[0].column, "idx");
  EXPECT_EQ(menu.GetData(1), nullptr);
}

TEST(TableKeys, ReplacingTheRowsDropsTheLookupUntilTheNextLoad) {
  Menu menu;
  menu.DataList({MenuRow(1, "old")});
  menu.FirstKey({"1"});
  ASSERT_TRUE(menu.Load().empty());
  // The key texts from before stay in place, so the second Load needs no new FirstKey call.
  menu.DataList({MenuRow(1, "new")});
  EXPECT_EQ(menu.GetData(1), nullptr);
  ASSERT_TRUE(menu.Load().empty());
  EXPECT_EQ(menu.GetData(1)->name(), "new");
}

// Stored little-endian two's complement, converted on every read.
TEST(BigIntegerColumn, ReadsStoredBytes) {
  struct Case {
    BigIntegerBytes bytes;
    const char* expected;
  };
  // The lowest byte comes first and the top bit of the last byte is the sign. E8 03 is 0x03E8, or
  // 1000; 00 80 is negative, and a further 00 byte makes it +32768. No bytes at all read as 0.
  const Case cases[] = {
      {{0xE8, 0x03}, "1000"},        {{0xFF}, "-1"},          {{}, "0"}, {{0x00, 0x80}, "-32768"},
      {{0x00, 0x80, 0x00}, "32768"}, {{0x18, 0xFC}, "-1000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    StageMachineData row;
    // Sets the stored bytes directly, so that only the reading conversion is tested here.
    row._value = c.bytes;
    EXPECT_EQ(row.value().ToString(), c.expected);
  }
  StageMachineData row;
  row.upgrade_cost(engine::BigInteger(1000));
  // Writing uses the shortest form, two bytes for 1000, without padding.
  EXPECT_EQ(row._upgrade_cost, (BigIntegerBytes{0xE8, 0x03}));
}

// Builds a loaded Define table from key and value pairs. Repeated keys are allowed, and the order
// of the entries decides which row the lookup sees.
Define MakeDefine(std::vector<std::pair<std::string, int>> entries) {
  Define define;
  std::vector<DefineData> rows;
  std::vector<std::string> keys;
  for (auto& [key, value] : entries) {
    DefineData row;
    row.idx(key);
    row.value(value);
    rows.push_back(row);
    keys.push_back(key);
  }
  define.DataList(rows);
  define.FirstKey(keys);
  // An ASSERT macro returns without a value and would not compile in this function, so a failed
  // load is recorded and the table is still returned.
  EXPECT_TRUE(define.Load().empty());
  return define;
}

TEST(DefineOverwrite, AppliesOnlyThirtyTwoBitValuesOfExistingKeys) {
  struct Case {
    const char* key;
    std::int64_t value;
    bool applied;
    int readBack;  // value of "crew_order_time" afterwards
  };
  const Case cases[] = {
      {"crew_order_time", 5, true, 5},
      {"crew_order_time", -3, true, -3},
      {"crew_order_time", std::numeric_limits<std::int32_t>::max(), true,
       std::numeric_limits<std::int32_t>::max()},
      {"crew_order_time", std::numeric_limits<std::int32_t>::min(), true,
       std::numeric_limits<std::int32_t>::min()},
      // Cutting 2^32 + 7 to 32 bits would silently give 7.
      {"crew_order_time", (std::int64_t{1} << 32) + 7, false, 2},
      {"crew_order_time", std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1, false, 2},
      {"crew_order_time", std::int64_t{std::numeric_limits<std::int32_t>::min()} - 1, false, 2},
      {"no_such_key", 9, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.value));
    // A new table for each case puts the value back to 2, which is what a refused overwrite must
    // leave behind.
    Define define = MakeDefine({{"crew_order_time", 2}, {"crew_order_time", 99}});
    EXPECT_EQ(define.Overwrite(c.key, c.value), c.applied);
    EXPECT_EQ(define.GetData("crew_order_time")->value(), c.readBack);
    // The row seen by the lookup is the stored first row; the repeat is untouched.
    EXPECT_EQ(define.DataList()[0].value(), c.readBack);
    EXPECT_EQ(define.DataList()[1].value(), 99);
    EXPECT_EQ(define.GetData("no_such_key"), nullptr);
  }
}

TEST(TableSet, FindsTablesByExactClass) {
  Tables tables;
  auto menu = std::make_unique<Menu>();
  menu->DataList({MenuRow(3, "soup")});
  menu->FirstKey({"3"});
  // The set takes ownership here, so the local pointer is empty afterwards and the rows are
  // reached through GetTable.
  tables.AddTable(typeid(Menu), std::move(menu));
  ASSERT_TRUE(tables.BuildLookups().empty());

  ASSERT_NE(tables.GetTable<Menu>(), nullptr);
  EXPECT_EQ(tables.GetTable<Menu>()->GetData(3)->name(), "soup");
  // A class that was never added gives null, not an empty table.
  EXPECT_EQ(tables.GetTable<Region>(), nullptr);
  EXPECT_EQ(tables.GetTable<Define>(), nullptr);
}

// The replacement goes to the end of the list instead of taking the old position: Menu, Region,
// Menu leaves Region, Menu.
TEST(TableSet, AddTableReplacesTheTableOfTheSameClass) {
  Tables tables;
  auto first = std::make_unique<Menu>();
  first->DataList({MenuRow(1, "first")});
  first->FirstKey({"1"});
  auto second = std::make_unique<Menu>();
  second->DataList({MenuRow(1, "second")});
  second->FirstKey({"1"});
  tables.AddTable(typeid(Menu), std::move(first));
  tables.AddTable(typeid(Region), std::make_unique<Region>());
  tables.AddTable(typeid(Menu), std::move(second));
  ASSERT_TRUE(tables.BuildLookups().empty());

  ASSERT_EQ(tables.TableList().size(), 2u);
  // Applied to a reference of the base type, typeid gives the class of the actual object, which
  // tells a Menu from other tables.
  const Table<>& last = *tables.TableList()[1];
  EXPECT_EQ(typeid(last), typeid(Menu));
  EXPECT_EQ(tables.GetTable<Menu>()->GetData(1)->name(), "second");
}

TEST(TableSet, LoadNamesTheFileOfATableWithAuthoringErrors) {
  Tables tables;
  auto menu = std::make_unique<Menu>();
  menu->DataList({MenuRow(1, "a")});
  // The row's own idx is a valid 1; the error comes from the key text alone.
  menu->FirstKey({"one"});
  tables.AddTable(typeid(Menu), std::move(menu));
  const TableErrors errors = tables.BuildLookups();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].ToString(), "Menu.json: rows[0].idx: key text \"one\" is not a whole number");
}

}  // namespace
}  // namespace Varnholt
