#include "restaurant/floor/stage_layout.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/device/file_io.h"
#include "engine/world/tile_map.h"
#include "masterdata/derived/stage_limits.h"
#include "masterdata/event_tables.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "restaurant/floor/in_game_astar.h"
#include "restaurant/floor/in_game_restaurant_front.h"

namespace {

using Json = nlohmann::json;
using engine::GridCell;

// Upgrade effects that change what a floor must hold.
constexpr int kAddGuest = 301;
constexpr int kOpenDesk = 302;
constexpr int kOpenGroup = 304;
constexpr int kDinerType = 1;
// Past these a file is broken, not a stage: our floors are a few dozen cells a side, a cell
// about one world unit (a cat's stride), and a desk seats a handful.
constexpr int kMaxCells = 256;
constexpr float kMinCellSize = 0.05f;
constexpr float kMaxCellSize = 20.0f;
// Layout files are a few kilobytes; the game reads assets up to the same bound.
constexpr std::size_t kMaxStageLayoutBytes = 64 * 1024 * 1024;

// Reads fields and keeps the first problem, named by its path in the file.
class Reader {
 public:
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

  void Fail(const std::string& path, std::string_view what) {
    if (error_.empty()) {
      error_ = fmt::format("{}: {}", path, what);
    }
  }

  const Json* Field(const Json& object, const std::string& path, const char* key) {
    if (!object.is_object() || !object.contains(key)) {
      Fail(path.empty() ? key : path + "." + key, "missing");
      return nullptr;
    }
    return &object.at(key);
  }

  int Int(const Json& object, const std::string& path, const char* key) {
    const Json* value = Field(object, path, key);
    if (value == nullptr) {
      return 0;
    }
    if (!value->is_number_integer()) {
      Fail(Join(path, key), "not a whole number");
      return 0;
    }
    const auto wide = value->get<long long>();
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
      Fail(Join(path, key), "out of range");
      return 0;
    }
    return static_cast<int>(wide);
  }

  float Float(const Json& object, const std::string& path, const char* key, float fallback) {
    if (!object.is_object() || !object.contains(key)) {
      return fallback;
    }
    const Json& value = object.at(key);
    if (!value.is_number()) {
      Fail(Join(path, key), "not a number");
      return fallback;
    }
    const double wide = value.get<double>();
    if (!std::isfinite(wide) || std::fabs(wide) > 1e6) {
      Fail(Join(path, key), "not a finite number of sensible size");
      return fallback;
    }
    return static_cast<float>(wide);
  }

  GridCell Cell(const Json& value, const std::string& path) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() ||
        !value[1].is_number_integer()) {
      Fail(path, "not a cell [x, y]");
      return {};
    }
    const auto x = value[0].get<long long>();
    const auto y = value[1].get<long long>();
    if (std::llabs(x) > kMaxCells || std::llabs(y) > kMaxCells) {
      Fail(path, "cell far outside any floor");
      return {};
    }
    return {static_cast<int>(x), static_cast<int>(y)};
  }

  GridCell CellField(const Json& object, const std::string& path, const char* key) {
    const Json* value = Field(object, path, key);
    return value == nullptr ? GridCell{} : Cell(*value, Join(path, key));
  }

  std::vector<GridCell> Cells(const Json& object, const std::string& path, const char* key) {
    std::vector<GridCell> cells;
    const Json* value = Field(object, path, key);
    if (value == nullptr) {
      return cells;
    }
    if (!value->is_array()) {
      Fail(Join(path, key), "not a list");
      return cells;
    }
    for (std::size_t i = 0; i < value->size(); ++i) {
      cells.push_back(Cell((*value)[i], fmt::format("{}[{}]", Join(path, key), i)));
    }
    return cells;
  }

  const Json* List(const Json& object, const std::string& path, const char* key) {
    const Json* value = Field(object, path, key);
    if (value != nullptr && !value->is_array()) {
      Fail(Join(path, key), "not a list");
      return nullptr;
    }
    return value;
  }

  static std::string Join(const std::string& path, const char* key) {
    return path.empty() ? std::string(key) : path + "." + key;
  }

 private:
  std::string error_;
};

std::vector<StageLayout::Desk> ReadDesks(Reader& read, const Json& root, const char* key) {
  std::vector<StageLayout::Desk> desks;
  const Json* list = read.List(root, "", key);
  if (list == nullptr) {
    return desks;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string path = fmt::format("{}[{}]", key, i);
    const Json& item = (*list)[i];
    StageLayout::Desk desk;
    desk.cell = read.CellField(item, path, "cell");
    desk.seats = read.Cells(item, path, "seats");
    desk.orderSpots = read.Cells(item, path, "order_spots");
    desk.tipAnchors = read.Cells(item, path, "tip_anchors");
    desks.push_back(std::move(desk));
  }
  return desks;
}

// ---------------------------------------------------------------- drive-through

// The drive-through is optional: a stage without one has no "drive_through".
std::optional<StageLayout::DriveThrough> ReadDriveThrough(Reader& read, const Json& root) {
  constexpr const char* kKey = "drive_through";
  if (!root.contains(kKey)) {
    return std::nullopt;
  }
  const Json& item = root.at(kKey);
  StageLayout::DriveThrough front;
  front.cell = read.CellField(item, kKey, "cell");
  front.valueEffect = read.CellField(item, kKey, "value_effect");
  front.orderStop = read.CellField(item, kKey, "order_stop");
  front.receiveStop = read.CellField(item, kKey, "receive_stop");
  front.staffSpot = read.CellField(item, kKey, "staff_spot");
  front.receiveStaffSpot = read.CellField(item, kKey, "receive_staff_spot");
  front.carEntrance = read.CellField(item, kKey, "car_entrance");
  front.carExit = read.CellField(item, kKey, "car_exit");
  front.lane = read.Cells(item, kKey, "lane");
  return front;
}

// ---------------------------------------------------------------- customer groups

// "group_desks" is optional: a floor without customer groups leaves it out.
std::vector<StageLayout::GroupDesk> ReadGroupDesks(Reader& read, const Json& root) {
  std::vector<StageLayout::GroupDesk> groups;
  if (!root.contains("group_desks")) {
    return groups;
  }
  const Json* list = read.List(root, "", "group_desks");
  if (list == nullptr) {
    return groups;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string path = fmt::format("group_desks[{}]", i);
    const Json& item = (*list)[i];
    StageLayout::GroupDesk group;
    if (const Json* desk = read.Field(item, path, "desk")) {
      const std::string deskPath = path + ".desk";
      group.desk.cell = read.CellField(*desk, deskPath, "cell");
      group.desk.seats = read.Cells(*desk, deskPath, "seats");
      group.desk.orderSpots = read.Cells(*desk, deskPath, "order_spots");
      group.desk.tipAnchors = read.Cells(*desk, deskPath, "tip_anchors");
    }
    group.vehicleSeats = read.Cells(item, path, "vehicle_seats");
    group.enterPath = read.Cells(item, path, "enter_path");
    group.exitPath = read.Cells(item, path, "exit_path");
    groups.push_back(std::move(group));
  }
  return groups;
}

}  // namespace

engine::Vec3 StageLayout::WorldOf(GridCell cell) const {
  const engine::Vec2 size = GridWorldSize();
  return {-size.x / 2.0f + (static_cast<float>(cell.x) + 0.5f) * cellSize,
          -size.y / 2.0f + (static_cast<float>(cell.y) + 0.5f) * cellSize, 0.0f};
}

std::string StageLayoutFileName(int stage) {
  return fmt::format("Stage_{:02d}.json", stage);
}

StageLayoutResult ParseStageLayout(std::string_view text, std::string fileName) {
  StageLayoutResult result;
  const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    result.error = fmt::format("{}: not a JSON object", fileName);
    return result;
  }
  Reader read;
  StageLayout layout;
  layout.fileName = fileName;
  layout.stage = read.Int(root, "", "stage");
  layout.type = read.Int(root, "", "type");
  if (const Json* grid = read.Field(root, "", "grid")) {
    layout.width = read.Int(*grid, "grid", "width");
    layout.height = read.Int(*grid, "grid", "height");
    layout.cellSize = read.Float(*grid, "grid", "cell_size", 1.0f);
    if (read.Ok() && (layout.width <= 0 || layout.height <= 0 || layout.width > kMaxCells ||
                      layout.height > kMaxCells)) {
      read.Fail("grid", fmt::format("width and height must be between 1 and {}", kMaxCells));
    }
    if (read.Ok() && !(layout.cellSize >= kMinCellSize && layout.cellSize <= kMaxCellSize)) {
      read.Fail("grid.cell_size",
                fmt::format("must be between {} and {}", kMinCellSize, kMaxCellSize));
    }
  }
  layout.blocked = read.Cells(root, "", "blocked");
  layout.entrance = read.CellField(root, "", "entrance");
  layout.exit = read.CellField(root, "", "exit");
  layout.eventStaffSpot = read.CellField(root, "", "event_staff_spot");
  layout.staffSpots = read.Cells(root, "", "staff_spots");
  layout.cashierSpots = read.Cells(root, "", "cashier_spots");
  layout.desks = ReadDesks(read, root, "desks");
  layout.subDesks = ReadDesks(read, root, "sub_desks");
  if (const Json* list = read.List(root, "", "pass_sections")) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string path = fmt::format("pass_sections[{}]", i);
      StageLayout::PassSection section;
      section.cell = read.CellField((*list)[i], path, "cell");
      section.chefSpot = read.CellField((*list)[i], path, "chef_spot");
      section.cashierSpot = read.CellField((*list)[i], path, "cashier_spot");
      layout.passSections.push_back(section);
    }
  }
  if (const Json* list = read.List(root, "", "machine_lines")) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string path = fmt::format("machine_lines[{}]", i);
      const Json& item = (*list)[i];
      StageLayout::MachineLine line;
      line.machineNum = read.Int(item, path, "machine_num");
      line.upgradeAnchor = read.CellField(item, path, "upgrade_anchor");
      if (const Json* copies = read.List(item, path, "copies")) {
        for (std::size_t c = 0; c < copies->size(); ++c) {
          const std::string copyPath = fmt::format("{}.copies[{}]", path, c);
          StageLayout::MachineCopy copy;
          copy.cell = read.CellField((*copies)[c], copyPath, "cell");
          copy.workSpot = read.CellField((*copies)[c], copyPath, "work_spot");
          line.copies.push_back(copy);
        }
      }
      layout.machineLines.push_back(std::move(line));
    }
  }
  layout.driveThrough = ReadDriveThrough(read, root);
  layout.groupDesks = ReadGroupDesks(read, root);
  if (const Json* camera = read.Field(root, "", "camera")) {
    layout.cameraMinX = read.Float(*camera, "camera", "min_x", layout.cameraMinX);
    layout.cameraMaxX = read.Float(*camera, "camera", "max_x", layout.cameraMaxX);
    layout.cameraMinY = read.Float(*camera, "camera", "min_y", layout.cameraMinY);
    layout.cameraMaxY = read.Float(*camera, "camera", "max_y", layout.cameraMaxY);
  }
  if (!read.Ok()) {
    result.error = fmt::format("{}: {}", fileName, read.Error());
    return result;
  }
  result.layout = std::move(layout);
  return result;
}

namespace {

// Walkable cells reached from the entrance with the finder's own steps (eight neighbours, no
// corner test).
std::vector<bool> ReachableFrom(const StageLayout& layout, const std::vector<bool>& blocked,
                                GridCell start) {
  const auto index = [&layout](GridCell c) {
    return static_cast<std::size_t>(c.x * layout.height + c.y);
  };
  std::vector<bool> seen(blocked.size(), false);
  std::deque<GridCell> open;
  seen[index(start)] = true;
  open.push_back(start);
  while (!open.empty()) {
    const GridCell cur = open.front();
    open.pop_front();
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        const GridCell next{cur.x + dx, cur.y + dy};
        if (next.x < 0 || next.y < 0 || next.x >= layout.width || next.y >= layout.height) {
          continue;
        }
        if (seen[index(next)] || blocked[index(next)]) {
          continue;
        }
        seen[index(next)] = true;
        open.push_back(next);
      }
    }
  }
  return seen;
}

struct StageNeeds {
  const Varnholt::StageSetData* row = nullptr;
  std::vector<int> machineNums;
  int guests = 0;    // walk-ins the main desks must seat, with every guest upgrade bought
  int subDesks = 0;  // extra desks the upgrades open
  int groups = 0;    // customer groups the stage starts with and its upgrades open
};

template <class UpgradeTable>
void AddUpgradeNeeds(const Varnholt::Tables& tables, int stage, StageNeeds& needs) {
  const UpgradeTable* upgrades = tables.GetTable<UpgradeTable>();
  if (upgrades == nullptr) {
    return;
  }
  for (const auto& row : upgrades->DataList()) {
    if (row.stage() != stage) {
      continue;
    }
    if (row.ability_type() == kAddGuest) {
      needs.guests += row.ability_value();
    } else if (row.ability_type() == kOpenDesk) {
      ++needs.subDesks;
    } else if (row.ability_type() == kOpenGroup) {
      ++needs.groups;
    }
  }
}

StageNeeds NeedsOf(const Varnholt::Tables& tables, int stage) {
  StageNeeds needs;
  const auto* stages = tables.GetTable<Varnholt::StageSet>();
  needs.row = stages == nullptr ? nullptr : stages->GetData(stage);
  if (needs.row != nullptr && !needs.row->customers().empty()) {
    needs.guests = needs.row->customers()[0];
  }
  if (needs.row != nullptr && needs.row->customers().size() > 2) {
    needs.groups = needs.row->customers()[2];
  }
  if (const auto* machines = tables.GetTable<Varnholt::StageMachine>()) {
    for (const auto& row : machines->DataList()) {
      if (row.stage() == stage) {
        needs.machineNums.push_back(row.machine_num());
      }
    }
  }
  AddUpgradeNeeds<Varnholt::StageUpgrade>(tables, stage, needs);
  AddUpgradeNeeds<Varnholt::EventStageUpgrade>(tables, stage, needs);
  return needs;
}

// ---------------------------------------------------------------- drive-through check

constexpr int kAddCar = 303;
constexpr int kDriveThruType = 3;
// A cashier serves a car from no farther than this many cells from its stop.
constexpr int kServeReach = 2;

// The stage's grid as the floor builds it, for the cars' routes.
void BuildGrid(const StageLayout& layout, InGameAstar& astar) {
  engine::TileMap obstacles{
      engine::GridLayout({layout.cellSize, layout.cellSize}, -layout.GridWorldSize() * 0.5f)};
  for (const GridCell cell : layout.blocked) {
    obstacles.SetTile(cell);
  }
  astar.Build({0.0f, 0.0f}, layout.GridWorldSize(), {layout.cellSize, layout.cellSize}, obstacles);
}

// The three lanes a car drives, as the floor finds them; null where a car cannot drive.
struct CarRoutes {
  const InGameAstar::Route* enter = nullptr;
  const InGameAstar::Route* order = nullptr;
  const InGameAstar::Route* exit = nullptr;
};

CarRoutes RoutesOf(const StageLayout& layout, InGameAstar& astar) {
  const StageLayout::DriveThrough& front = *layout.driveThrough;
  CarRoutes routes;
  routes.enter = astar.FindPath(layout.WorldOf(front.carEntrance), layout.WorldOf(front.orderStop));
  routes.order = astar.FindPath(layout.WorldOf(front.orderStop), layout.WorldOf(front.receiveStop));
  routes.exit = astar.FindPath(layout.WorldOf(front.receiveStop), layout.WorldOf(front.carExit));
  return routes;
}

int Chebyshev(GridCell a, GridCell b) {
  return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

// The window's places and the lanes: on the grid, cars driving on the lane alone, the lane
// walled off from the floor, the cashiers' spots reached from the floor and beside their stops.
void CheckDriveThroughPlaces(const StageLayout& layout, const std::vector<bool>& blocked,
                             const std::vector<bool>& reachable,
                             std::vector<std::string>& problems) {
  const StageLayout::DriveThrough& front = *layout.driveThrough;
  const auto problem = [&problems, &layout](std::string what) {
    problems.push_back(fmt::format("{}: drive_through: {}", layout.fileName, what));
  };
  const auto inGrid = [&layout](GridCell c) {
    return c.x >= 0 && c.y >= 0 && c.x < layout.width && c.y < layout.height;
  };
  const auto index = [&layout](GridCell c) {
    return static_cast<std::size_t>(c.x * layout.height + c.y);
  };
  bool placed = true;
  const auto place = [&](GridCell c, const std::string& what, bool walkable) {
    if (!inGrid(c)) {
      problem(fmt::format("{} at ({}, {}) lies outside the grid", what, c.x, c.y));
      placed = false;
    } else if (walkable && blocked[index(c)]) {
      problem(fmt::format("{} at ({}, {}) is on a blocked cell", what, c.x, c.y));
      placed = false;
    }
  };
  place(front.cell, "the window", false);
  place(front.valueEffect, "the value anchor", false);
  place(front.orderStop, "the order stop", true);
  place(front.receiveStop, "the pick-up stop", true);
  place(front.carEntrance, "the car entrance", true);
  place(front.carExit, "the car exit", true);
  place(front.staffSpot, "the order cashier spot", true);
  place(front.receiveStaffSpot, "the pick-up cashier spot", true);
  std::vector<bool> onLane(blocked.size(), false);
  for (std::size_t i = 0; i < front.lane.size(); ++i) {
    const GridCell c = front.lane[i];
    if (!inGrid(c)) {
      problem(fmt::format("lane cell {} at ({}, {}) lies outside the grid", i, c.x, c.y));
      continue;
    }
    if (blocked[index(c)]) {
      // Not a place anyone needs: the routes below tell whether the cars still get through.
      problem(fmt::format("lane cell {} at ({}, {}) is on a blocked cell", i, c.x, c.y));
    }
    {
      onLane[index(c)] = true;
      if (reachable[index(c)]) {
        problem(fmt::format("lane cell {} at ({}, {}) can be walked to from the entrance", i, c.x,
                            c.y));
      }
    }
  }
  if (!placed) {
    return;
  }
  for (const auto& [spot, what] : {std::pair{front.staffSpot, "the order cashier spot"},
                                   std::pair{front.receiveStaffSpot, "the pick-up cashier spot"}}) {
    if (!reachable[index(spot)]) {
      problem(
          fmt::format("{} at ({}, {}) cannot be reached from the entrance", what, spot.x, spot.y));
    }
  }
  if (front.orderStop == front.receiveStop) {
    problem("the order stop and the pick-up stop are one place");
  }
  if (Chebyshev(front.staffSpot, front.orderStop) > kServeReach) {
    problem(fmt::format("the order cashier spot is more than {} cells from the order stop",
                        kServeReach));
  }
  if (Chebyshev(front.receiveStaffSpot, front.receiveStop) > kServeReach) {
    problem(fmt::format("the pick-up cashier spot is more than {} cells from the pick-up stop",
                        kServeReach));
  }
  InGameAstar astar;
  BuildGrid(layout, astar);
  const CarRoutes routes = RoutesOf(layout, astar);
  const struct {
    const InGameAstar::Route* route;
    const char* what;
  } lanes[] = {{routes.enter, "from the car entrance to the order stop"},
               {routes.order, "from the order stop to the pick-up stop"},
               {routes.exit, "from the pick-up stop to the car exit"}};
  for (const auto& lane : lanes) {
    if (lane.route == nullptr) {
      problem(fmt::format("a car cannot drive {}", lane.what));
      continue;
    }
    for (const InGameAstar::Node* node : *lane.route) {
      if (!onLane[index({node->x, node->y})]) {
        problem(fmt::format("a car driving {} leaves the lane at ({}, {})", lane.what, node->x,
                            node->y));
        break;
      }
    }
  }
}

// Cars the stage and every car upgrade bought bring.
int MaxCarsOf(const Varnholt::Tables& tables, const Varnholt::StageSetData& row) {
  int cars = row.customers().size() > 1 ? row.customers()[1] : 0;
  const auto add = [&cars, &row](const auto* upgrades) {
    if (upgrades == nullptr) {
      return;
    }
    for (const auto& upgrade : upgrades->DataList()) {
      if (upgrade.stage() == row.stage() && upgrade.ability_type() == kAddCar) {
        cars += upgrade.ability_value();
      }
    }
  };
  add(tables.GetTable<Varnholt::StageUpgrade>());
  add(tables.GetTable<Varnholt::EventStageUpgrade>());
  return cars;
}

// ---------------------------------------------------------------- customer groups check

// The group desks: as many as the stage can open, each with a vehicle of at least one seat and
// no more seats than the desk can serve, parked where its passengers can walk to the desk, and
// ways in and out that meet at the parking place.
template <class WalkTo, class Problem>
void CheckGroupDesks(const StageLayout& layout, const StageNeeds& needs, const WalkTo& walkTo,
                     const Problem& problem) {
  if (static_cast<int>(layout.groupDesks.size()) < needs.groups) {
    problem(fmt::format("{} group desks, but the stage and its upgrades open {} customer groups",
                        layout.groupDesks.size(), needs.groups));
  }
  for (std::size_t g = 0; g < layout.groupDesks.size(); ++g) {
    const StageLayout::GroupDesk& group = layout.groupDesks[g];
    const std::size_t served = std::min(group.desk.seats.size(), group.desk.orderSpots.size());
    if (group.vehicleSeats.empty() || group.vehicleSeats.size() > served) {
      problem(fmt::format("group {} has {} vehicle seats; its desk serves {}", g,
                          group.vehicleSeats.size(), served));
    }
    for (std::size_t s = 0; s < group.vehicleSeats.size(); ++s) {
      walkTo(group.vehicleSeats[s], fmt::format("vehicle seat {} of group {}", s, g));
    }
    if (group.enterPath.size() < 2 || group.exitPath.size() < 2) {
      problem(fmt::format("group {} needs at least two points on each of its ways", g));
    } else if (group.enterPath.back() != group.exitPath.front()) {
      problem(fmt::format("group {}: its way out does not start where its way in ends", g));
    }
  }
}

}  // namespace

std::vector<std::string> CheckStageLayout(const StageLayout& layout,
                                          const Varnholt::Tables& tables) {
  std::vector<std::string> problems;
  const auto problem = [&problems, &layout](std::string what) {
    problems.push_back(fmt::format("{}: {}", layout.fileName, what));
  };
  const auto inGrid = [&layout](GridCell c) {
    return c.x >= 0 && c.y >= 0 && c.x < layout.width && c.y < layout.height;
  };
  const auto index = [&layout](GridCell c) {
    return static_cast<std::size_t>(c.x * layout.height + c.y);
  };

  std::vector<bool> blocked(
      static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height), false);
  for (const GridCell c : layout.blocked) {
    if (!inGrid(c)) {
      problem(fmt::format("blocked cell ({}, {}) lies outside the {}x{} grid", c.x, c.y,
                          layout.width, layout.height));
      continue;
    }
    blocked[index(c)] = true;
  }
  if (!inGrid(layout.entrance) || blocked[index(layout.entrance)]) {
    problem(fmt::format("the entrance ({}, {}) is outside the grid or blocked", layout.entrance.x,
                        layout.entrance.y));
    return problems;
  }
  const std::vector<bool> reachable = ReachableFrom(layout, blocked, layout.entrance);
  // A place someone walks to: in the grid, walkable and reached from the entrance.
  const auto walkTo = [&](GridCell c, const std::string& what) {
    if (!inGrid(c)) {
      problem(fmt::format("{} at ({}, {}) lies outside the grid", what, c.x, c.y));
    } else if (blocked[index(c)]) {
      problem(fmt::format("{} at ({}, {}) is on a blocked cell", what, c.x, c.y));
    } else if (!reachable[index(c)]) {
      problem(fmt::format("{} at ({}, {}) cannot be reached from the entrance", what, c.x, c.y));
    }
  };
  walkTo(layout.exit, "the exit");
  for (std::size_t i = 0; i < layout.staffSpots.size(); ++i) {
    walkTo(layout.staffSpots[i], fmt::format("staff spot {}", i));
  }
  for (std::size_t i = 0; i < layout.cashierSpots.size(); ++i) {
    walkTo(layout.cashierSpots[i], fmt::format("cashier spot {}", i));
  }
  const auto checkDesks = [&](const std::vector<StageLayout::Desk>& desks, const char* kind) {
    for (std::size_t d = 0; d < desks.size(); ++d) {
      const StageLayout::Desk& desk = desks[d];
      // A saved guest count is checked on this many seats per desk.
      if (desk.seats.size() > static_cast<std::size_t>(Varnholt::kMaxDeskSeats)) {
        problem(fmt::format("{} {} has {} seats, more than a desk may have ({})", kind, d,
                            desk.seats.size(), Varnholt::kMaxDeskSeats));
      }
      if (desk.seats.size() < desk.orderSpots.size()) {
        problem(fmt::format("{} {} has {} order spots but only {} seats", kind, d,
                            desk.orderSpots.size(), desk.seats.size()));
      }
      if (desk.tipAnchors.size() != desk.seats.size()) {
        problem(fmt::format("{} {} has {} tip anchors for {} seats", kind, d,
                            desk.tipAnchors.size(), desk.seats.size()));
      }
      for (std::size_t s = 0; s < desk.seats.size(); ++s) {
        walkTo(desk.seats[s], fmt::format("seat {} of {} {}", s, kind, d));
      }
      for (std::size_t s = 0; s < desk.orderSpots.size(); ++s) {
        walkTo(desk.orderSpots[s], fmt::format("order spot {} of {} {}", s, kind, d));
      }
    }
  };
  checkDesks(layout.desks, "desk");
  checkDesks(layout.subDesks, "sub desk");
  std::vector<StageLayout::Desk> groupDesks;
  for (const StageLayout::GroupDesk& group : layout.groupDesks) {
    groupDesks.push_back(group.desk);
  }
  checkDesks(groupDesks, "group desk");
  for (std::size_t i = 0; i < layout.passSections.size(); ++i) {
    walkTo(layout.passSections[i].chefSpot, fmt::format("chef spot of pass section {}", i));
    walkTo(layout.passSections[i].cashierSpot, fmt::format("cashier spot of pass section {}", i));
  }
  for (const StageLayout::MachineLine& line : layout.machineLines) {
    for (std::size_t c = 0; c < line.copies.size(); ++c) {
      walkTo(line.copies[c].workSpot,
             fmt::format("work spot of copy {} of machine {}", c + 1, line.machineNum));
    }
  }

  if (layout.driveThrough) {
    CheckDriveThroughPlaces(layout, blocked, reachable, problems);
  }

  const StageNeeds needs = NeedsOf(tables, layout.stage);
  if (needs.row == nullptr) {
    problem(fmt::format("stage {} has no StageSet row", layout.stage));
    return problems;
  }
  if (layout.type != needs.row->type()) {
    problem(
        fmt::format("type {} differs from the StageSet type {}", layout.type, needs.row->type()));
  }
  if (layout.machineLines.size() != needs.machineNums.size()) {
    problem(fmt::format("{} machine lines, but StageMachine has {} machines for stage {}",
                        layout.machineLines.size(), needs.machineNums.size(), layout.stage));
  }
  for (std::size_t i = 0; i < layout.machineLines.size(); ++i) {
    const StageLayout::MachineLine& line = layout.machineLines[i];
    // Line n sits at position n - 1: the floor finds a machine's line by its number.
    if (line.machineNum != static_cast<int>(i) + 1) {
      problem(fmt::format("machine line {} has machine_num {}, expected {}", i, line.machineNum,
                          i + 1));
    }
    if (static_cast<int>(line.copies.size()) < needs.row->machine_slot_max()) {
      problem(fmt::format("machine {} has {} copies, but the stage allows {}", line.machineNum,
                          line.copies.size(), needs.row->machine_slot_max()));
    }
  }
  int mainSpots = 0;
  for (const StageLayout::Desk& desk : layout.desks) {
    mainSpots += static_cast<int>(desk.orderSpots.size());
  }
  if (mainSpots < needs.guests) {
    problem(
        fmt::format("the desks have {} order spots, but the stage and its upgrades bring {} "
                    "guests",
                    mainSpots, needs.guests));
  }
  if (static_cast<int>(layout.subDesks.size()) < needs.subDesks) {
    problem(fmt::format("{} sub desks, but the stage upgrades open {}", layout.subDesks.size(),
                        needs.subDesks));
  }
  CheckGroupDesks(layout, needs, walkTo, problem);
  if (layout.desks.empty()) {
    problem("no desk");
  }
  if (layout.staffSpots.empty()) {
    problem("no staff spot");
  }
  if (needs.row->type() != kDinerType) {
    if (layout.passSections.empty()) {
      problem("a stage with chefs needs a pass section");
    }
    if (layout.cashierSpots.empty()) {
      problem("a stage with chefs needs a cashier spot");
    }
  }
  return problems;
}

std::vector<std::string> CheckCarLanes(const StageLayout& layout, const Varnholt::Tables& tables) {
  std::vector<std::string> problems;
  const auto problem = [&problems, &layout](std::string what) {
    problems.push_back(fmt::format("{}: {}", layout.fileName, what));
  };
  const auto* stages = tables.GetTable<Varnholt::StageSet>();
  const Varnholt::StageSetData* row = stages == nullptr ? nullptr : stages->GetData(layout.stage);
  if (row == nullptr) {
    return problems;
  }
  const int cars = MaxCarsOf(tables, *row);
  if (row->type() != kDriveThruType) {
    if (layout.driveThrough) {
      problem(
          fmt::format("a drive-through on a stage of type {}, where no car comes", row->type()));
    }
    if (cars > 0) {
      problem(fmt::format("{} cars on a stage of type {}, which has no drive-through", cars,
                          row->type()));
    }
    return problems;
  }
  if (!layout.driveThrough) {
    if (cars > 0) {
      problem(fmt::format("the stage and its upgrades bring {} cars but it has no drive-through",
                          cars));
    }
    return problems;
  }
  InGameAstar astar;
  BuildGrid(layout, astar);
  const CarRoutes routes = RoutesOf(layout, astar);
  if (routes.enter == nullptr || routes.order == nullptr || routes.exit == nullptr) {
    return problems;  // the layout check names the missing lane
  }
  const float enter = InGameAstar::CreatePath(*routes.enter).TotalDuration();
  const float order = InGameAstar::CreatePath(*routes.order).TotalDuration();
  const int places = InGameRestaurantFront::CarPlaces(enter, order);
  if (places < cars) {
    problem(
        fmt::format("the lanes hold {} cars (entry lane {}, order lane {} path time), but the "
                    "stage and its upgrades bring {}",
                    places, enter, order, cars));
  }
  return problems;
}

std::vector<std::string> CheckStageLayoutFolder(const std::filesystem::path& folder,
                                                const Varnholt::Tables& tables) {
  std::vector<std::string> problems;
  const auto* stages = tables.GetTable<Varnholt::StageSet>();
  if (stages == nullptr) {
    problems.push_back("the tables have no StageSet");
    return problems;
  }
  for (const auto& row : stages->DataList()) {
    const std::string name = StageLayoutFileName(row.stage());
    // The game's own read: a FIFO or device in place of a layout is reported, never waited on.
    const engine::FileRead read = engine::ReadRegularFile(folder / name, kMaxStageLayoutBytes);
    if (read.problem == engine::FileProblem::Missing) {
      problems.push_back(fmt::format("{}: missing for stage {}", name, row.stage()));
      continue;
    }
    if (!read.Ok()) {
      problems.push_back(fmt::format("{}: {}", name, read.message));
      continue;
    }
    StageLayoutResult parsed = ParseStageLayout(
        std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()),
        name);
    if (!parsed.layout) {
      problems.push_back(parsed.error);
      continue;
    }
    if (parsed.layout->stage != row.stage()) {
      problems.push_back(
          fmt::format("{}: holds stage {}, not {}", name, parsed.layout->stage, row.stage()));
    }
    for (std::string& found : CheckStageLayout(*parsed.layout, tables)) {
      problems.push_back(std::move(found));
    }
    for (std::string& found : CheckCarLanes(*parsed.layout, tables)) {
      problems.push_back(std::move(found));
    }
  }
  return problems;
}
