/*
 * Checks the parser and the content check for stage floors, along with the file naming. The
 * shipped folder must pass as a whole; after that, copies of one shipped stage are edited in
 * memory, parsed and checked against the tables, and the expected message must be among the
 * problems. Text that is not a valid stage is stopped earlier, by ParseStageLayout, with an error
 * that says what is wrong. A folder with one stage file left out covers a stage that the tables
 * know but no floor describes.
 */
#include "restaurant/floor/stage_layout.h"
#include "restaurant/floor/stage_layout_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/device/test_files.h"
#include "masterdata/tables.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

const fs::path kShippedStages = fs::path(WHISKER_SOURCE_DIR) / "assets" / "stages";
const fs::path kShippedTables = fs::path(WHISKER_SOURCE_DIR) / "assets" / "tables";

class StageLayoutCheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Loaded once for the suite and kept by pointer, so the load waits until the suite starts and
    // TearDownTestSuite can free it. Tests that use Tables() assert *loaded_ first.
    loaded_ = new Varnholt::TablesLoadResult(Varnholt::Tables::LoadFromFolder(kShippedTables));
  }
  static void TearDownTestSuite() {
    delete loaded_;
    loaded_ = nullptr;
  }
  const Varnholt::Tables& Tables() const { return *loaded_->tables; }

  static Json Shipped(const std::string& name) {
    std::ifstream file(kShippedStages / name);
    std::ostringstream text;
    text << file.rdbuf();
    return Json::parse(text.str());
  }

  static inline Varnholt::TablesLoadResult* loaded_ = nullptr;
};

TEST_F(StageLayoutCheck, EveryShippedStageFloorPasses) {
  ASSERT_TRUE(*loaded_);
  const auto problems = CheckStageLayoutFolder(kShippedStages, Tables());
  for (const auto& problem : problems) {
    // Records the problem and goes on, so one run lists every problem found.
    ADD_FAILURE() << problem;
  }
}

TEST_F(StageLayoutCheck, ABrokenFloorIsNamedByFileAndSpot) {
  ASSERT_TRUE(*loaded_);
  struct Case {
    const char* name;
    std::function<void(Json&)> breakIt;
    const char* expected;
  };
  const Case cases[] = {
      {"seat on a blocked cell", [](Json& j) { j["blocked"].push_back(j["desks"][0]["seats"][1]); },
       "seat 1 of desk 0 at"},
      {"walled-in order spot",
       [](Json& j) {
         const int x = j["desks"][0]["order_spots"][0][0];
         const int y = j["desks"][0]["order_spots"][0][1];
         for (int dx = -1; dx <= 1; ++dx) {
           for (int dy = -1; dy <= 1; ++dy) {
             // The spot itself stays open and only its 8 neighbours are blocked, so the fault is
             // that nobody can reach it, not that it is blocked.
             if (dx != 0 || dy != 0) {
               j["blocked"].push_back({x + dx, y + dy});
             }
           }
         }
       },
       "order spot 0 of desk 0 at"},
      {"work spot outside the grid",
       [](Json& j) {
         j["machine_lines"][0]["copies"][0]["work_spot"] = {-1, 3};
       },
       "work spot of copy 1 of machine 1 at (-1, 3) lies outside the grid"},
      {"a machine line too few", [](Json& j) { j["machine_lines"].erase(3); },
       "3 machine lines, but StageMachine has 4"},
      {"lines out of order",
       [](Json& j) { std::swap(j["machine_lines"][0], j["machine_lines"][1]); },
       "machine line 0 has machine_num 2"},
      {"too few seats for the upgrades' guests", [](Json& j) { j["desks"].erase(2); },
       "the desks have 4 order spots, but the stage and its upgrades bring 6 guests"},
      {"a sub desk too few", [](Json& j) { j["sub_desks"].erase(1); },
       "1 sub desks, but the stage upgrades open 2"},
      {"wrong kind", [](Json& j) { j["type"] = 2; }, "type 2 differs from the StageSet type 1"},
      // A saved guest count is judged on at most this many seats a desk.
      {"a desk of nine seats",
       [](Json& j) {
         Json& desk = j["sub_desks"][0];
         // The shipped sub desk has 2 seats; 2 + 7 = 9 is one over the limit of 8. The tip anchors
         // grow along with the seats so that the two lists keep in step.
         for (int i = 0; i < 7; ++i) {
           desk["seats"].push_back(desk["seats"][0]);
           desk["tip_anchors"].push_back(desk["tip_anchors"][0]);
         }
       },
       "sub desk 0 has 9 seats, more than a desk may have (8)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read again for each case, so the edits do not add up.
    Json broken = Shipped("Stage_01.json");
    c.breakIt(broken);
    StageLayoutResult parsed = ParseStageLayout(broken.dump(), "Stage_01.json");
    ASSERT_TRUE(parsed.layout) << parsed.error;
    const auto problems = CheckStageLayout(*parsed.layout, Tables());
    ASSERT_FALSE(problems.empty());
    bool named = false;
    for (const auto& problem : problems) {
      EXPECT_EQ(problem.rfind("Stage_01.json: ", 0), 0u) << problem;
      named = named || problem.find(c.expected) != std::string::npos;
    }
    EXPECT_TRUE(named) << problems.front();
  }
}

TEST_F(StageLayoutCheck, AFileThatDoesNotParseNamesItsField) {
  struct Case {
    std::string text;
    const char* expected;
  };
  // Several rows lack later fields too, yet the error must start with the one shown. So fields are
  // judged in the order stage, type, grid: {"stage": 3} is reported for its type, though it has no
  // grid either.
  const Case cases[] = {
      {"{ not json", "Stage_03.json: not a JSON object"},
      {"[]", "Stage_03.json: not a JSON object"},
      {R"({"stage": 3})", "Stage_03.json: type: missing"},
      {R"({"stage": 3, "type": 2, "grid": {"width": 0, "height": 5}})",
       "Stage_03.json: grid: width and height"},
      {R"({"stage": 3, "type": 2, "grid": {"width": 9, "height": 5}, "blocked": [[1]]})",
       "Stage_03.json: blocked[0]: not a cell"},
      {R"({"stage": 3.5})", "Stage_03.json: stage: not a whole number"},
      // Floors and cells no stage of ours could need: a 4,096-cell side took a gigabyte.
      {R"({"stage": 3, "type": 2, "grid": {"width": 4096, "height": 4096}})",
       "Stage_03.json: grid: width and height must be between 1 and 256"},
      {R"({"stage": 3, "type": 2, "grid": {"width": 9, "height": 5, "cell_size": 1e-30}})",
       "Stage_03.json: grid.cell_size: must be between"},
      {R"({"stage": 3, "type": 2, "grid": {"width": 9, "height": 5, "cell_size": 1e6}})",
       "Stage_03.json: grid.cell_size: must be between"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const StageLayoutResult parsed = ParseStageLayout(c.text, "Stage_03.json");
    EXPECT_FALSE(parsed.layout);
    // Only the start is compared, so the rest of a message, such as the limits of cell_size, may
    // change freely.
    EXPECT_EQ(parsed.error.rfind(c.expected, 0), 0u) << parsed.error;
  }
}

TEST_F(StageLayoutCheck, AStageWithoutAFloorFileIsNamed) {
  ASSERT_TRUE(*loaded_);
  const engine::testing::TempFolder scratch;
  const fs::path& folder = scratch.Path();
  for (const auto& entry : fs::directory_iterator(kShippedStages)) {
    if (entry.path().filename() != "Stage_02.json") {
      fs::copy_file(entry.path(), folder / entry.path().filename());
    }
  }
  const auto problems = CheckStageLayoutFolder(folder, Tables());
  // Exactly one problem shows that the files copied over still pass and the absent one is reported
  // once.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "Stage_02.json: missing for stage 2");
}

TEST(StageLayoutFile, NamesUseAtLeastTwoDigits) {
  EXPECT_EQ(StageLayoutFileName(7), "Stage_07.json");
  EXPECT_EQ(StageLayoutFileName(12), "Stage_12.json");
  // Two digits is the least width, not a fixed one: 7 is padded to 07, and 10003 is not cut.
  EXPECT_EQ(StageLayoutFileName(10003), "Stage_10003.json");
}

}  // namespace
