#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"
#include "engine/world/grid_layout.h"

namespace Varnholt {
class Tables;
}

// One stage's floor as the content generator writes it (assets/stages/Stage_<stage>.json).
// Every place is a grid cell; the floor is centred on the world origin.
struct StageLayout {
  struct Desk {
    engine::GridCell cell;
    std::vector<engine::GridCell> seats;       // where guest i stands while it orders and eats
    std::vector<engine::GridCell> orderSpots;  // where the cashier stands for seat i
    std::vector<engine::GridCell> tipAnchors;  // one per seat; the seated guest faces it
  };
  struct PassSection {
    engine::GridCell cell;
    engine::GridCell chefSpot;
    engine::GridCell cashierSpot;
  };
  struct MachineCopy {
    engine::GridCell cell;
    engine::GridCell workSpot;
  };
  struct MachineLine {
    int machineNum = 0;
    std::vector<MachineCopy> copies;
    engine::GridCell upgradeAnchor;
  };
  // The desk of one customer group and its vehicle's ways. The vehicle's seats are given where
  // they are while it is parked at the end of its way in; its ways may run beyond the grid.
  struct GroupDesk {
    Desk desk;
    std::vector<engine::GridCell> vehicleSeats;
    std::vector<engine::GridCell> enterPath;
    std::vector<engine::GridCell> exitPath;
  };
  // The drive-through: a lane outside the wall on which cars queue to the order window, drive
  // on to the pick-up window and leave; cashiers serve them from inside.
  struct DriveThrough {
    engine::GridCell cell;              // the window in the wall; the cashier faces it
    engine::GridCell valueEffect;       // where the served price and the tip jar show
    engine::GridCell orderStop;         // where a car orders: end of the entry lane
    engine::GridCell receiveStop;       // where a car picks up: end of the order lane
    engine::GridCell staffSpot;         // where the cashier takes a car's order
    engine::GridCell receiveStaffSpot;  // where the cashier hands the food over
    engine::GridCell carEntrance;
    engine::GridCell carExit;
    std::vector<engine::GridCell> lane;  // every cell a car may drive on
  };

  std::string fileName;
  int stage = 0;
  int type = 0;
  int width = 0;
  int height = 0;
  float cellSize = 1.0f;
  std::vector<engine::GridCell> blocked;
  engine::GridCell entrance;
  engine::GridCell exit;
  engine::GridCell eventStaffSpot;
  std::vector<engine::GridCell> staffSpots;    // chefs, and cashiers on a Diner stage
  std::vector<engine::GridCell> cashierSpots;  // cashiers on the other stages
  std::vector<Desk> desks;
  std::vector<Desk> subDesks;
  std::vector<PassSection> passSections;
  std::vector<MachineLine> machineLines;
  std::vector<GroupDesk> groupDesks;         // group g serves groupDesks[g]
  std::optional<DriveThrough> driveThrough;  // none on stages without a drive-through
  float cameraMinX = -5.0f;
  float cameraMaxX = 5.0f;
  float cameraMinY = -10.0f;
  float cameraMaxY = 10.0f;

  engine::Vec2 GridWorldSize() const {
    return {static_cast<float>(width) * cellSize, static_cast<float>(height) * cellSize};
  }
  // The centre of a cell in the world.
  engine::Vec3 WorldOf(engine::GridCell cell) const;
};

// "Stage_01.json", "Stage_10001.json": the stage's number with at least two digits.
std::string StageLayoutFileName(int stage);
// Where the files live below the asset root.
inline constexpr std::string_view kStageLayoutFolder = "stages";

struct StageLayoutResult {
  std::optional<StageLayout> layout;
  std::string error;  // names the file and the field when the layout is missing
};
StageLayoutResult ParseStageLayout(std::string_view text, std::string fileName);
