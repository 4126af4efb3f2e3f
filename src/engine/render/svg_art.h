#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A rasterised drawing: straight-alpha ARGB8888 pixels, row by row.
struct RasterImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

// The pixel size a drawing is rasterised at.
struct RasterSize {
  int width = 0;
  int height = 0;
};

// A value or the reason it could not be made, naming the file.
template <typename T>
struct ArtResult {
  std::optional<T> value;
  std::string error;

  bool ok() const { return value.has_value(); }
};

// The game's drawings: one "<sprite>.svg" per sprite in one folder, and "palette.json" there
// mapping colour names to "#RRGGBB". A drawing writes a colour as "{{name}}", so every drawing
// shares the palette and a colour changes in one place.
class SvgArt {
 public:
  // A folder that is missing or holds no drawings gives no drawings; a bad palette is logged
  // and leaves every drawing that uses a colour failing with that file named.
  static SvgArt Open(const std::filesystem::path& folder);

  bool Has(std::string_view sprite) const;
  // Sprite names in name order.
  std::vector<std::string> Names() const;
  std::size_t Count() const { return files_.size(); }

  // The drawing's text with palette names replaced by their colours.
  ArtResult<std::string> Source(std::string_view sprite) const;

  // Rasterises so the longer side of the drawing's view box is longestSide pixels.
  ArtResult<RasterImage> Rasterise(std::string_view sprite, int longestSide) const;
  // The size Rasterise gives a drawing of this text, read from its view box alone; none when
  // it has no view box of a positive size.
  static std::optional<RasterSize> SizeOf(const std::string& source, int longestSide);

 private:
  std::map<std::string, std::filesystem::path, std::less<>> files_;
  std::map<std::string, std::string, std::less<>> palette_;
  std::string paletteError_;
};

}  // namespace engine
