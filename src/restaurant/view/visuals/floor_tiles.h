#pragma once

#include <filesystem>
#include <optional>

#include "engine/geometry/rect.h"
#include "engine/render/color.h"
#include "engine/scene/world_drawable.h"

// The floor's tiles: squares of kTileCells × kTileCells cells alternating between the
// palette's two tile colours, a thin seam between every two cells. Drawn as flat fills, which
// the software renderer lays down many times faster than a picture as large as the floor; the
// squares span two cells so there are four times fewer of them.
class FloorTiles : public engine::WorldDrawable {
 public:
  static constexpr int kTileCells = 2;

  struct Look {
    engine::Color even;  // the squares whose column and row (in squares) add up to an even number
    engine::Color odd;
    engine::Color seam;
  };
  // The palette's "tileA", "tileB" and "panelEdge" from the art folder, or a region's own
  // ("tileA_Region2") where the palette has them; a colour the palette lacks keeps the shipped
  // one (logged once per palette).
  static Look ReadLook(const std::filesystem::path& artFolder, int region = 0);

  // The grid's world rectangle (lower-left corner first) and its cells; the room around the grid
  // up to `surround` (when larger) is floor of the even squares' colour, so the floor can fill a
  // view larger than its grid for the cost of four fills.
  void Set(const engine::Rect& world, int columns, int rows, Look look,
           const engine::Rect& surround = {});
  const Look& GetLook() const { return look_; }

  std::optional<engine::Rect> WorldBounds() const override;
  void Emit(engine::DrawList& list, const engine::ScreenMapping& mapping,
            engine::DrawDepth depth) const override;

 private:
  engine::Rect world_;
  engine::Rect surround_;
  int columns_ = 0;
  int rows_ = 0;
  Look look_{};
};
