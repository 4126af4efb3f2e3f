#pragma once

#include <memory>
#include <string>

#include "engine/render/renderer.h"

namespace engine {

struct SdlRendererOptions {
  std::string title = "Whisker Bistro";
  ScreenSize size = kDefaultScreenSize;
  bool resizable = true;
  // Draw into a memory surface with the software renderer even when a display exists.
  // Also chosen on its own when SDL_VIDEODRIVER is "offscreen" or no display can be opened.
  bool offscreen = false;
  std::string latinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string cjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  // Folder of the sprite drawings (SVG and palette.json), rasterised once for the window's
  // height. Empty: every sprite is a placeholder.
  std::string artFolder;
  // Folder where the drawings, once rasterised, are kept for the next start (the game's data
  // folder), in kArtAtlasCacheFile. Empty: they are rasterised at every start.
  std::string artCacheFolder;
};

// The file in artCacheFolder holding the packed drawings.
inline constexpr const char* kArtAtlasCacheFile = "ArtAtlas.cache";

// Draws draw lists with SDL2: into a window, or offscreen into a memory surface so screenshots
// work without a display. Sprites are placeholder shapes (see placeholder_style.h); texts use
// SDL2_ttf with a Latin and a CJK font, and each drawn text is kept as a texture while it is in
// use. If a font cannot be opened, texts are measured with the fixed-advance metrics and not
// drawn.
class SdlRenderer : public Renderer {
 public:
  // Null with the reason in status when SDL cannot draw at all.
  static std::unique_ptr<SdlRenderer> Create(const SdlRendererOptions& options,
                                             RenderStatus& status);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void BeginFrame(Color clear) override;
  void Submit(const DrawList& list) override;
  RenderStatus EndFrame() override;

  ScreenSize GetScreenSize() const override;
  const TextMeasurer& Measurer() const override;

  RenderStatus RequestScreenshot(std::string path) override;

  bool IsOffscreen() const;
  // Text textures currently kept, for checking the cache in benchmarks.
  std::size_t CachedTextCount() const;
  // Drawings in the atlas pages so far: those shown, and those put in behind them (rasterised
  // on threads, or unpacked from the cache a few a frame) since the window opened.
  std::size_t DrawingCount() const;
  // Every drawing rasterised and packed now, for callers that need the whole set at once.
  void FinishDrawings();
  // Whether the drawings come from the packed atlas a run before left in artCacheFolder.
  bool DrawingsFromCache() const;
  // Drawings rasterised again for a sprite shown larger than its packed size.
  std::size_t SharperRasterCount() const;

 private:
  struct Impl;
  explicit SdlRenderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
