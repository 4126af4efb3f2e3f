/*
 * Checks how group desks, whose guests come by vehicle, are read from a stage layout and judged.
 * Shipped stages show that the list is read when present and empty when left out. For the faults,
 * a fresh copy of the group stage is edited in memory: one that still parses goes on to
 * CheckStageLayout, whose messages are searched, while a wrongly shaped list must already be
 * refused by ParseStageLayout.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "masterdata/tables.h"
#include "restaurant/floor/stage_layout.h"
#include "restaurant/floor/stage_layout_checks.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

const fs::path kShippedStages = fs::path(WHISKER_SOURCE_DIR) / "assets" / "stages";
const fs::path kShippedTables = fs::path(WHISKER_SOURCE_DIR) / "assets" / "tables";
// The first stage with group desks: two customer groups by its upgrades.
constexpr const char* kGroupStage = "Stage_03.json";

Json Shipped(const std::string& name) {
  std::ifstream file(kShippedStages / name);
  std::ostringstream text;
  text << file.rdbuf();
  return Json::parse(text.str());
}

TEST(StageLayoutGroups, TheGroupDesksAndTheirWaysAreRead) {
  const StageLayoutResult parsed = ParseStageLayout(Shipped(kGroupStage).dump(), kGroupStage);
  ASSERT_TRUE(parsed.layout) << parsed.error;
  ASSERT_EQ(parsed.layout->groupDesks.size(), 2u);
  const StageLayout::GroupDesk& group = parsed.layout->groupDesks[0];
  EXPECT_EQ(group.vehicleSeats.size(), 3u);
  EXPECT_EQ(group.desk.seats.size(), 3u);
  // The way out begins at the very point where the way in ends, so both lists hold that point; the
  // case of ways that do not meet breaks this.
  EXPECT_EQ(group.enterPath.back(), group.exitPath.front());
  EXPECT_LT(group.enterPath.front().y, 0) << "the vehicle comes from beyond the floor";
}

TEST(StageLayoutGroups, AFloorWithoutGroupsLeavesTheListOut) {
  const StageLayoutResult parsed = ParseStageLayout(Shipped("Stage_01.json").dump(), "Stage_01");
  ASSERT_TRUE(parsed.layout) << parsed.error;
  EXPECT_TRUE(parsed.layout->groupDesks.empty());
}

TEST(StageLayoutGroups, ABrokenGroupDeskIsNamedByFileAndSpot) {
  const auto loaded = Varnholt::Tables::LoadFromFolder(kShippedTables);
  ASSERT_TRUE(loaded);
  struct Case {
    const char* name;
    std::function<void(Json&)> breakIt;
    const char* expected;
  };
  const Case cases[] = {
      {"a group desk too few", [](Json& j) { j["group_desks"].erase(1); },
       "1 group desks, but the stage and its upgrades open 2 customer groups"},
      {"a vehicle seat walled in",
       [](Json& j) {
         const int x = j["group_desks"][0]["vehicle_seats"][0][0];
         const int y = j["group_desks"][0]["vehicle_seats"][0][1];
         // The braces add one two-number array, a single blocked cell on the vehicle seat itself.
         j["blocked"].push_back({x, y});
       },
       "vehicle seat 0 of group 0 at"},
      {"more riders than the desk serves",
       [](Json& j) {
         // The shipped group has 3 vehicle seats, so one more makes the 4 in the message against a
         // desk for 3.
         j["group_desks"][1]["vehicle_seats"].push_back({1, 1});
       },
       "group 1 has 4 vehicle seats; its desk serves 3"},
      {"a vehicle without seats",
       [](Json& j) { j["group_desks"][0]["vehicle_seats"] = Json::array(); },
       "group 0 has 0 vehicle seats"},
      {"ways that do not meet",
       [](Json& j) {
         j["group_desks"][0]["exit_path"][0] = {0, 0};
       },
       "group 0: its way out does not start where its way in ends"},
      {"a way of one point", [](Json& j) { j["group_desks"][1]["enter_path"].erase(0); },
       "group 1 needs at least two points on each of its ways"},
      {"a group seat off the floor",
       [](Json& j) {
         j["group_desks"][0]["desk"]["seats"][2] = {-2, 1};
       },
       "seat 2 of group desk 0 at (-2, 1) lies outside the grid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json broken = Shipped(kGroupStage);
    c.breakIt(broken);
    StageLayoutResult parsed = ParseStageLayout(broken.dump(), kGroupStage);
    // The damage must get past the parser; a case that failed here would not reach the check it is
    // meant for.
    ASSERT_TRUE(parsed.layout) << parsed.error;
    const auto problems = CheckStageLayout(*parsed.layout, *loaded.tables);
    bool named = false;
    for (const auto& problem : problems) {
      EXPECT_EQ(problem.rfind(std::string(kGroupStage) + ": ", 0), 0u) << problem;
      named = named || problem.find(c.expected) != std::string::npos;
    }
    // An empty list is possible at this point, so front() is called only when there is a message.
    EXPECT_TRUE(named) << (problems.empty() ? "no problem found" : problems.front());
  }
}

TEST(StageLayoutGroups, AMisshapenGroupListIsNamedByItsField) {
  Json broken = Shipped(kGroupStage);
  // A string where a cell belongs is a fault of shape, so no layout is returned and the error
  // carries the path with both indices.
  broken["group_desks"][0]["vehicle_seats"][1] = "front";
  const StageLayoutResult parsed = ParseStageLayout(broken.dump(), kGroupStage);
  ASSERT_FALSE(parsed.layout);
  EXPECT_NE(parsed.error.find("group_desks[0].vehicle_seats[1]"), std::string::npos)
      << parsed.error;
}

}  // namespace
