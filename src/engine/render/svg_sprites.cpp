#include "engine/render/svg_sprites.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <numbers>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/log/log.h"
#include "engine/render/sprite_geometry.h"

namespace engine {
namespace {

constexpr int kPageSide = 2048;
// Empty pixels around each drawing so filtering never bleeds a neighbour in.
constexpr int kPadding = 2;
constexpr int kMinArtPixels = 32;
// A sharper raster is one texture of its own; this keeps it within what renderers accept.
constexpr int kMaxSharperSide = 2048;
// Threads that rasterise the drawings at load, this one included.
constexpr unsigned kRasterThreads = 4;

struct Raster {
  std::string name;
  RasterImage image;
};

// Where a screen point of the sprite sits in its image (u, v in 0..1), undoing rotation and
// flips: the inverse of SpritePointToScreen.
Vec2 ScreenToSpritePoint(const SpriteCommand& s, Vec2 p) {
  float dx = p.x - (s.dest.x + s.dest.width * 0.5f);
  float dy = p.y - (s.dest.y + s.dest.height * 0.5f);
  if (s.rotationDegrees != 0.0f) {
    const float radians = s.rotationDegrees * std::numbers::pi_v<float> / 180.0f;
    const float cosA = std::cos(radians);
    const float sinA = std::sin(radians);
    const float rx = dx * cosA + dy * sinA;
    const float ry = -dx * sinA + dy * cosA;
    dx = rx;
    dy = ry;
  }
  float u = dx / s.dest.width + 0.5f;
  float v = dy / s.dest.height + 0.5f;
  if (s.flipX) {
    u = 1.0f - u;
  }
  if (s.flipY) {
    v = 1.0f - v;
  }
  return {u, v};
}

// The fraction of a whole number of pictures, in 0..1.
float WrapUnit(float value) {
  const float wrapped = value - std::floor(value);
  return wrapped >= 1.0f ? 0.0f : wrapped;
}

// Keeps the part of a convex polygon (image points) on one side of the line where the axis
// coordinate equals seam: below it when before, else at or above it.
void ClipPiece(std::vector<Vec2>& polygon, int axis, float seam, bool before) {
  if (polygon.empty()) {
    return;
  }
  const auto coordinate = [axis](Vec2 p) { return axis == 0 ? p.x : p.y; };
  const auto inside = [&](Vec2 p) { return before ? coordinate(p) < seam : coordinate(p) >= seam; };
  // At most one more point than it had: a convex polygon crosses a line twice.
  std::array<Vec2, 16> kept{};
  std::size_t count = 0;
  for (std::size_t i = 0; i < polygon.size() && count + 2 <= kept.size(); ++i) {
    const Vec2 from = polygon[(i + polygon.size() - 1) % polygon.size()];
    const Vec2 to = polygon[i];
    const bool toIn = inside(to);
    if (toIn != inside(from)) {
      const float t = (seam - coordinate(from)) / (coordinate(to) - coordinate(from));
      kept[count++] = Vec2::Lerp(from, to, t);
    }
    if (toIn) {
      kept[count++] = to;
    }
  }
  polygon.assign(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(count));
}

// Every drawing rasterised, in name order. The drawings are independent, so a few threads share
// the work: start-up waits for the slowest share instead of the sum of all.
std::vector<std::pair<std::string, ArtResult<RasterImage>>> RasteriseAll(const SvgArt& art,
                                                                         int longestSide) {
  std::vector<std::pair<std::string, ArtResult<RasterImage>>> results;
  for (std::string& name : art.Names()) {
    results.emplace_back(std::move(name), ArtResult<RasterImage>{});
  }
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < results.size(); i = next++) {
      results[i].second = art.Rasterise(results[i].first, longestSide);
    }
  };
  const unsigned helpers =
      std::min(std::max(std::thread::hardware_concurrency(), 1u), kRasterThreads) - 1;
  std::vector<std::thread> threads;
  try {
    for (unsigned i = 0; i < helpers && results.size() > threads.size() + 1; ++i) {
      threads.emplace_back(work);
    }
  } catch (const std::system_error& error) {
    // No thread to spare: this one does the rest.
    Log().debug("Rasterising on fewer threads: {}", error.what());
  }
  work();
  for (std::thread& thread : threads) {
    thread.join();
  }
  return results;
}

}  // namespace

int ArtPixelsForScreenHeight(int screenHeight) {
  const int pixels = static_cast<int>(std::lround(static_cast<double>(kArtPixelsAtReferenceHeight) *
                                                  screenHeight / kArtReferenceScreenHeight));
  return std::clamp(pixels, kMinArtPixels, kPageSide - 2 * kPadding);
}

SvgSpriteTextures::SvgSpriteTextures(SDL_Renderer* renderer, const SvgArt& art, int longestSide)
    : renderer_(renderer), art_(art) {
  std::vector<Raster> rasters;
  for (auto& [name, result] : RasteriseAll(art, longestSide)) {
    if (!result.ok()) {
      Log().warn("Sprite \"{}\" is drawn as a placeholder: {}", name, result.error);
      reported_.insert(name);
      continue;
    }
    rasters.push_back({std::move(name), std::move(*result.value)});
  }
  // Shelf packing, tallest first: rows of drawings left to right, a new page when one is full.
  std::sort(rasters.begin(), rasters.end(), [](const Raster& a, const Raster& b) {
    return a.image.height != b.image.height ? a.image.height > b.image.height : a.name < b.name;
  });
  std::vector<std::vector<std::uint32_t>> pixels;
  int x = 0;
  int y = 0;
  int rowHeight = 0;
  for (const Raster& raster : rasters) {
    const int w = raster.image.width + kPadding;
    const int h = raster.image.height + kPadding;
    if (pixels.empty() || x + w > kPageSide) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
    if (pixels.empty() || y + h > kPageSide) {
      pixels.emplace_back(static_cast<std::size_t>(kPageSide) * kPageSide, 0u);
      x = 0;
      y = 0;
      rowHeight = 0;
    }
    const int page = static_cast<int>(pixels.size()) - 1;
    for (int row = 0; row < raster.image.height; ++row) {
      std::memcpy(
          &pixels[page]
                 [static_cast<std::size_t>(y + row) * kPageSide + static_cast<std::size_t>(x)],
          &raster.image
               .argb[static_cast<std::size_t>(row) * static_cast<std::size_t>(raster.image.width)],
          static_cast<std::size_t>(raster.image.width) * sizeof(std::uint32_t));
    }
    sprites_[raster.name] = Placed{page, x, y, raster.image.width, raster.image.height, {}};
    x += w;
    rowHeight = std::max(rowHeight, h);
  }
  // Pages are cut to the rows used, so a small set of drawings costs a small texture.
  for (std::size_t page = 0; page < pixels.size(); ++page) {
    int usedHeight = 1;
    for (const auto& [name, placed] : sprites_) {
      if (placed.page == static_cast<int>(page)) {
        usedHeight = std::max(usedHeight, placed.y + placed.h + kPadding);
      }
    }
    usedHeight = std::min(usedHeight, kPageSide);
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, kPageSide, usedHeight);
    if (texture == nullptr) {
      Log().error("Cannot make an art atlas page: {}", SDL_GetError());
    } else {
      SDL_UpdateTexture(texture, nullptr, pixels[page].data(),
                        kPageSide * static_cast<int>(sizeof(std::uint32_t)));
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    pages_.push_back(Page{texture, kPageSide, usedHeight});
  }
  Log().info("Art: {} drawings rasterised at {} px into {} atlas page(s)", sprites_.size(),
             longestSide, pages_.size());
}

SvgSpriteTextures::~SvgSpriteTextures() {
  for (const Page& page : pages_) {
    if (page.texture != nullptr) {
      SDL_DestroyTexture(page.texture);
    }
  }
  for (const auto& [name, placed] : sprites_) {
    for (const Sharper& sharper : placed.sharper) {
      if (sharper.texture != nullptr) {
        SDL_DestroyTexture(sharper.texture);
      }
    }
  }
}

std::size_t SvgSpriteTextures::SharperRasterCount() const {
  std::size_t count = 0;
  for (const auto& [name, placed] : sprites_) {
    count += placed.sharper.size();
  }
  return count;
}

const SvgSpriteTextures::Sharper& SvgSpriteTextures::SharperRaster(const std::string& name,
                                                                   Placed& placed,
                                                                   int longestSide) {
  for (const Sharper& sharper : placed.sharper) {
    if (sharper.longestSide == longestSide) {
      return sharper;
    }
  }
  Sharper made{longestSide, nullptr, 0, 0};
  ArtResult<RasterImage> raster = art_.Rasterise(name, longestSide);
  if (!raster.ok()) {
    Log().warn("Sprite \"{}\" cannot be rasterised at {} px: {}", name, longestSide, raster.error);
  } else {
    made.w = raster.value->width;
    made.h = raster.value->height;
    made.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     made.w, made.h);
    if (made.texture == nullptr) {
      Log().warn("Cannot make a {} px texture for sprite \"{}\": {}", longestSide, name,
                 SDL_GetError());
    } else {
      SDL_UpdateTexture(made.texture, nullptr, raster.value->argb.data(),
                        made.w * static_cast<int>(sizeof(std::uint32_t)));
      SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
      Log().debug("Sprite \"{}\" rasterised again at {} px for its size on screen", name,
                  longestSide);
    }
  }
  placed.sharper.push_back(made);
  return placed.sharper.back();
}

SvgSpriteTextures::Source SvgSpriteTextures::SourceFor(const std::string& name, Placed& placed,
                                                       const SpriteCommand& command) {
  const float scale = std::max(command.dest.width / static_cast<float>(placed.w),
                               command.dest.height / static_cast<float>(placed.h));
  const int packedSide = std::max(placed.w, placed.h);
  if (scale > kSharperRasterAbove) {
    // Powers of two of the packed size, so a sprite that grows in a tween makes few rasters.
    int side = packedSide;
    while (static_cast<float>(side) < scale * static_cast<float>(packedSide) &&
           side < kMaxSharperSide) {
      side *= 2;
    }
    side = std::min(side, kMaxSharperSide);
    if (side > packedSide) {
      const Sharper& sharper = SharperRaster(name, placed, side);
      if (sharper.texture != nullptr) {
        return Source{sharper.texture, 0.0f, 0.0f, 1.0f, 1.0f};
      }
    }
  }
  const Page& page = pages_[placed.page];
  const float pw = static_cast<float>(page.width);
  const float ph = static_cast<float>(page.height);
  return Source{page.texture, static_cast<float>(placed.x) / pw, static_cast<float>(placed.y) / ph,
                static_cast<float>(placed.x + placed.w) / pw,
                static_cast<float>(placed.y + placed.h) / ph};
}

void SvgSpriteTextures::AddVertex(const SpriteCommand& command, const Source& source,
                                  Vec2 imagePoint, Vec2 texturePoint) {
  const Color::Bytes bytes = command.tint.ToBytes();
  const Vec2 screen = SpritePointToScreen(command, imagePoint.x, imagePoint.y);
  const float u = std::clamp(texturePoint.x, 0.0f, 1.0f);
  const float v = std::clamp(texturePoint.y, 0.0f, 1.0f);
  vertices_.push_back(SDL_Vertex{SDL_FPoint{screen.x, screen.y},
                                 SDL_Color{bytes.r, bytes.g, bytes.b, bytes.a},
                                 SDL_FPoint{source.u0 + u * (source.u1 - source.u0),
                                            source.v0 + v * (source.v1 - source.v0)}});
}

bool SvgSpriteTextures::Draw(const SpriteCommand& command) {
  const auto found = sprites_.find(command.sprite);
  if (found == sprites_.end() || pages_[found->second.page].texture == nullptr) {
    if (reported_.insert(command.sprite).second) {
      Log().warn("Sprite \"{}\" has no drawing; drawn as a placeholder", command.sprite);
    }
    return false;
  }
  const PlaceholderGeometry geometry = BuildPlaceholderGeometry(command);
  if (geometry.body.empty()) {
    return true;
  }
  const Source source = SourceFor(found->first, found->second, command);
  // The picture moves by minus the texture offset and wraps inside the sprite's box: image
  // point (u, v) shows the picture's point (u + x, v - y), each wrapped into 0..1. The seams
  // where the wrap happens split the body into pieces, each drawn from one stretch of the
  // picture.
  const float seamU = WrapUnit(-command.textureOffset.x);
  const float seamV = WrapUnit(command.textureOffset.y);
  vertices_.clear();
  for (std::size_t t = 0; t + 2 < geometry.body.size(); t += 3) {
    const std::array<Vec2, 3> triangle{ScreenToSpritePoint(command, geometry.body[t]),
                                       ScreenToSpritePoint(command, geometry.body[t + 1]),
                                       ScreenToSpritePoint(command, geometry.body[t + 2])};
    for (const bool beforeSeamU : {false, true}) {
      if (beforeSeamU && seamU <= 0.0f) {
        continue;
      }
      for (const bool beforeSeamV : {false, true}) {
        if (beforeSeamV && seamV <= 0.0f) {
          continue;
        }
        pieces_.assign(triangle.begin(), triangle.end());
        ClipPiece(pieces_, 0, seamU, beforeSeamU);
        ClipPiece(pieces_, 1, seamV, beforeSeamV);
        const Vec2 shift{beforeSeamU ? 1.0f - seamU : -seamU, beforeSeamV ? 1.0f - seamV : -seamV};
        for (std::size_t i = 2; i < pieces_.size(); ++i) {
          for (const Vec2& p : {pieces_[0], pieces_[i - 1], pieces_[i]}) {
            AddVertex(command, source, p, p + shift);
          }
        }
      }
    }
  }
  if (!vertices_.empty()) {
    SDL_RenderGeometry(renderer_, source.texture, vertices_.data(),
                       static_cast<int>(vertices_.size()), nullptr, 0);
  }
  return true;
}

}  // namespace engine
