/*
 * Checks how the car lanes of stage layouts are judged: the shipped drive-through stages must show
 * no problems, and a stage damaged in one known way must yield the expected message. Edits are
 * made to the JSON in memory, which then goes as text through parsing and the checks against the
 * tables. The tables are loaded once and shared by the fixture's tests. The last test stands apart
 * and feeds bare lane lengths to the formula for how many cars fit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/config.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "restaurant/floor/in_game_restaurant_front.h"
#include "restaurant/floor/stage_layout.h"
#include "restaurant/floor/stage_layout_checks.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

const fs::path kShippedStages = fs::path(WHISKER_SOURCE_DIR) / "assets" / "stages";
const fs::path kShippedTables = fs::path(WHISKER_SOURCE_DIR) / "assets" / "tables";
// A drive-through stage of the content whose stage and upgrades bring 4 cars.
constexpr const char* kDriveThruFile = "Stage_04.json";

class DriveThroughLayoutCheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    loaded_ = new Varnholt::TablesLoadResult(Varnholt::Tables::LoadFromFolder(kShippedTables));
  }
  static void TearDownTestSuite() {
    delete loaded_;
    loaded_ = nullptr;
  }
  // Dereferences the load result unchecked, so a test must assert *loaded_ before it gets here.
  const Varnholt::Tables& Tables() const { return *loaded_->tables; }

  static Json Shipped(const std::string& name) {
    std::ifstream file(kShippedStages / name);
    std::ostringstream text;
    // A file that cannot be opened leaves the text empty, and Json::parse then throws, so a
    // misspelt name fails the test instead of giving an empty stage.
    text << file.rdbuf();
    return Json::parse(text.str());
  }
  // Gives a reference into j, so edits through it change the stage under test. On a stage without
  // the key, operator[] would insert a null entry.
  static Json& Front(Json& j) { return j["drive_through"]; }
  static std::vector<int> Cell(const Json& j) { return {j[0].get<int>(), j[1].get<int>()}; }

  // Every problem the layout has, at load and in the content check.
  std::vector<std::string> Problems(const Json& layout, const std::string& name) const {
    StageLayoutResult parsed = ParseStageLayout(layout.dump(), name);
    // Without a layout there is nothing for the checks to look at, so the load error is the only
    // problem returned. That lets one table of cases mix load errors and check errors.
    if (!parsed.layout) {
      return {parsed.error};
    }
    std::vector<std::string> problems = CheckStageLayout(*parsed.layout, Tables());
    for (std::string& p : CheckCarLanes(*parsed.layout, Tables())) {
      problems.push_back(std::move(p));
    }
    return problems;
  }

  static inline Varnholt::TablesLoadResult* loaded_ = nullptr;
};

TEST_F(DriveThroughLayoutCheck, EveryDriveThroughStageHasALaneForAllItsCars) {
  ASSERT_TRUE(*loaded_);
  int driveThroughs = 0;
  for (const auto& row : Tables().GetTable<Varnholt::StageSet>()->DataList()) {
    if (row.type() != static_cast<int>(Config::StageType::DriveThru)) {
      continue;
    }
    ++driveThroughs;
    const std::string name = StageLayoutFileName(row.stage());
    SCOPED_TRACE(name);
    const Json layout = Shipped(name);
    ASSERT_TRUE(layout.contains("drive_through"));
    for (const auto& problem : Problems(layout, name)) {
      ADD_FAILURE() << problem;
    }
  }
  // Without this count the loop would pass silently if no row had the drive-through type.
  EXPECT_GT(driveThroughs, 0) << "the content has drive-through stages";
}

TEST_F(DriveThroughLayoutCheck, ABrokenLaneIsNamedByFileAndSpot) {
  ASSERT_TRUE(*loaded_);
  struct Case {
    const char* name;
    std::function<void(Json&)> breakIt;
    const char* expected;
  };
  const Case cases[] = {
      {"the wall opened to the floor",
       [](Json& j) {
         // The wall cell beside the pick-up stop: walkers could step onto the lane there.
         const std::vector<int> window = Cell(Front(j)["value_effect"]);
         Json kept = Json::array();
         for (const auto& c : j["blocked"]) {
           if (Cell(c) != window) {
             kept.push_back(c);
           }
         }
         j["blocked"] = kept;
       },
       "can be walked to from the entrance"},
      {"a lane cell left out",
       [](Json& j) {
         // Only the lane list loses the cell; it is not blocked. With a stop at (8, 6) the cell
         // (8, 5) goes, so a car can still drive through it but is off the lane there.
         const std::vector<int> stop = Cell(Front(j)["receive_stop"]);
         Json kept = Json::array();
         for (const auto& c : Front(j)["lane"]) {
           if (Cell(c) != std::vector<int>{stop[0], stop[1] - 1}) {
             kept.push_back(c);
           }
         }
         Front(j)["lane"] = kept;
       },
       "a car driving from the order stop to the pick-up stop leaves the lane at"},
      {"the lane cut between the windows",
       [](Json& j) {
         const std::vector<int> stop = Cell(Front(j)["receive_stop"]);
         // Here the same cell stays in the lane but is blocked, so the way is cut and the message
         // differs from the case above.
         j["blocked"].push_back({stop[0], stop[1] - 1});
       },
       "a car cannot drive from the order stop to the pick-up stop"},
      {"the cashier far from the order stop",
       [](Json& j) {
         const std::vector<int> stop = Cell(Front(j)["order_stop"]);
         Front(j)["staff_spot"] = {stop[0] - 5, stop[1]};
       },
       "the order cashier spot is more than 2 cells from the order stop"},
      {"a stop outside the grid",
       [](Json& j) {
         Front(j)["order_stop"] = {40, 3};
       },
       "drive_through: the order stop at (40, 3) lies outside the grid"},
      {"both stops on one place",
       [](Json& j) { Front(j)["order_stop"] = Front(j)["receive_stop"]; },
       "the order stop and the pick-up stop are one place"},
      {"an order lane too short for the cars",
       [](Json& j) {
         // Two cells before the pick-up: one car fits, the stage brings four.
         const std::vector<int> stop = Cell(Front(j)["receive_stop"]);
         Front(j)["order_stop"] = {stop[0], stop[1] - 2};
         // The cashier moves along with the stop and ends exactly 2 cells from it, which the limit
         // of 2 still allows, so the short lane is the fault under test.
         Front(j)["staff_spot"] = {stop[0] - 2, stop[1] - 2};
       },
       "the lanes hold 1 cars (entry lane"},
      {"no drive-through", [](Json& j) { j.erase("drive_through"); },
       "the stage and its upgrades bring 4 cars but it has no drive-through"},
      {"a field missing", [](Json& j) { Front(j).erase("receive_staff_spot"); },
       "Stage_04.json: drive_through.receive_staff_spot: missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json broken = Shipped(kDriveThruFile);
    c.breakIt(broken);
    const auto problems = Problems(broken, kDriveThruFile);
    ASSERT_FALSE(problems.empty());
    bool named = false;
    for (const auto& problem : problems) {
      // rfind with position 0 matches only at the start, so even side effects of the damage must
      // begin with the file name.
      EXPECT_EQ(problem.rfind("Stage_04.json: ", 0), 0u) << problem;
      named = named || problem.find(c.expected) != std::string::npos;
    }
    EXPECT_TRUE(named) << problems.front();
  }
}

TEST_F(DriveThroughLayoutCheck, ADriveThroughOnAStageWithoutCarsIsNamed) {
  ASSERT_TRUE(*loaded_);
  Json restaurant = Shipped("Stage_02.json");
  restaurant["drive_through"] = Shipped(kDriveThruFile)["drive_through"];
  StageLayoutResult parsed = ParseStageLayout(restaurant.dump(), "Stage_02.json");
  ASSERT_TRUE(parsed.layout) << parsed.error;
  const auto problems = CheckCarLanes(*parsed.layout, Tables());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "Stage_02.json: a drive-through on a stage of type 2, where no car comes");
}

TEST(DriveThroughPlaces, TheLanesHoldOneCarPerSpacingOfTheShorterLane) {
  struct Case {
    float enter;
    float order;
    int places;
  };
  // The rows fit a spacing of 4 on the entry lane and 3.25 on the order lane, plus one car at the
  // end: 16 / 4 and 13 / 3.25 both give 4, so 5 cars, while 12.9 / 3.25 is cut to 3, so 4. A
  // negative or NaN length must give 0.
  const Case cases[] = {
      {0.0f, 0.0f, 1},    // a car stands at the end of each lane
      {4.0f, 3.25f, 2},   // exactly one spacing on each
      {3.9f, 100.0f, 1},  // the entry lane is the shorter one
      {100.0f, 3.2f, 1},  // the order lane is
      {16.0f, 13.0f, 5},  // the content's largest drive-through
      {16.0f, 12.9f, 4},  // a little short of the fifth place
      {-1.0f, 5.0f, 0},   // no lane
      {std::numeric_limits<float>::quiet_NaN(), 5.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.enter << " / " << c.order);
    EXPECT_EQ(InGameRestaurantFront::CarPlaces(c.enter, c.order), c.places);
  }
}

}  // namespace
