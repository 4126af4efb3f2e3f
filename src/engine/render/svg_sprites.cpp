#include "engine/render/svg_sprites.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/log/log.h"
#include "engine/render/sprite_geometry.h"

namespace engine {
namespace {

constexpr int kPageSide = 2048;
// Empty pixels around each drawing so filtering never bleeds a neighbour in.
constexpr int kPadding = 2;
constexpr int kMinArtPixels = 32;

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

}  // namespace

int ArtPixelsForScreenHeight(int screenHeight) {
  const int pixels = static_cast<int>(std::lround(static_cast<double>(kArtPixelsAtReferenceHeight) *
                                                  screenHeight / kArtReferenceScreenHeight));
  return std::clamp(pixels, kMinArtPixels, kPageSide - 2 * kPadding);
}

SvgSpriteTextures::SvgSpriteTextures(SDL_Renderer* renderer, const SvgArt& art, int longestSide)
    : renderer_(renderer) {
  std::vector<Raster> rasters;
  for (const std::string& name : art.Names()) {
    ArtResult<RasterImage> result = art.Rasterise(name, longestSide);
    if (!result.ok()) {
      Log().warn("Sprite \"{}\" is drawn as a placeholder: {}", name, result.error);
      reported_.insert(name);
      continue;
    }
    rasters.push_back({name, std::move(*result.value)});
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
    sprites_[raster.name] = Placed{page, x, y, raster.image.width, raster.image.height};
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
}

bool SvgSpriteTextures::Draw(const SpriteCommand& command) {
  const auto found = sprites_.find(command.sprite);
  if (found == sprites_.end() || pages_[found->second.page].texture == nullptr) {
    if (reported_.insert(command.sprite).second) {
      Log().warn("Sprite \"{}\" has no drawing; drawn as a placeholder", command.sprite);
    }
    return false;
  }
  const Placed& placed = found->second;
  const Page& page = pages_[placed.page];
  const PlaceholderGeometry geometry = BuildPlaceholderGeometry(command);
  if (geometry.body.empty()) {
    return true;
  }
  // A full quad is 6 points and the radial fan at most 15, so a frame allocates nothing.
  std::array<SDL_Vertex, 24> vertices{};
  if (geometry.body.size() > vertices.size()) {
    return false;
  }
  std::size_t count = 0;
  const Color::Bytes bytes = command.tint.ToBytes();
  const SDL_Color tint{bytes.r, bytes.g, bytes.b, bytes.a};
  for (const Vec2& p : geometry.body) {
    const Vec2 uv = ScreenToSpritePoint(command, p);
    const float u = std::clamp(uv.x, 0.0f, 1.0f);
    const float v = std::clamp(uv.y, 0.0f, 1.0f);
    vertices[count++] =
        SDL_Vertex{SDL_FPoint{p.x, p.y}, tint,
                   SDL_FPoint{(static_cast<float>(placed.x) + u * static_cast<float>(placed.w)) /
                                  static_cast<float>(page.width),
                              (static_cast<float>(placed.y) + v * static_cast<float>(placed.h)) /
                                  static_cast<float>(page.height)}};
  }
  SDL_RenderGeometry(renderer_, page.texture, vertices.data(), static_cast<int>(count), nullptr, 0);
  return true;
}

}  // namespace engine
