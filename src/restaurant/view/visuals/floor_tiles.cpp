/*
 * Draws a two-colour tiled floor as flat rectangles in pixel space. ReadLook takes the three
 * colours from the art folder's palette, Set stores them with the grid and the area around it, and
 * Emit turns that state into rectangles on each call. WorldBounds reports the area covered by the
 * grid and its surround together. Everything Emit adds carries the same depth, so the layering
 * rests on the order of the calls: even colour first, odd squares over it, seams last.
 */
#include "restaurant/view/visuals/floor_tiles.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/log/log.h"

namespace {

// The shipped palette's tile colours, for a palette that lacks them.
constexpr FloorTiles::Look kShippedLook{engine::Color::FromBytes(0xEF, 0xE3, 0xCC),
                                        engine::Color::FromBytes(0xE2, 0xD2, 0xB4),
                                        engine::Color::FromBytes(0xD9, 0xB9, 0x8A)};
// The seam is this share of a cell wide, at least a pixel.
constexpr float kSeamShare = 0.75f / 16.0f;

}  // namespace

// The look starts as the shipped one and each colour is overwritten only when it parses, so a bad
// entry costs that colour alone. The parse runs with exceptions off: an absent or malformed file
// yields a value that is not an object, every lookup then misses, and the shipped look comes back
// with one warning.
FloorTiles::Look FloorTiles::ReadLook(const std::filesystem::path& artFolder, int region) {
  const std::filesystem::path file = artFolder / "palette.json";
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  const nlohmann::json palette = nlohmann::json::parse(text.str(), nullptr, false);
  Look look = kShippedLook;
  bool missing = false;
  const std::string own = "_Region" + std::to_string(region);
  const auto read = [&](const char* key, engine::Color& colour) {
    auto found = palette.is_object() ? palette.find(key + own) : palette.end();
    // The plain key is tried only when the region's own key is absent. A region key that is there
    // but holds no readable colour goes straight to the shipped one.
    if (found == palette.end() && palette.is_object()) {
      found = palette.find(key);
    }
    const std::optional<engine::Color> parsed =
        found != palette.end() && found->is_string()
            ? engine::Color::FromHex(found->get<std::string>())
            : std::nullopt;
    if (parsed) {
      colour = *parsed;
    } else {
      missing = true;
    }
  };
  read("tileA", look.even);
  read("tileB", look.odd);
  read("panelEdge", look.seam);
  if (missing) {
    engine::Log().warn(
        "{} lacks a floor tile colour (tileA, tileB, panelEdge); the shipped one "
        "is used",
        file.string());
  }
  return look;
}

void FloorTiles::Set(const engine::Rect& world, int columns, int rows, Look look,
                     const engine::Rect& surround) {
  world_ = world;
  surround_ = surround;
  // Negative counts become 0, so the checks for an empty grid need to test only for zero.
  columns_ = std::max(0, columns);
  rows_ = std::max(0, rows);
  look_ = look;
}

std::optional<engine::Rect> FloorTiles::WorldBounds() const {
  if (columns_ == 0 || rows_ == 0 || world_.IsEmpty()) {
    return std::nullopt;
  }
  if (surround_.IsEmpty()) {
    return world_;
  }
  // The smallest rectangle holding both areas, so a surround that covers only part of the grid
  // cannot shrink the bounds.
  const float x = std::min(world_.x, surround_.x);
  const float y = std::min(world_.y, surround_.y);
  return engine::Rect{x, y, std::max(world_.XMax(), surround_.XMax()) - x,
                      std::max(world_.YMax(), surround_.YMax()) - y};
}

void FloorTiles::Emit(engine::DrawList& list, const engine::ScreenMapping& mapping,
                      engine::DrawDepth depth) const {
  if (columns_ == 0 || rows_ == 0) {
    return;
  }
  // Pixel edges rounded once per line, so neighbouring tiles meet without gaps or overlaps.
  const engine::Vec2 topLeft = mapping.ToPixels({world_.x, world_.YMax()});
  // World y grows upwards and pixel y downwards, so the top left pixel comes from YMax and the
  // bottom right one from the lower world edge.
  const engine::Vec2 bottomRight = mapping.ToPixels({world_.XMax(), world_.y});
  const float cellWidth = (bottomRight.x - topLeft.x) / static_cast<float>(columns_);
  const float cellHeight = (bottomRight.y - topLeft.y) / static_cast<float>(rows_);
  // Each edge is rounded from the exact position, not summed from rounded widths, so errors do not
  // build up. With cells 10.4 pixels wide from 0, the edges fall at 0, 10, 21 and 31.
  const auto column = [&](int c) { return std::round(topLeft.x + cellWidth * c); };
  const auto row = [&](int r) { return std::round(topLeft.y + cellHeight * r); };
  const engine::Rect whole{column(0), row(0), column(columns_) - column(0), row(rows_) - row(0)};
  list.AddRect(depth, whole, look_.even);
  if (!surround_.IsEmpty()) {
    // The room around the grid: above and below it across the whole width, then beside it.
    const engine::Vec2 outerLow = mapping.ToPixels({surround_.x, surround_.YMax()});
    const engine::Vec2 outerHigh = mapping.ToPixels({surround_.XMax(), surround_.y});
    // Clamped to the grid's own edges, so a surround smaller than the grid on some side gives a
    // strip of zero size there, which fill skips.
    const float left = std::min(std::round(outerLow.x), whole.x);
    const float right = std::max(std::round(outerHigh.x), whole.XMax());
    const float top = std::min(std::round(outerLow.y), whole.y);
    const float bottom = std::max(std::round(outerHigh.y), whole.YMax());
    const auto fill = [&](float x, float y, float width, float height) {
      if (width > 0.0f && height > 0.0f) {
        list.AddRect(depth, {x, y, width, height}, look_.even);
      }
    };
    fill(left, top, right - left, whole.y - top);
    fill(left, whole.YMax(), right - left, bottom - whole.YMax());
    fill(left, whole.y, whole.x - left, whole.height);
    fill(whole.XMax(), whole.y, right - whole.XMax(), whole.height);
  }
  // The odd squares, kTileCells cells a side, counted from the grid's lower-left corner.
  const int side = FloorTiles::kTileCells;
  // Each pass covers one band of squares, clipped at the grid's edge. With 5 rows and a side of 2,
  // low = 0 covers picture rows 3 to 5 and starts at column 2, low = 2 covers rows 1 to 3 from
  // column 0, and low = 4 covers only row 0 to 1, again from column 2.
  for (int low = 0; low < rows_; low += side) {
    const int high = std::min(rows_, low + side);
    // Grid rows count from the bottom, the picture's from the top.
    const int top = rows_ - high;
    const int bottom = rows_ - low;
    for (int c = ((low / side) % 2 == 0) ? side : 0; c < columns_; c += 2 * side) {
      const int right = std::min(columns_, c + side);
      list.AddRect(depth, {column(c), row(top), column(right) - column(c), row(bottom) - row(top)},
                   look_.odd);
    }
  }
  // A 64 pixel cell gives 64 * 0.046875 = 3 pixels, and the strip starts 1 pixel before the cell
  // edge; a 16 pixel cell gives 0.75, rounded to 1, and starts on the edge itself. Both loops run
  // from 1 to below the count, so the grid's outer border gets no seam.
  const float seam = std::max(1.0f, std::round(cellWidth * kSeamShare));
  for (int c = 1; c < columns_; ++c) {
    list.AddRect(depth, {column(c) - std::floor(seam / 2.0f), whole.y, seam, whole.height},
                 look_.seam);
  }
  for (int r = 1; r < rows_; ++r) {
    list.AddRect(depth, {whole.x, row(r) - std::floor(seam / 2.0f), whole.width, seam}, look_.seam);
  }
}
