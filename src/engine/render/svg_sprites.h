#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/render/art_atlas_cache.h"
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

// The drawings packed into atlas pages (textures), served to the SDL renderer by sprite name. A
// sprite without a usable drawing is drawn as a placeholder; each such name is logged once. A
// sprite shown much larger than the packed size (a floor, a cover picture) gets its own raster at
// a power-of-two multiple of that size, made the first time it is shown that large, so it stays
// crisp instead of being stretched.
//
// Opening lays the pages out from the drawings' sizes alone and makes each page as tall as its
// rows. With a cache file holding the drawings of this art at this size, the pages are filled
// from it. Otherwise a drawing is rasterised when it is first drawn, so the first screen waits
// only for what it shows; after the first frame a few low-priority threads rasterise the rest,
// and once every drawing is in, the cache file is written for the next start.
class SvgSpriteTextures {
 public:
  // cacheFile empty: nothing is kept between runs.
  SvgSpriteTextures(SDL_Renderer* renderer, const SvgArt& art, int longestSide,
                    std::filesystem::path cacheFile = {});
  ~SvgSpriteTextures();
  SvgSpriteTextures(const SvgSpriteTextures&) = delete;
  SvgSpriteTextures& operator=(const SvgSpriteTextures&) = delete;

  // Draws the sprite from its drawing; false (and one log line per name) when it has none.
  bool Draw(const SpriteCommand& command);
  // A frame's start: the drawings the threads rasterised since go into their pages.
  void BeginFrame();
  // A frame's end: after the first one the threads start on the drawings not shown yet.
  void EndFrame();
  // Every drawing not in yet rasterised now (and the cache written), for callers that need the
  // whole set at once.
  void Finish();

  // Drawings in the pages so far.
  std::size_t SpriteCount() const { return readyCount_; }
  // Drawings to be put in (rasterised, or unpacked from the cache) when shown or in the
  // background.
  std::size_t PendingCount() const { return sprites_.size() - settledCount_; }
  std::size_t PageCount() const { return pages_.size(); }
  // Whether the pages came from the cache file.
  bool FromCache() const { return fromCache_; }
  // Sharper rasters made so far for sprites shown larger than their packed size.
  std::size_t SharperRasterCount() const;

 private:
  enum class State : std::uint8_t { Waiting, Ready, Failed };
  struct Sharper {
    int longestSide = 0;
    SDL_Texture* texture = nullptr;  // null when that raster failed: the packed one is used
    int w = 0;
    int h = 0;
  };
  struct Placed {
    std::size_t index = 0;
    State state = State::Waiting;
    int page = 0;
    int x = 0;
    int y = 0;
    int w = 0;  // the picture, once rasterised
    int h = 0;
    // The room kept for it in its page: the rasteriser may round a side one pixel up from the
    // size the view box gives.
    int slotW = 0;
    int slotH = 0;
    int cached = -1;  // its entry in the cache's content, until unpacked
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
  struct Page {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };
  // What the rasterising threads share with this one.
  struct Work;
  struct Made;

  bool FillFromCache(art_atlas_cache::Content& content);
  void Unpack(Placed& placed);
  void LayOut();
  void Upload(const Placed& placed, const std::uint32_t* argb, int stride);
  bool MakeReady(Placed& placed);
  void Take(Made made);
  void TakeFinished();
  void StartThreads();
  void StopThreads();
  void WriteCacheOnceComplete();

  Source SourceFor(const std::string& name, Placed& placed, const SpriteCommand& command);
  const Sharper& SharperRaster(const std::string& name, Placed& placed, int longestSide);
  void AddVertex(const SpriteCommand& command, const Source& source, Vec2 imagePoint,
                 Vec2 texturePoint);

  SDL_Renderer* renderer_;
  // Kept for the rasters made later.
  SvgArt art_;
  int longestSide_;
  std::filesystem::path cacheFile_;
  std::uint64_t cacheKey_ = 0;
  bool fromCache_ = false;
  // The cache file is up to date, or was written once every drawing was in.
  bool cacheDone_ = false;
  std::map<std::string, Placed, std::less<>> sprites_;
  std::vector<Placed*> byIndex_;
  std::vector<Page> pages_;
  std::size_t readyCount_ = 0;
  std::size_t settledCount_ = 0;  // ready or failed
  bool framesSeen_ = false;
  // The stored form of what was rasterised here, until the cache file is written.
  art_atlas_cache::Content toCache_;
  // What the cache file gave, until every drawing of it is unpacked.
  art_atlas_cache::Content cached_;
  std::size_t cachedLeft_ = 0;
  std::size_t unpackCursor_ = 0;
  std::vector<std::uint32_t> unpackScratch_;
  std::unique_ptr<Work> work_;
  std::vector<std::thread> threads_;
  std::set<std::string, std::less<>> reported_;
  // Reused by every draw, so a frame allocates nothing once it has grown.
  std::vector<SDL_Vertex> vertices_;
  std::vector<Vec2> pieces_;
  std::vector<std::uint32_t> uploadScratch_;
};

}  // namespace engine
