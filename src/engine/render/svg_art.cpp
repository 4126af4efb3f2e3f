/*
 * Turns a folder of SVG files into ARGB pixels at a requested size. Open builds the file list and
 * the palette once, and the const methods only read them afterwards, which lets several threads
 * rasterise from one object. Source reads the drawing from disk on each call and fills in its
 * colours. Rasterise takes that text, gets the pixel size from SizeOf and hands both to SDL_image.
 * Failures come back as an error text in the result, not as exceptions of this code's own.
 */
#include "engine/render/svg_art.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/log/log.h"
#include "engine/render/color.h"

namespace engine {
namespace {

constexpr std::string_view kPaletteFile = "palette.json";
constexpr std::string_view kOpen = "{{";
constexpr std::string_view kClose = "}}";

// An empty file gives an empty string; only a file that cannot be opened gives none.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Width and height of the drawing's view box, when it has a readable one.
std::optional<std::pair<float, float>> ViewBoxSize(const std::string& svg) {
  const auto at = svg.find("viewBox=\"");
  if (at == std::string::npos) {
    return std::nullopt;
  }
  float x = 0, y = 0, w = 0, h = 0;
  // The 9 skips the characters of viewBox=" itself. The four numbers must be separated by white
  // space: "0 0 64 32" gives 64 by 32, while "0,0,64,32" stops after the first number and counts
  // as no view box.
  if (std::sscanf(svg.c_str() + at + 9, "%f %f %f %f", &x, &y, &w, &h) != 4 || w <= 0 || h <= 0) {
    return std::nullopt;
  }
  return std::pair{w, h};
}

}  // namespace

SvgArt SvgArt::Open(const std::filesystem::path& folder) {
  SvgArt art;
  std::error_code error;
  // The error_code overload reports a missing folder as false instead of throwing. Returning here
  // also leaves paletteError_ empty, so nothing is logged.
  if (!std::filesystem::is_directory(folder, error)) {
    return art;
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".svg") {
      art.files_.emplace(entry.path().stem().string(), entry.path());
    }
  }
  const std::filesystem::path palettePath = folder / kPaletteFile;
  const std::optional<std::string> text = ReadFile(palettePath);
  if (!text) {
    art.paletteError_ = palettePath.string() + " cannot be read";
  } else {
    // With exceptions off, malformed text parses to a discarded value, which is not an object and
    // so takes the error branch below.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) {
      art.paletteError_ = palettePath.string() + " is not a JSON object of colours";
    } else {
      for (const auto& [name, value] : json.items()) {
        if (!value.is_string() || !Color::FromHex(value.get<std::string>())) {
          art.paletteError_ =
              palettePath.string() + ": colour \"" + name + "\" is not a \"#RRGGBB\" text";
          // Colours accepted before the bad one stay in the palette, so drawings that use only
          // those still work.
          break;
        }
        art.palette_.emplace(name, value.get<std::string>());
      }
    }
  }
  if (!art.paletteError_.empty()) {
    Log().error("Art palette: {}", art.paletteError_);
  }
  return art;
}

bool SvgArt::Has(std::string_view sprite) const {
  return files_.find(sprite) != files_.end();
}

std::vector<std::string> SvgArt::Names() const {
  std::vector<std::string> names;
  names.reserve(files_.size());
  for (const auto& [name, path] : files_) {
    names.push_back(name);
  }
  return names;
}

ArtResult<std::string> SvgArt::Source(std::string_view sprite) const {
  const auto found = files_.find(sprite);
  if (found == files_.end()) {
    return {std::nullopt, "no drawing for sprite \"" + std::string(sprite) + "\""};
  }
  const std::string file = found->second.string();
  std::optional<std::string> text = ReadFile(found->second);
  if (!text) {
    return {std::nullopt, file + " cannot be read"};
  }
  std::string out;
  out.reserve(text->size());
  std::size_t from = 0;
  for (;;) {
    // One pass from left to right: from marks the end of the text already copied, and inserted
    // colours are not searched again.
    const std::size_t open = text->find(kOpen, from);
    if (open == std::string::npos) {
      out.append(*text, from, std::string::npos);
      break;
    }
    const std::size_t close = text->find(kClose, open);
    if (close == std::string::npos) {
      return {std::nullopt, file + ": a colour name opened with {{ is never closed"};
    }
    // The name is taken exactly as written between the braces, so spaces inside them are part of
    // it.
    const std::string name = text->substr(open + kOpen.size(), close - open - kOpen.size());
    const auto colour = palette_.find(name);
    if (colour == palette_.end()) {
      return {std::nullopt,
              file + ": colour \"" + name + "\" is not in the palette" +
                  (paletteError_.empty() ? std::string() : " (" + paletteError_ + ")")};
    }
    out.append(*text, from, open - from);
    out += colour->second;
    from = close + kClose.size();
  }
  if (out.find("<svg") == std::string::npos) {
    return {std::nullopt, file + " is not an SVG drawing"};
  }
  return {std::move(out), {}};
}

std::optional<RasterSize> SvgArt::SizeOf(const std::string& source, int longestSide) {
  const std::optional<std::pair<float, float>> viewBox = ViewBoxSize(source);
  if (!viewBox) {
    return std::nullopt;
  }
  // With longestSide 64, a 200x100 view box has aspect 2 and gives 64x32, and a 100x200 one gives
  // 32x64. A very thin drawing would round to 0 on its short side, so that side is held at 1 or
  // more.
  const float aspect = viewBox->first / viewBox->second;
  const int side = std::max(1, longestSide);
  return RasterSize{
      aspect >= 1.0f ? side : std::max(1, static_cast<int>(std::lround(side * aspect))),
      aspect >= 1.0f ? std::max(1, static_cast<int>(std::lround(side / aspect))) : side};
}

ArtResult<RasterImage> SvgArt::Rasterise(std::string_view sprite, int longestSide) const {
  ArtResult<std::string> source = Source(sprite);
  if (!source.ok()) {
    return {std::nullopt, std::move(source.error)};
  }
  // Source succeeded, so the sprite is in files_ and the lookup cannot miss.
  const std::string file = files_.find(sprite)->second.string();
  // Every drawing of ours sizes itself by its view box. The SVG reader keeps (and leaks) a parsed
  // picture that has no size, so such a file never reaches it.
  const std::optional<RasterSize> size = SizeOf(*source.value, longestSide);
  if (!size) {
    return {std::nullopt, file + " cannot be rasterised: it has no viewBox of a positive size"};
  }
  const int width = size->width;
  const int height = size->height;

  // The stream reads the string's own memory without copying it, so source must outlive the load.
  SDL_RWops* memory =
      SDL_RWFromConstMem(source.value->data(), static_cast<int>(source.value->size()));
  SDL_Surface* loaded = memory ? IMG_LoadSizedSVG_RW(memory, width, height) : nullptr;
  // The sized SVG loader leaves the stream open, so it is closed here whether or not the load
  // worked.
  if (memory != nullptr) {
    SDL_RWclose(memory);
  }
  if (loaded == nullptr) {
    return {std::nullopt, file + " cannot be rasterised: " + SDL_GetError()};
  }
  // The fixed format makes each pixel one 32-bit value with alpha in the top byte, which the loop
  // below relies on.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (argb == nullptr) {
    return {std::nullopt, file + " cannot be converted: " + SDL_GetError()};
  }
  RasterImage image;
  // The size comes from the surface, not from the request, so the buffer fits what was really
  // drawn.
  image.width = argb->w;
  image.height = argb->h;
  image.argb.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
  bool anyInk = false;
  for (int y = 0; y < argb->h; ++y) {
    // The pitch is in bytes and may exceed the width of a row, so each row's start is computed
    // from it and the copy is packed without gaps.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      const std::uint32_t pixel = row[x];
      anyInk = anyInk || (pixel >> 24) != 0;
      image.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->w) +
                 static_cast<std::size_t>(x)] = pixel;
    }
  }
  // Freed before the ink check, so neither return below leaks it.
  SDL_FreeSurface(argb);
  // The SVG reader skips what it does not understand, so a broken file shows as an empty
  // picture; a drawing that draws nothing is as good as missing.
  if (!anyInk) {
    return {std::nullopt, file + " draws nothing (a broken or empty SVG)"};
  }
  return {std::move(image), {}};
}

}  // namespace engine
