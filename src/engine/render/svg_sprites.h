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

namespace engine {

// Longest side, in pixels, of a drawing rasterised for a 1280-pixel-tall window.
inline constexpr int kArtPixelsAtReferenceHeight = 128;
inline constexpr int kArtReferenceScreenHeight = 1280;

// The longest side a drawing is rasterised at for a window this many pixels tall.
int ArtPixelsForScreenHeight(int screenHeight);

// The drawings rasterised once at load and packed into atlas pages (textures), served to the
// SDL renderer by sprite name. A sprite without a usable drawing is drawn as a placeholder;
// each such name is logged once.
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

 private:
  struct Placed {
    int page = 0;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
  };
  struct Page {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  SDL_Renderer* renderer_;
  std::map<std::string, Placed, std::less<>> sprites_;
  std::vector<Page> pages_;
  std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
