/*
 * Loads whole folders of table files and checks both outcomes: a complete set, or errors that name
 * file, row and column. The intact fixture folder is read back value by value, and the shipped
 * tables must load without errors. For failures, a fixture class copies the folder to a temporary
 * place, where each case damages one thing and expects exactly one error. The last test runs the
 * start-up path through the asset system, first with a wrong root and then with the right one.
 */
#include "masterdata/tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "masterdata/all_tables.h"

namespace Varnholt {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The intact source folder. Tests that break something work on copies and leave this one
// unchanged.
const fs::path kFixture = fs::path(WHISKER_TEST_DATA_DIR) / "tables";

// Gives a 0 inside `depth` lists as text; depth 2 gives [[0]].
std::string Nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') + "0" +
         std::string(static_cast<std::size_t>(depth), ']');
}

TEST(TablesLoad, FixtureFolderLoadsEveryTableInStoredOrder) {
  const TablesLoadResult result = Tables::LoadFromFolder(kFixture);
  // The result converts to true only for a successful load. The first error is printed on failure,
  // with a guard for an empty error list.
  ASSERT_TRUE(result) << (result.errors.empty() ? "" : result.errors[0].ToString());
  const Tables& tables = *result.tables;
  EXPECT_EQ(tables.TableList().size(), 30u);

  const StageMachine* machines = tables.GetTable<StageMachine>();
  ASSERT_NE(machines, nullptr);
  ASSERT_EQ(machines->DataList().size(), 3u);
  // Reads by position, not by key, to show that rows stay in the order of the file.
  EXPECT_EQ(machines->DataList()[2].stage(), 2);
  const StageMachineData* machine = machines->GetData(1, 2);
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(machine->install_cost().ToString(), "250");
  EXPECT_EQ(machine->work_type(), 2);
  EXPECT_EQ(machines->GetData(2, 1)->value().ToString(), "1000");

  const StageUpgrade* upgrades = tables.GetTable<StageUpgrade>();
  // Thirty digits are far beyond 64 bits, so the cost has to pass through as decimal text and a
  // big integer.
  EXPECT_EQ(upgrades->GetData(1, 2)->cost().ToString(), "123456789012345678901234567890");

  // Trailing zeros in a list are kept as items.
  EXPECT_EQ(tables.GetTable<StageSet>()->GetData(1)->customers(), (std::vector<int>{2, 0, 0}));
  EXPECT_EQ(tables.GetTable<Define>()->GetData("crew_order_time")->value(), 2);
  // 0.99 has no exact binary form, so the comparison allows for float rounding.
  EXPECT_FLOAT_EQ(tables.GetTable<ShopCurrency>()->GetData(1)->price(), 0.99f);
  EXPECT_EQ(tables.GetTable<PackageGroup>()->GetData(1)->reward_icon().size(), 2u);
  // Text outside ASCII must come through the load unchanged.
  EXPECT_EQ(tables.GetTable<Localize>()->GetData("str_confirm")->ja(), "確認");
  EXPECT_EQ(tables.GetTable<StageSet>()->GetData(99), nullptr);
}

TEST(TablesLoad, ShippedTablesPassTheCheck) {
  const TablesLoadResult result =
      Tables::LoadFromFolder(fs::path(WHISKER_SOURCE_DIR) / "assets" / "tables");
  ASSERT_TRUE(result) << (result.errors.empty() ? "" : result.errors[0].ToString());
}

// Each case copies the fixture folder, breaks one thing and expects the load to fail with that
// problem named by file, row and column.
class BrokenTables : public ::testing::Test {
 public:
  void SetUp() override {
    // Failing loads are the expected outcome here, so their log output is switched off. TearDown
    // sets the level to info, whatever it was before.
    engine::SetLogLevel(spdlog::level::off);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name and process id keep tests that run at the same time in separate folders.
    folder_ = fs::temp_directory_path() /
              (std::string("wb_tables_") + info->name() + "_" + std::to_string(::getpid()));
    // Clears what a run that ended early may have left under the same name; a folder that does not
    // exist is no error.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::remove_all(folder_);
    engine::SetLogLevel(spdlog::level::info);
  }

  // Puts the folder back to the intact fixture, so that damage from one case cannot reach the
  // next.
  void Reset() {
    // An entry may be a folder, a pipe or a symlink left by the case before. remove_all handles
    // each of these and deletes a symlink itself, not its target.
    for (const auto& entry : fs::directory_iterator(folder_))
      fs::remove_all(entry.path());
    // Copies plain files only, so the fixture folder has to stay flat.
    for (const auto& entry : fs::directory_iterator(kFixture)) {
      fs::copy_file(entry.path(), folder_ / entry.path().filename());
    }
  }
  // Parsing throws on malformed text, so this works only on files that are still valid JSON.
  json Read(const std::string& file) {
    std::ifstream in(folder_ / file);
    return json::parse(in);
  }
  void Write(const std::string& file, const json& doc) {
    std::ofstream out(folder_ / file, std::ios::trunc);
    // The JSON library sorts object keys when it writes, so columns may change places; the order
    // of the rows array is kept.
    out << doc.dump(2);
  }
  // Writes text as it is, for content that is not valid JSON or too deep for the library.
  void WriteText(const std::string& file, const std::string& text) {
    std::ofstream out(folder_ / file, std::ios::trunc);
    out << text;
  }
  // The change runs before this call returns, so callers may capture local variables by reference.
  void Edit(const std::string& file, const std::function<void(json&)>& change) {
    json doc = Read(file);
    change(doc);
    Write(file, doc);
  }
  // Replaces one cell with `depth` nested lists around a 0, written as text: the JSON library
  // could not hold the deepest ones.
  void WriteDeepCell(const std::string& file, int row, const std::string& column, int depth) {
    json doc = Read(file);
    // A unique placeholder marks the cell, so its place can be found again in the dumped text.
    doc["rows"][row][column] = "@deep@";
    std::string text = doc.dump(2);
    // The 8 characters are the placeholder with both its quotes; leaving the quotes would turn the
    // lists into a string. In a row, the document, the rows array and the row object already take
    // three levels, so a cell of depth 29 reaches exactly the limit of 32.
    text.replace(text.find("\"@deep@\""), 8, Nested(depth));
    WriteText(file, text);
  }
  // Finds a row by key, so cases need not know its position. The reference points into `doc` and
  // may become invalid when rows are added or removed.
  json& DefineRow(json& doc, const std::string& key) {
    for (auto& row : doc["rows"]) {
      if (row["idx"] == key)
        return row;
    }
    // A reference has to be returned in any case, so the test is marked as failed and the first
    // row stands in.
    ADD_FAILURE() << "fixture has no Define row " << key;
    return doc["rows"][0];
  }

  fs::path folder_;
};

struct BrokenCase {
  const char* name;
  // Applied to a freshly reset folder; it must cause one problem only, because the test accepts
  // exactly one error.
  std::function<void(BrokenTables&)> breakIt;
  const char* file;
  // Index in the rows array counted from 0, or -1 when the problem belongs to the file or table as
  // a whole.
  int row;
  const char* column;
  // A part of the message is enough, which leaves the rest of the wording free to change.
  const char* messagePart;
};

TEST_F(BrokenTables, EachProblemFailsTheLoadAndIsNamed) {
  const BrokenCase cases[] = {
      {"missing file", [](BrokenTables& t) { fs::remove(t.folder_ / "Menu.json"); }, "Menu.json",
       -1, "", "missing table file"},
      {"not JSON",
       [](BrokenTables& t) { t.WriteText("Region.json", "{\"rows\": [ {\"region\": 1,"); },
       "Region.json", -1, "", "not valid JSON"},
      {"no rows array", [](BrokenTables& t) { t.Write("Region.json", json::object()); },
       "Region.json", -1, "", "\"rows\" must be a JSON array"},
      {"missing column",
       [](BrokenTables& t) {
         t.Edit("StageSet.json", [](json& d) { d["rows"][1].erase("machine_max_lv"); });
       },
       "StageSet.json", 1, "machine_max_lv", "missing column"},
      {"unknown column",
       [](BrokenTables& t) {
         // Assigning to a key that is not there adds it, so the correct machine_max_lv stays and
         // the extra column is the only problem.
         t.Edit("StageSet.json", [](json& d) { d["rows"][0]["machine_max_Lv"] = 10; });
       },
       "StageSet.json", 0, "machine_max_Lv", "unknown column"},
      {"text in an int column",
       [](BrokenTables& t) { t.Edit("Menu.json", [](json& d) { d["rows"][1]["idx"] = "two"; }); },
       "Menu.json", 1, "idx", "expected an int"},
      {"int beyond 32 bits",
       [](BrokenTables& t) {
         // This is 2^32, which would become 0 if it were cut to 32 bits.
         t.Edit("StageSet.json", [](json& d) { d["rows"][0]["bonus_gem"] = 4294967296LL; });
       },
       "StageSet.json", 0, "bonus_gem", "does not fit 32 bits"},
      {"fraction in an int column",
       [](BrokenTables& t) {
         t.Edit("StageSet.json", [](json& d) { d["rows"][0]["bonus_gem"] = 1.5; });
       },
       "StageSet.json", 0, "bonus_gem", "expected an int"},
      {"big integer as a JSON number",
       [](BrokenTables& t) {
         // The fixture holds the same amount as text in this row, so only the JSON type is wrong.
         t.Edit("StageMachine.json", [](json& d) { d["rows"][2]["value"] = 1000; });
       },
       "StageMachine.json", 2, "value", "decimal text"},
      {"big integer not decimal",
       [](BrokenTables& t) {
         // Exponent notation is refused even where it stands for a whole number.
         t.Edit("StageUpgrade.json", [](json& d) { d["rows"][0]["cost"] = "1e6"; });
       },
       "StageUpgrade.json", 0, "cost", "not a whole decimal number"},
      {"bad int list item",
       [](BrokenTables& t) {
         // List items are counted from 0, so the text in the middle is item 1.
         t.Edit("StageSet.json", [](json& d) { d["rows"][0]["customers"] = json{2, "x", 0}; });
       },
       "StageSet.json", 0, "customers", "item 1"},
      {"duplicate pair key",
       [](BrokenTables& t) {
         // The copy lands at index 3, and the error names this later row, not the original at
         // index 1.
         t.Edit("StageMachine.json", [](json& d) { d["rows"].push_back(d["rows"][1]); });
       },
       "StageMachine.json", 3, "stage", "repeats the key (1, 2)"},
      {"required tuning key missing",
       [](BrokenTables& t) {
         // Renaming the row leaves the row count as it was; the missing key has no row of its own,
         // so the error carries no row.
         t.Edit("Define.json",
                [&t](json& d) { t.DefineRow(d, "crew_order_time")["idx"] = "crew_order"; });
       },
       "Define.json", -1, "", "\"crew_order_time\""},
      {"machine menu unknown",
       [](BrokenTables& t) {
         t.Edit("StageMachine.json", [](json& d) { d["rows"][1]["menu_idx"] = 9; });
       },
       "StageMachine.json", 1, "menu_idx", "no Menu row has key 9"},
      {"machine of an unknown stage",
       [](BrokenTables& t) {
         // A copy is added instead of changing row 0, because moving that machine away would also
         // leave a gap in its old stage.
         t.Edit("StageMachine.json", [](json& d) {
           json row = d["rows"][0];
           row["stage"] = 7;
           d["rows"].push_back(row);
         });
       },
       "StageMachine.json", 3, "stage", "no StageSet row has key 7"},
      {"machine numbers with a gap",
       [](BrokenTables& t) {
         // Machine (1, 2) becomes (1, 3), so stage 1 has numbers 1 and 3. The error is reported on
         // the stage's row in StageSet, not on the machine.
         t.Edit("StageMachine.json", [](json& d) { d["rows"][1]["machine_num"] = 3; });
       },
       "StageSet.json", 0, "stage", "without gaps"},
      {"stage region unknown",
       [](BrokenTables& t) {
         t.Edit("StageSet.json", [](json& d) { d["rows"][1]["region"] = 4; });
       },
       "StageSet.json", 1, "region", "no Region row has key 4"},
      {"steps stored out of order",
       [](BrokenTables& t) {
         // Steps are compared in the order of their rows, so the error falls on the second one,
         // where 5 follows 10.
         t.Edit("Define.json", [&t](json& d) {
           t.DefineRow(d, "machine_value_doubleup_1")["value"] = 10;
           t.DefineRow(d, "machine_value_doubleup_2")["value"] = 5;
         });
       },
       "Define.json", -2, "value", "must rise in stored order: 5 after 10"},
      {"top level is not a step",
       [](BrokenTables& t) {
         t.Edit("StageSet.json", [](json& d) { d["rows"][1]["machine_max_lv"] = 12; });
       },
       "StageSet.json", 1, "machine_max_lv", "level 12 is not a machine_value_doubleup step"},
      {"no costumes",
       [](BrokenTables& t) {
         // Without costumes, the references to them from helpers, packages and missions would fail
         // too. The next three edits remove those references and leave the empty table as the only
         // problem.
         t.Edit("CostumeInfo.json", [](json& d) { d["rows"] = json::array(); });
         t.Edit("Helper.json", [](json& d) { d["rows"] = json::array(); });
         t.Edit("ShopPackage.json", [](json& d) { d["rows"][0]["element_type3"] = 0; });
         t.Edit("EventMission.json", [](json& d) { d["rows"][1]["normal_element_type"] = 0; });
       },
       "CostumeInfo.json", -1, "", "at least one costume"},
      {"suitcase weights all zero",
       [](BrokenTables& t) {
         // Grade 1 is the only weight this suitcase has, so setting it to 0 leaves nothing to
         // draw.
         t.Edit("Suitcase.json", [](json& d) { d["rows"][1]["grade1_ratio"] = 0; });
       },
       "Suitcase.json", 1, "grade1_ratio", "every grade weight is 0"},
      {"suitcase grade without a level curve",
       [](BrokenTables& t) {
         // The weight makes grade 5 drawable, and a drawable grade needs its CostumeUpgrade row.
         t.Edit("Suitcase.json", [](json& d) { d["rows"][1]["grade5_ratio"] = 10; });
       },
       "Suitcase.json", 1, "grade5_ratio", "no CostumeUpgrade row has key 5"},
      {"merge asking for more ingredients than the merge holds",
       [](BrokenTables& t) {
         t.Edit("CostumeMerge.json", [](json& d) { d["rows"][1]["costume_count"] = 3; });
       },
       "CostumeMerge.json", 1, "costume_count", "must be 1 or 2"},
      {"merge ingredients of no grade",
       [](BrokenTables& t) {
         // Grades start at 1, so 0 is just below the valid range.
         t.Edit("CostumeMerge.json", [](json& d) { d["rows"][0]["costume_type_grade"] = 0; });
       },
       "CostumeMerge.json", 0, "costume_type_grade", "must be a grade from 1 to 11"},
      {"shop offer of an unknown suitcase",
       [](BrokenTables& t) {
         t.Edit("ShopSuitCase.json", [](json& d) { d["rows"][0]["suitcase_idx"] = 8; });
       },
       "ShopSuitCase.json", 0, "suitcase_idx", "no Suitcase row has key 8"},
      {"shop offer key item unknown",
       [](BrokenTables& t) {
         t.Edit("ShopSuitCase.json", [](json& d) { d["rows"][0]["key_idx"] = 8; });
       },
       "ShopSuitCase.json", 0, "key_idx", "no ItemInfo row has key 8"},
      {"package content unknown",
       [](BrokenTables& t) {
         t.Edit("ShopPackage.json", [](json& d) { d["rows"][0]["element_idx3"] = 555; });
       },
       "ShopPackage.json", 0, "element_idx3", "no CostumeInfo row has key 555"},
      {"package without product",
       [](BrokenTables& t) {
         t.Edit("ShopPackage.json", [](json& d) { d["rows"][0]["product_id"] = ""; });
       },
       "ShopPackage.json", 0, "product_id", "product id"},
      {"package discount of 100 percent",
       [](BrokenTables& t) {
         // The upper bound is exclusive: 100 itself is already refused.
         t.Edit("ShopPackage.json", [](json& d) { d["rows"][0]["show_off_value"] = 100; });
       },
       "ShopPackage.json", 0, "show_off_value", "below 100"},
      {"mission reward item unknown",
       [](BrokenTables& t) {
         t.Edit("EventMission.json", [](json& d) { d["rows"][0]["premium_element_idx"] = 9; });
       },
       "EventMission.json", 0, "premium_element_idx", "no ItemInfo row has key 9"},
      {"helper costume unknown",
       [](BrokenTables& t) {
         t.Edit("Helper.json", [](json& d) { d["rows"][0]["costume_hand"] = 1; });
       },
       "Helper.json", 0, "costume_hand", "no CostumeInfo row has key 1"},
      {"piggy bank capacity zero",
       [](BrokenTables& t) {
         t.Edit("Define.json",
                [&t](json& d) { t.DefineRow(d, "piggybank_full_count")["value"] = 0; });
       },
       "Define.json", -2, "value", "\"piggybank_full_count\" must be above 0"},
      {"offline maximum zero",
       [](BrokenTables& t) {
         // A negative number here and a 0 in the piggy bank case show that both fail the same kind
         // of check.
         t.Edit("Define.json",
                [&t](json& d) { t.DefineRow(d, "offline_reward_max_time")["value"] = -5; });
       },
       "Define.json", -2, "value", "\"offline_reward_max_time\" must be above 0"},
      {"ad suitcase rotation names an unknown suitcase",
       [](BrokenTables& t) {
         t.Edit("Define.json",
                [&t](json& d) { t.DefineRow(d, "shop_ad_suitcase_idx3")["value"] = 4; });
       },
       "Define.json", -2, "value", "no Suitcase row has key 4"},
      {"table file is a folder",
       [](BrokenTables& t) {
         // The file has to go first, as a folder cannot be created where a file of that name
         // exists.
         fs::remove(t.folder_ / "Menu.json");
         fs::create_directory(t.folder_ / "Menu.json");
       },
       "Menu.json", -1, "", "is a folder, not a file"},
      // A pipe would block the open for good; the load names it and goes on.
      {"table file is a pipe",
       [](BrokenTables& t) {
         fs::remove(t.folder_ / "Menu.json");
         // A failed ASSERT leaves only this lambda; the load below still runs for the case.
         ASSERT_EQ(::mkfifo((t.folder_ / "Menu.json").c_str(), 0600), 0);
       },
       "Menu.json", -1, "", "is not a regular file"},
      {"table file is a symlink loop",
       [](BrokenTables& t) {
         fs::remove(t.folder_ / "Menu.json");
         // The relative target is resolved in the link's own folder, so the link points to itself
         // and following it never reaches a file.
         fs::create_symlink("Menu.json", t.folder_ / "Menu.json");
       },
       "Menu.json", -1, "", "cannot inspect the table file"},
      {"cell nested 100,000 levels deep",
       [](BrokenTables& t) { t.WriteDeepCell("StageSet.json", 1, "customers", 100000); },
       "StageSet.json", 1, "customers", "nested deeper than 32 levels (line "},
      {"nesting outside the rows",
       [](BrokenTables& t) {
         // The lists start at column 23 and the outer object is level 1. The 32nd bracket, at
         // column 54, therefore opens level 33, the first one beyond the limit.
         t.WriteText("Region.json", "{\"rows\": [], \"extra\": " + Nested(100000) + "}");
       },
       "Region.json", -1, "", "nested deeper than 32 levels (line 1, column 54)"},
      // Nested within the limit, the cell is printed only as far as the message shows it.
      {"deep cell in an int column",
       [](BrokenTables& t) { t.WriteDeepCell("Menu.json", 0, "idx", 29); }, "Menu.json", 0, "idx",
       "expected an int, found [[[[[[[[[[[[[[[[[[[[[[[[[[[[[0]]]]]]]]]]..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    c.breakIt(*this);
    const TablesLoadResult result = Tables::LoadFromFolder(folder_);
    EXPECT_FALSE(result);
    // A second error would mean that one problem was reported twice or set off another. The
    // assertion ends the whole test, so later cases do not run after it fails.
    ASSERT_EQ(result.errors.size(), 1u)
        << result.errors[0].ToString() << " / " << result.errors.back().ToString();
    const TableError& error = result.errors[0];
    EXPECT_EQ(error.file, c.file);
    // -2: the row is a Define row whose position the case does not pin down.
    if (c.row == -2) {
      // At least a real row must be named, even though its index is left open.
      EXPECT_GE(error.row, 0);
    } else {
      EXPECT_EQ(error.row, c.row);
    }
    EXPECT_EQ(error.column, c.column);
    EXPECT_NE(error.message.find(c.messagePart), std::string::npos) << error.ToString();
  }
}

// A problem in one file must not hide those in others. The missing Region file adds no errors for
// the stages that refer to regions, and the suitcase weights are still checked although other
// tables failed.
TEST_F(BrokenTables, AllProblemsOfOneLoadAreReportedTogether) {
  Reset();
  fs::remove(folder_ / "Region.json");
  Edit("StageMachine.json", [](json& d) { d["rows"][0]["cost_increment"] = "fast"; });
  Edit("Menu.json", [](json& d) { d["rows"][0].erase("icon"); });
  Edit("Suitcase.json", [](json& d) { d["rows"][1]["grade1_ratio"] = 0; });

  const TablesLoadResult result = Tables::LoadFromFolder(folder_);
  EXPECT_FALSE(result);
  std::vector<std::string> files;
  for (const auto& error : result.errors)
    files.push_back(error.file);
  // The files come in alphabetical order, not in the order they were broken above, and each
  // appears once.
  EXPECT_EQ(files, (std::vector<std::string>{"Menu.json", "Region.json", "StageMachine.json",
                                             "Suitcase.json"}));
}

}  // namespace
}  // namespace Varnholt

namespace Varnholt {
namespace {

// Adds nothing of its own; the load routine needs a component to run on.
class HostComponent : public engine::Component {};

// The start-up path: the data asset "Tables" read from the asset root's tables folder and kept
// as the one instance. A broken folder leaves no instance and is tried again on the next load.
TEST(TablesAsset, StartUpLoadKeepsTheSetAsTheInstance) {
  engine::SetLogLevel(spdlog::level::off);
  // The instance is shared by the whole process, so one left by an earlier test would spoil the
  // null check below.
  Tables::Release();
  engine::Runtime runtime;
  auto& host = runtime.CreateObject("Host").AddComponent<HostComponent>();
  engine::Assets& assets = runtime.GetAssets();
  Tables::RegisterDataAsset(assets);
  // Starts a new load and ticks the runtime until it ends. The limit of 20 frames turns a load
  // that never finishes into a test failure instead of a hang.
  auto runToEnd = [&] {
    engine::RoutineHandle loading = host.StartRoutine(Tables::Create());
    for (int frame = 0; frame < 20 && loading.IsRunning(); ++frame)
      runtime.Tick(1.0f / 60.0f);
    EXPECT_FALSE(loading.IsRunning());
  };

  // The fixture folder itself holds no "tables" folder.
  assets.SetAssetRoot(std::filesystem::path(WHISKER_TEST_DATA_DIR) / "tables");
  runToEnd();
  EXPECT_EQ(Tables::Instance(), nullptr);

  // Same runtime and same registration as before; only the root changes, so a failure remembered
  // from the first attempt would show up here.
  assets.SetAssetRoot(WHISKER_TEST_DATA_DIR);
  runToEnd();
  ASSERT_NE(Tables::Instance(), nullptr);
  EXPECT_EQ(Tables::Instance()->GetTable<Menu>()->GetData(2)->icon(), "Menu_2");
  EXPECT_EQ(Tables::Instance()->GetTable<Define>()->GetData("crew_order_time")->value(), 2);
  // Drops the shared instance so that later tests start without one.
  Tables::Release();
  engine::SetLogLevel(spdlog::level::info);
}

}  // namespace
}  // namespace Varnholt
