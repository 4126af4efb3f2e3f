#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/svg_art.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

// Longest side, in pixels, of a drawing rasterised for a 1280-pixel-tall window.
inline constexpr int kArtPixelsAtReferenceHeight = 128;
inline constexpr int kArtReferenceScreenHeight = 1280;

// The longest side a drawing is rasterised at for a window this many pixels tall.
int ArtPixelsForScreenHeight(int screenHeight);

// A sprite shown this many times larger than its packed raster is drawn from a sharper raster.
inline constexpr float kSharperRasterAbove = 1.25f;

// The drawings rasterised once at load and packed into atlas pages (textures), served to the
// SDL renderer by sprite name. A sprite without a usable drawing is drawn as a placeholder;
// each such name is logged once. A sprite shown much larger than the packed size (a floor, a
// cover picture) gets its own raster at a power-of-two multiple of that size, made the first
// time it is shown that large, so it stays crisp instead of being stretched.
class SvgSpriteTextures {
 public:
  SvgSpriteTextures(SDL_Renderer* renderer, const SvgArt& art, int longestSide);
  ~SvgSpriteTextures();
  SvgSpriteTextures(const SvgSpriteTextures&) = delete;
  SvgSpriteTextures& operator=(const SvgSpriteTextures&) = delete;

  // Draws the sprite from its drawing; false (and one log line per name) when it has none.
  bool Draw(const SpriteCommand& command);

  std::size_t SpriteCount() const { return sprites_.size(); }
  std::size_t PageCount() const { return pages_.size(); }
  // Sharper rasters made so far for sprites shown larger than their packed size.
  std::size_t SharperRasterCount() const;

 private:
  struct Sharper {
    int longestSide = 0;
    SDL_Texture* texture = nullptr;  // null when that raster failed: the packed one is used
    int w = 0;
    int h = 0;
  };
  struct Placed {
    int page = 0;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    std::vector<Sharper> sharper;
  };
  // Where a sprite's pixels are: a texture and the sub-rectangle holding the picture.
  struct Source {
    SDL_Texture* texture = nullptr;
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 1.0f;
    float v1 = 1.0f;
  };

  Source SourceFor(const std::string& name, Placed& placed, const SpriteCommand& command);
  const Sharper& SharperRaster(const std::string& name, Placed& placed, int longestSide);
  void AddVertex(const SpriteCommand& command, const Source& source, Vec2 imagePoint,
                 Vec2 texturePoint);
  struct Page {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  SDL_Renderer* renderer_;
  // Kept for the sharper rasters made later.
  SvgArt art_;
  std::map<std::string, Placed, std::less<>> sprites_;
  std::vector<Page> pages_;
  std::set<std::string, std::less<>> reported_;
  // Reused by every draw, so a frame allocates nothing once it has grown.
  std::vector<SDL_Vertex> vertices_;
  std::vector<Vec2> pieces_;
};

}  // namespace engine
