/*
 * Checks a parsed stage layout against its own grid and against the master data, gathering
 * readable problem strings rather than stopping at the first fault. CheckStageLayout marks the
 * blocked cells, floods the grid from the entrance, and then tests places against both results, so
 * that order must hold. The drive-through places follow, and last come the counts the StageSet,
 * StageMachine and upgrade tables ask for. CheckCarLanes is a separate entry point that times the
 * car routes and compares the room on them with the cars the tables can bring. Both entry points
 * build the same route grid and prefix problems with the layout's file name.
 */
#include "restaurant/floor/stage_layout_checks.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <utility>

#include "engine/world/tile_map.h"
#include "masterdata/derived/stage_limits.h"
#include "masterdata/event_tables.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "restaurant/floor/in_game_astar.h"
#include "restaurant/floor/in_game_restaurant_front.h"
#include "restaurant/floor/stage_layout.h"

namespace {

using engine::GridCell;

// Upgrade effects that change what a floor must hold.
constexpr int kAddGuest = 301;
constexpr int kOpenDesk = 302;
constexpr int kOpenGroup = 304;
constexpr int kDinerType = 1;

}  // namespace

namespace {

// Walkable cells reached from the entrance with the finder's own steps (eight neighbours, no
// corner test).
std::vector<bool> ReachableFrom(const StageLayout& layout, const std::vector<bool>& blocked,
                                GridCell start) {
  // Cells are stored column after column: with height 10, cell (2, 3) is at 2 * 10 + 3 = 23. The
  // other index lambdas here use the same formula and must change together, since the blocked and
  // reachable vectors are passed between functions.
  const auto index = [&layout](GridCell c) {
    return static_cast<std::size_t>(c.x * layout.height + c.y);
  };
  std::vector<bool> seen(blocked.size(), false);
  std::deque<GridCell> open;
  // The start is marked without a test, so the caller must pass a cell that is in the grid and not
  // blocked. Cells are marked when queued, not when taken out, so none enters the queue twice.
  seen[index(start)] = true;
  open.push_back(start);
  while (!open.empty()) {
    const GridCell cur = open.front();
    open.pop_front();
    // The 0, 0 step yields the current cell, which is already seen and falls out below. A diagonal
    // step is taken even when both cells beside it are blocked.
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        const GridCell next{cur.x + dx, cur.y + dy};
        // The bounds test must come before index: with height 10, the outside cell (2, 10) would
        // give 30, which is the slot of cell (3, 0).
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

// What the tables ask of one stage. Row stays null when the stage is not in StageSet, and the
// caller must test it before reading through it; the counts then hold just what the upgrade tables
// add.
struct StageNeeds {
  const Varnholt::StageSetData* row = nullptr;
  std::vector<int> machineNums;
  int guests = 0;    // walk-ins the main desks must seat, with every guest upgrade bought
  int subDesks = 0;  // extra desks the upgrades open
  int groups = 0;    // customer groups the stage starts with and its upgrades open
};

// A template because stage and event upgrades are separate table types whose rows offer the same
// accessors. A table that is not loaded adds nothing and is not reported.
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
    // Guest rows add their value, while desk and group rows count one each whatever their value.
    // Two guest rows of 2 and 3 plus one desk row add 5 guests and 1 sub desk.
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
  // The customers list is read by position: 0 holds the walk-ins, 1 the cars (see MaxCarsOf) and 2
  // the groups. A shorter list leaves the count at 0, so each position is guarded by the size.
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
  // Both tables add to the same totals, so the result is the largest demand, with the upgrades of
  // both kinds bought.
  AddUpgradeNeeds<Varnholt::StageUpgrade>(tables, stage, needs);
  AddUpgradeNeeds<Varnholt::EventStageUpgrade>(tables, stage, needs);
  return needs;
}

// ---------------------------------------------------------------- drive-through check

constexpr int kAddCar = 303;
// The one stage type on which CheckCarLanes accepts a drive-through or cars.
constexpr int kDriveThruType = 3;
// A cashier serves a car from no farther than this many cells from its stop.
constexpr int kServeReach = 2;

// The stage's grid as the floor builds it, for the cars' routes.
void BuildGrid(const StageLayout& layout, InGameAstar& astar) {
  // The origin is moved back by half the world size so that the grid is centred on (0, 0), the
  // centre given to Build below. A world size of 20 by 10 puts the origin at (-10, -5). If the two
  // disagreed, the obstacles would be shifted against the route grid.
  engine::TileMap obstacles{
      engine::GridLayout({layout.cellSize, layout.cellSize}, -layout.GridWorldSize() * 0.5f)};
  for (const GridCell cell : layout.blocked) {
    obstacles.SetTile(cell);
  }
  astar.Build({0.0f, 0.0f}, layout.GridWorldSize(), {layout.cellSize, layout.cellSize}, obstacles);
}

// The three lanes a car drives, as the floor finds them; null where a car cannot drive.
struct CarRoutes {
  // These pointers own nothing. Keep the InGameAstar that returned them alive while they are read,
  // as both callers do by holding it in the same scope.
  const InGameAstar::Route* enter = nullptr;
  const InGameAstar::Route* order = nullptr;
  const InGameAstar::Route* exit = nullptr;
};

// Needs a layout with a drive-through, which is dereferenced untested, and a finder already filled
// by BuildGrid. Each leg starts at the stop where the one before ends.
CarRoutes RoutesOf(const StageLayout& layout, InGameAstar& astar) {
  const StageLayout::DriveThrough& front = *layout.driveThrough;
  CarRoutes routes;
  routes.enter = astar.FindPath(layout.WorldOf(front.carEntrance), layout.WorldOf(front.orderStop));
  routes.order = astar.FindPath(layout.WorldOf(front.orderStop), layout.WorldOf(front.receiveStop));
  routes.exit = astar.FindPath(layout.WorldOf(front.receiveStop), layout.WorldOf(front.carExit));
  return routes;
}

// The larger of the two axis distances, so a diagonal step counts as one. From (2, 5) to (4, 4) it
// is 2, just within kServeReach; from (2, 5) to (5, 5) it is 3, too far.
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
  // Cleared by any required place that is off the grid or wrongly blocked. The later steps use
  // these cells as vector indexes and route ends, so they run only while this is still true.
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
  // The window and the value anchor may stand on blocked cells, so they are tested against the
  // grid bounds alone. The stops, car ends and cashier spots must be free as well.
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
    // A lane cell off the grid is skipped because it has no slot in the vectors, but it does not
    // clear placed, so the routes are still checked against the rest of the lane.
    if (!inGrid(c)) {
      problem(fmt::format("lane cell {} at ({}, {}) lies outside the grid", i, c.x, c.y));
      continue;
    }
    if (blocked[index(c)]) {
      // Not a place anyone needs: the routes below tell whether the cars still get through.
      problem(fmt::format("lane cell {} at ({}, {}) is on a blocked cell", i, c.x, c.y));
    }
    {
      // A blocked lane cell still counts as lane. The flood fill never enters blocked cells, so
      // one lane cell is reported as blocked or as walkable from the entrance, not both.
      onLane[index(c)] = true;
      if (reachable[index(c)]) {
        problem(fmt::format("lane cell {} at ({}, {}) can be walked to from the entrance", i, c.x,
                            c.y));
      }
    }
  }
  // Going on with a place off the grid would read outside reachable, so the problems found so far
  // are left to stand alone.
  if (!placed) {
    return;
  }
  for (const auto& [spot, what] : {std::pair{front.staffSpot, "the order cashier spot"},
                                   std::pair{front.receiveStaffSpot, "the pick-up cashier spot"}}) {
    // The walled-off lane and the reachable cashier spots pull against each other: the spots must
    // lie on the floor side of the wall, yet within kServeReach of their stops.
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
  // Pairs each route with the words for it, so that one loop can report on all three.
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
      // The finder knows just the blocked cells, not the lane, so a gap in the wall can give it a
      // shorter way over the floor. The first cell off the lane is reported and the rest of that
      // route is skipped, which keeps it to one problem per route.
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
  // A list with no second entry means no cars from the stage itself; upgrades may still add some.
  int cars = row.customers().size() > 1 ? row.customers()[1] : 0;
  // A generic lambda because the two upgrade tables have different types. Values are summed: a
  // stage with 2 cars and upgrade rows of 1 and 2 comes to 5.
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
  // More desks than groups is accepted; only a shortage is a problem.
  if (static_cast<int>(layout.groupDesks.size()) < needs.groups) {
    problem(fmt::format("{} group desks, but the stage and its upgrades open {} customer groups",
                        layout.groupDesks.size(), needs.groups));
  }
  for (std::size_t g = 0; g < layout.groupDesks.size(); ++g) {
    const StageLayout::GroupDesk& group = layout.groupDesks[g];
    // A guest needs both a seat and an order spot, so the smaller count decides. A desk with 4
    // seats and 3 order spots serves 3, and a vehicle with 4 seats is reported.
    const std::size_t served = std::min(group.desk.seats.size(), group.desk.orderSpots.size());
    if (group.vehicleSeats.empty() || group.vehicleSeats.size() > served) {
      problem(fmt::format("group {} has {} vehicle seats; its desk serves {}", g,
                          group.vehicleSeats.size(), served));
    }
    for (std::size_t s = 0; s < group.vehicleSeats.size(); ++s) {
      walkTo(group.vehicleSeats[s], fmt::format("vehicle seat {} of group {}", s, g));
    }
    // The size test comes first because back() and front() on an empty path are undefined. The
    // ends must be the very same cell, or the vehicle would jump when it leaves.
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
    // A cell off the grid is reported and left out, since its index could mark another cell or
    // fall outside the vector.
    if (!inGrid(c)) {
      problem(fmt::format("blocked cell ({}, {}) lies outside the {}x{} grid", c.x, c.y,
                          layout.width, layout.height));
      continue;
    }
    blocked[index(c)] = true;
  }
  // The grid test must stay first so that index is not used on an outside cell. Without a valid
  // entrance nothing can be reached, and going on would report each place as unreachable, so the
  // check ends here.
  if (!inGrid(layout.entrance) || blocked[index(layout.entrance)]) {
    problem(fmt::format("the entrance ({}, {}) is outside the grid or blocked", layout.entrance.x,
                        layout.entrance.y));
    return problems;
  }
  const std::vector<bool> reachable = ReachableFrom(layout, blocked, layout.entrance);
  // A place someone walks to: in the grid, walkable and reached from the entrance.
  const auto walkTo = [&](GridCell c, const std::string& what) {
    // Only the first failing test is reported for a place, and the grid test guards the two
    // lookups after it.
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
  // Shared by the three sorts of desk; kind goes into the messages alone.
  const auto checkDesks = [&](const std::vector<StageLayout::Desk>& desks, const char* kind) {
    for (std::size_t d = 0; d < desks.size(); ++d) {
      const StageLayout::Desk& desk = desks[d];
      // A saved guest count is checked on this many seats per desk.
      if (desk.seats.size() > static_cast<std::size_t>(Varnholt::kMaxDeskSeats)) {
        problem(fmt::format("{} {} has {} seats, more than a desk may have ({})", kind, d,
                            desk.seats.size(), Varnholt::kMaxDeskSeats));
      }
      // Spare seats are accepted, but 5 order spots with 4 seats are reported.
      if (desk.seats.size() < desk.orderSpots.size()) {
        problem(fmt::format("{} {} has {} order spots but only {} seats", kind, d,
                            desk.orderSpots.size(), desk.seats.size()));
      }
      // Anchors must match the seats exactly, so a surplus is a problem too.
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
  // The desk inside each group is copied to a plain list so that checkDesks can take it. Order is
  // kept, so the desk number in a message is also the group's index.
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
    // Copies are numbered from 1 in the message, though the loop counts from 0.
    for (std::size_t c = 0; c < line.copies.size(); ++c) {
      walkTo(line.copies[c].workSpot,
             fmt::format("work spot of copy {} of machine {}", c + 1, line.machineNum));
    }
  }

  // Comes before the table lookup, so problems with the window and lanes are named even when the
  // stage has no StageSet row.
  if (layout.driveThrough) {
    CheckDriveThroughPlaces(layout, blocked, reachable, problems);
  }

  const StageNeeds needs = NeedsOf(tables, layout.stage);
  // The comparisons below read through row, so a stage without one ends here with the grid
  // problems already gathered.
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
    // Spare copies are accepted. Too few would leave a slot the stage allows without a place on
    // the floor.
    if (static_cast<int>(line.copies.size()) < needs.row->machine_slot_max()) {
      problem(fmt::format("machine {} has {} copies, but the stage allows {}", line.machineNum,
                          line.copies.size(), needs.row->machine_slot_max()));
    }
  }
  // Counts order spots, not seats, and the main desks alone: sub desks and group desks do not
  // help. Three desks with 4 spots each give 12, enough for 8 starting guests and upgrades worth
  // 4.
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
  // Needed beside the count above, which passes with no desk at all when the tables ask for 0
  // guests.
  if (layout.desks.empty()) {
    problem("no desk");
  }
  if (layout.staffSpots.empty()) {
    problem("no staff spot");
  }
  // Applies to any type but kDinerType, so a drive-through stage needs both as well.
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
  // Silent here because CheckStageLayout already reports a stage without a row.
  if (row == nullptr) {
    return problems;
  }
  const int cars = MaxCarsOf(tables, *row);
  // On another stage type the drive-through and the cars are each a problem of their own, so both
  // may be reported.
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
    // A drive-through stage that brings no cars may do without the window.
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
  // Only the entry and order lanes are measured, since CarPlaces takes no exit time. Longer path
  // times on these two lanes are what give cars room to queue.
  const float enter = InGameAstar::CreatePath(*routes.enter).TotalDuration();
  const float order = InGameAstar::CreatePath(*routes.order).TotalDuration();
  const int places = InGameRestaurantFront::CarPlaces(enter, order);
  // Exactly as many places as cars is enough: 4 places pass with 4 cars and fail with 5.
  if (places < cars) {
    problem(
        fmt::format("the lanes hold {} cars (entry lane {}, order lane {} path time), but the "
                    "stage and its upgrades bring {}",
                    places, enter, order, cars));
  }
  return problems;
}
