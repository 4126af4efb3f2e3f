/*
 * Turns the text of a stage file into a StageLayout, or into one error message naming the file and
 * the field. ParseStageLayout walks the JSON from top to bottom and reads every value through one
 * shared Reader. A bad field does not stop the walk: the Reader remembers the first problem and
 * hands back a harmless default, and a single check at the end decides whether the layout is
 * returned. WorldOf later converts the stored grid cells into world positions.
 */
#include "restaurant/floor/stage_layout.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

namespace {

using Json = nlohmann::json;
using engine::GridCell;

// Larger floors than this are a broken file, not a stage.
// Past these a file is broken, not a stage: our floors are a few dozen cells a side, a cell
// about one world unit (a cat's stride).
constexpr int kMaxCells = 256;
constexpr float kMinCellSize = 0.05f;
constexpr float kMaxCellSize = 20.0f;

// Reads fields and keeps the first problem, named by its path in the file.
class Reader {
 public:
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

  // Only the first problem is kept, since later ones may merely follow from it. An empty error_
  // means success, so the message must never be empty; the path and colon see to that.
  void Fail(const std::string& path, std::string_view what) {
    if (error_.empty()) {
      error_ = fmt::format("{}: {}", path, what);
    }
  }

  // The pointer refers into the parsed document and is valid only as long as that lives. Null
  // means the problem is already recorded, so callers just skip the value. A parent that is not an
  // object is reported as a missing field too.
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
    // The JSON type decides, not the value: 5 is accepted, while 5.0 is a floating-point number
    // and is refused.
    if (!value->is_number_integer()) {
      Fail(Join(path, key), "not a whole number");
      return 0;
    }
    // Read into a wider type first, so that 3000000000 is reported as out of range instead of
    // being cut down to some other int.
    const auto wide = value->get<long long>();
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
      Fail(Join(path, key), "out of range");
      return 0;
    }
    return static_cast<int>(wide);
  }

  // The one reader whose field may be left out: a missing key gives the fallback without an error.
  // A key that is present but unusable still fails the file. Whole numbers are accepted as well.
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
    // This is a coarse limit, not a test against the stage's own grid. Negative cells are allowed
    // because vehicle ways may begin or end outside the floor: [-3, 5] passes and [257, 0] fails.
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

  // The key is required, but its list may be empty.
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
      // A bad entry still adds a default cell, so the indices stay in step with the file; the
      // recorded error rejects the layout anyway. The path names the exact entry, such as
      // desks[0].seats[2].
      cells.push_back(Cell((*value)[i], fmt::format("{}[{}]", Join(path, key), i)));
    }
    return cells;
  }

  // For lists whose items are objects: the caller gets the raw array and reads the items itself.
  // Null covers both a missing key and a value of another type.
  const Json* List(const Json& object, const std::string& path, const char* key) {
    const Json* value = Field(object, path, key);
    if (value != nullptr && !value->is_array()) {
      Fail(Join(path, key), "not a list");
      return nullptr;
    }
    return value;
  }

  // Top-level fields have an empty path and must not start with a dot: "grid" and "width" give
  // grid.width, an empty path and "stage" give stage.
  static std::string Join(const std::string& path, const char* key) {
    return path.empty() ? std::string(key) : path + "." + key;
  }

 private:
  std::string error_;
};

// Serves both the main and the sub desks. The two keys are required, so a stage without such desks
// writes an empty list.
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
  // Only a missing key means there is no drive-through. Once the key is there, even with a null
  // value, every field below is required.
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
  // A missing key gives an empty result without an error, while a key that holds anything but a
  // list fails the file.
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
    // The desk is an object of its own inside the group, so its fields are reported one level
    // deeper, as in group_desks[0].desk.cell.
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

// Shifts by half the floor to centre it on the origin and by half a cell to reach the cell's
// middle. On a 10 by 8 grid with cell size 1, cell (0, 0) lies at (-4.5, -3.5) and cell (9, 7) at
// (4.5, 3.5). Cells beyond the grid work too: x = -1 gives -5.5.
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
  // The last argument turns exceptions off, so malformed text comes back as a discarded value and
  // is tested on the next line.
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
    // Tested only while nothing has failed, because an unreadable width arrives here as 0 and is
    // already reported. Sizes 1 and 256 pass, 0 and 257 do not.
    if (read.Ok() && (layout.width <= 0 || layout.height <= 0 || layout.width > kMaxCells ||
                      layout.height > kMaxCells)) {
      read.Fail("grid", fmt::format("width and height must be between 1 and {}", kMaxCells));
    }
    // Both limits are themselves valid. A file without cell_size arrives here with 1.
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
  // A null list has already recorded its error, so skipping the loop loses nothing.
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
          // Nested paths grow from the outer one, giving for example
          // machine_lines[1].copies[0].work_spot.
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
  // The camera object is required, but each bound in it is optional and keeps the struct's
  // default: -5 to 5 across and -10 to 10 up and down.
  if (const Json* camera = read.Field(root, "", "camera")) {
    layout.cameraMinX = read.Float(*camera, "camera", "min_x", layout.cameraMinX);
    layout.cameraMaxX = read.Float(*camera, "camera", "max_x", layout.cameraMaxX);
    layout.cameraMinY = read.Float(*camera, "camera", "min_y", layout.cameraMinY);
    layout.cameraMaxY = read.Float(*camera, "camera", "max_y", layout.cameraMaxY);
  }
  // The gate for everything read above. Until here the layout may hold defaults in place of bad
  // values, so it must not be handed out earlier.
  if (!read.Ok()) {
    result.error = fmt::format("{}: {}", fileName, read.Error());
    return result;
  }
  result.layout = std::move(layout);
  return result;
}
