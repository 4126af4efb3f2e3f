/*
 * Draws sorted draw lists through SDL, either into a window or, when no window is wanted or can be
 * opened, into a memory surface. A frame runs from BeginFrame through Submit to EndFrame, which
 * writes a requested screenshot, presents, and lets the text and art caches age. Submit walks the
 * commands in order, keeps a clip stack, batches runs of fills, and hands the other commands to
 * the Draw overloads. Sprites come from the art if it can draw them and otherwise become
 * placeholder shapes. Layout and drawing share one text cache, so texts are drawn with the same
 * fonts they were measured with.
 */
#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/log/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/placeholder_style.h"
#include "engine/render/sprite_geometry.h"
#include "engine/render/svg_sprites.h"
#include "engine/render/text_layout.h"
#include "engine/render/text_measurer.h"
#include "engine/render/utf8.h"
#include "engine/window/sdl_subsystem.h"

namespace engine {
namespace {

// The face numbers index paths_ and failed_, and each is written as a single digit into the cache
// key, so they must stay consecutive from 0 and below 10.
constexpr int kLatinFace = 0;
constexpr int kCjkFace = 1;
constexpr int kFaceCount = 2;
// A text not drawn or measured for this many frames (two seconds at 60 fps) loses its texture.
constexpr std::uint64_t kTextKeepFrames = 120;
// Sweeping walks the whole cache, so it runs once in this many frames rather than in each one.
constexpr std::uint64_t kTextSweepEvery = 60;
// Labels smaller than this are unreadable; the coloured shape alone says enough.
constexpr float kMinLabelPixels = 7.0f;
// Share of a placeholder's height its label may take.
constexpr float kLabelHeightShare = 0.4f;

SDL_Color ToSdl(Color::Bytes c) {
  return SDL_Color{c.r, c.g, c.b, c.a};
}

// Rounds to whole pixels and never returns less than 1, so 15.5 gives 16 and 0.3 gives 1.
// Measuring and drawing must both go through this, or they would use different fonts and cache
// entries.
int PixelSize(float fontSize) {
  return std::max(1, static_cast<int>(std::lround(fontSize)));
}

// Fonts by face and pixel size, the widths of measured texts and the textures of drawn ones.
class TtfTextCache : public FontMetrics {
 public:
  // A text that was only measured has a size but a null texture; the texture is added at its first
  // drawing. The cache owns the texture and destroys it in the sweep or the destructor.
  struct Entry {
    int width = 0;
    int height = 0;
    SDL_Texture* texture = nullptr;
    std::uint64_t lastFrame = 0;
  };

  TtfTextCache(std::string latinPath, std::string cjkPath)
      : paths_{std::move(latinPath), std::move(cjkPath)} {}

  ~TtfTextCache() override {
    for (auto& [key, entry] : entries_) {
      if (entry.texture != nullptr) {
        SDL_DestroyTexture(entry.texture);
      }
    }
    for (auto& [key, font] : fonts_) {
      if (font != nullptr) {
        TTF_CloseFont(font);
      }
    }
  }

  // Opens a font at its first use and keeps it until the cache is destroyed. The result may be
  // null and every caller has to check for that. The face must be below kFaceCount, as it indexes
  // the arrays directly.
  TTF_Font* Font(int face, int pixels) const {
    const auto key = std::make_pair(face, pixels);
    if (const auto found = fonts_.find(key); found != fonts_.end()) {
      return found->second;
    }
    TTF_Font* font = nullptr;
    // One failure marks the face for all sizes, so a missing file is tried and reported once, not
    // again for each new size.
    if (!failed_[face]) {
      font = TTF_OpenFontIndex(paths_[face].c_str(), pixels, 0);
      if (font == nullptr) {
        failed_[face] = true;
        Log().warn("Cannot open font {}: {}; its texts are not drawn", paths_[face],
                   TTF_GetError());
      }
    }
    // A null is stored too, so later lookups of this face and size end at the find above.
    fonts_.emplace(key, font);
    return font;
  }

  // Chooses the face for one code point. ASCII is settled without opening a font; wide characters
  // prefer the CJK face even if the Latin one has a glyph; the rest take the first face that
  // provides one.
  int FaceFor(char32_t cp) const override {
    if (cp < 0x80) {
      return kLatinFace;
    }
    TTF_Font* latin = Font(kLatinFace, kProbePixels);
    TTF_Font* cjk = Font(kCjkFace, kProbePixels);
    if (IsWideCodePoint(cp) && cjk != nullptr) {
      return kCjkFace;
    }
    if (latin != nullptr && TTF_GlyphIsProvided32(latin, cp) != 0) {
      return kLatinFace;
    }
    if (cjk != nullptr && TTF_GlyphIsProvided32(cjk, cp) != 0) {
      return kCjkFace;
    }
    // Neither font has the glyph. The Latin face is used if it opened; otherwise the CJK number is
    // returned, even if that font is missing too, and measuring then falls back to fixed advances.
    return latin != nullptr ? kLatinFace : kCjkFace;
  }

  float Width(int face, std::string_view utf8, float fontSize) const override {
    // The width comes from the same entry that drawing uses, so measuring a text first spares the
    // later drawing a second measurement. Without a usable entry the fixed-advance metrics answer,
    // and layout still gets a width.
    const Entry* entry = Measure(face, PixelSize(fontSize), utf8);
    if (entry == nullptr) {
      return fallback_.Width(FallbackFace(face), utf8, fontSize);
    }
    return static_cast<float>(entry->width);
  }

  float Ascent(int face, float fontSize) const override {
    TTF_Font* font = Font(face, PixelSize(fontSize));
    return font != nullptr ? static_cast<float>(TTF_FontAscent(font))
                           : fallback_.Ascent(face, fontSize);
  }

  float LineHeight(int face, float fontSize) const override {
    TTF_Font* font = Font(face, PixelSize(fontSize));
    return font != nullptr ? static_cast<float>(TTF_FontLineSkip(font))
                           : fallback_.LineHeight(face, fontSize);
  }

  // The entry of a text, measured; null when the face has no font.
  Entry* Measure(int face, int pixels, std::string_view text) const {
    TTF_Font* font = Font(face, pixels);
    if (font == nullptr) {
      return nullptr;
    }
    // Leaves the key in key_ and the start of the text in keyPrefix_. Texture reads both after
    // this call returns.
    MakeKey(face, pixels, text);
    auto found = entries_.find(key_);
    if (found == entries_.end()) {
      Entry entry;
      // SDL_ttf wants a terminated string, which a string_view doesn't promise. The tail of key_
      // is a terminated copy of the text.
      if (TTF_SizeUTF8(font, key_.c_str() + keyPrefix_, &entry.width, &entry.height) != 0) {
        return nullptr;
      }
      // An unordered_map keeps its elements in place when it grows, so the returned pointer stays
      // valid until EndFrame sweeps the entry out.
      found = entries_.emplace(key_, entry).first;
    }
    // Measuring counts as use, so a text that is laid out but not drawn also stays cached.
    found->second.lastFrame = frame_;
    return &found->second;
  }

  // The entry of a text with its white texture, for colouring by colour and alpha mods.
  const Entry* Texture(SDL_Renderer* renderer, int face, int pixels, std::string_view text) {
    // Must come before the rendering below, because it fills key_ with this text.
    Entry* found = Measure(face, pixels, text);
    if (found == nullptr) {
      return nullptr;
    }
    Entry& entry = *found;
    if (entry.texture == nullptr) {
      // Font doesn't touch key_, so the text is still the one Measure stored. Any call to MakeKey
      // between the two would render the wrong text.
      SDL_Surface* surface = TTF_RenderUTF8_Blended(Font(face, pixels), key_.c_str() + keyPrefix_,
                                                    ToSdl(Color::White().ToBytes()));
      if (surface == nullptr) {
        return nullptr;
      }
      entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
      // The texture is drawn one texel to a pixel, so the entry takes the size of the rendered
      // surface in place of the measured one.
      entry.width = surface->w;
      entry.height = surface->h;
      SDL_FreeSurface(surface);
      // The entry stays in the cache without a texture, so the next drawing of this text tries
      // again.
      if (entry.texture == nullptr) {
        return nullptr;
      }
      SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    return &entry;
  }

  float FontAscent(int face, int pixels) const {
    TTF_Font* font = Font(face, pixels);
    return font != nullptr ? static_cast<float>(TTF_FontAscent(font)) : 0.0f;
  }

  // Advances the frame count and, on every 60th frame, drops old entries. An entry last used in
  // frame 100 survives the sweep at 180, as 220 is not below 180, and goes at 240. Entries
  // therefore last 121 to 180 frames after their last use. Pointers from Measure or Texture must
  // not be kept across this call.
  void EndFrame() {
    ++frame_;
    if (frame_ % kTextSweepEvery != 0) {
      return;
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (it->second.lastFrame + kTextKeepFrames < frame_) {
        if (it->second.texture != nullptr) {
          SDL_DestroyTexture(it->second.texture);
        }
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::size_t TextureCount() const {
    std::size_t count = 0;
    // Entries that were only measured have no texture and are not counted.
    for (const auto& [key, entry] : entries_) {
      count += entry.texture != nullptr ? 1 : 0;
    }
    return count;
  }

 private:
  // Whether a font has a glyph doesn't depend on its size, so one fixed size serves all the
  // lookups in FaceFor.
  static constexpr int kProbePixels = 16;

  static int FallbackFace(int face) {
    return face == kCjkFace ? FixedAdvanceMetrics::kWideFace : FixedAdvanceMetrics::kNarrowFace;
  }

  // Key: face and size, a separator, then the text, which therefore ends the key as a C string.
  void MakeKey(int face, int pixels, std::string_view text) const {
    // Face 0 at 16 pixels with the text "Hi" gives "016", the separator and "Hi", with keyPrefix_
    // at 4. Without the separator, size 1 with the text "6A" would share a key with size 16 and
    // the text "A".
    key_.clear();
    key_ += static_cast<char>('0' + face);
    key_ += std::to_string(pixels);
    key_ += '\x1f';
    keyPrefix_ = key_.size();
    key_.append(text);
  }

  std::array<std::string, kFaceCount> paths_;
  // This and the following caches are mutable because the const FontMetrics methods fill them.
  // Const calls therefore still write shared state and must not run on several threads at once.
  mutable std::array<bool, kFaceCount> failed_{};
  mutable std::map<std::pair<int, int>, TTF_Font*> fonts_;
  mutable std::unordered_map<std::string, Entry> entries_;
  // Scratch buffer for the latest key, reused so that a lookup needn't allocate a new string each
  // time.
  mutable std::string key_;
  mutable std::size_t keyPrefix_ = 0;
  std::uint64_t frame_ = 0;
  FixedAdvanceMetrics fallback_;
};

}  // namespace

// Holds either a window with its renderer or a memory surface with a software renderer. A non-null
// surface is what marks the offscreen case throughout.
struct SdlRenderer::Impl {
  // Members are destroyed after the body of ~Impl has run, so the lease outlasts the window and
  // the renderer.
  std::optional<SdlSubsystemLease> video;
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool ttfStarted = false;
  std::unique_ptr<TtfTextCache> text;
  std::unique_ptr<TextMeasurer> measurer;
  std::unique_ptr<SvgSpriteTextures> art;
  std::string pendingScreenshot;

  // Per-submit clip state: the stack holds already intersected rectangles.
  std::vector<Rect> clipStack;
  bool clippedOut = false;
  std::vector<SDL_Vertex> vertices;
  // A run of fill rectangles of one colour, handed to SDL at once.
  std::vector<SDL_FRect> rects;

  // The order matters: textures go before the renderer that owns them, fonts are closed before
  // TTF_Quit, and the renderer goes before the surface or window it draws into.
  ~Impl() {
    art.reset();
    text.reset();
    if (ttfStarted) {
      TTF_Quit();
    }
    if (renderer != nullptr) {
      SDL_DestroyRenderer(renderer);
    }
    if (surface != nullptr) {
      SDL_FreeSurface(surface);
    }
    if (window != nullptr) {
      SDL_DestroyWindow(window);
    }
  }

  // On false, everything opened so far has been undone and the pointers are null again, so Create
  // can go on with OpenSurface on the same Impl.
  bool OpenWindow(const SdlRendererOptions& options) {
    video.emplace(SdlPart::Video);
    if (!video->ok()) {
      Log().info("No display ({}); drawing offscreen", video->error());
      video.reset();
      return false;
    }
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (options.resizable) {
      flags |= SDL_WINDOW_RESIZABLE;
    }
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.size.width, options.size.height, flags);
    if (window == nullptr) {
      Log().info("Cannot open a window ({}); drawing offscreen", SDL_GetError());
      video.reset();
      return false;
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    // A window without hardware acceleration is still preferred to drawing offscreen.
    if (renderer == nullptr) {
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
      Log().info("Cannot draw in the window ({}); drawing offscreen", SDL_GetError());
      SDL_DestroyWindow(window);
      window = nullptr;
      video.reset();
      return false;
    }
    return true;
  }

  // The renderer writes straight into the surface's pixels, which lets SaveScreenshot save the
  // surface itself. After a failure here, Create drops the Impl and its destructor frees whatever
  // was made.
  RenderStatus OpenSurface(const SdlRendererOptions& options) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, options.size.width, options.size.height, 32,
                                             SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
      return RenderStatus::Failure(std::string("cannot create the offscreen surface: ") +
                                   SDL_GetError());
    }
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
      return RenderStatus::Failure(std::string("cannot create the software renderer: ") +
                                   SDL_GetError());
    }
    return RenderStatus::Ok();
  }

  // Opaque shapes skip blending: the software renderer blends pixel by pixel even at full
  // alpha, which costs it more than half its frame time on a busy screen.
  void SetColor(Color::Bytes c) {
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }

  // Brings SDL in line with the top of the clip stack. It must be called after every change to the
  // stack.
  void ApplyClip() {
    clippedOut = false;
    if (clipStack.empty()) {
      SDL_RenderSetClipRect(renderer, nullptr);
      return;
    }
    const Rect& clip = clipStack.back();
    // The edges are rounded, not the size, so neighbouring clips meet without gap or overlap:
    // edges at 0.4 and 10.6 become 0 and 11, and a clip starting at 10.6 also starts at 11.
    const int left = static_cast<int>(std::lround(clip.x));
    const int top = static_cast<int>(std::lround(clip.y));
    const int right = static_cast<int>(std::lround(clip.XMax()));
    const int bottom = static_cast<int>(std::lround(clip.YMax()));
    // This also catches slivers: edges at 3.1 and 3.4 both round to 3.
    if (right <= left || bottom <= top) {
      // SDL reads an empty clip rectangle as "no clipping", so skip the drawing instead.
      clippedOut = true;
      return;
    }
    const SDL_Rect rect{left, top, right - left, bottom - top};
    SDL_RenderSetClipRect(renderer, &rect);
  }

  // std::visit needs an overload for each kind of command; Submit collects fills into runs itself
  // before it gets to the visit.
  void Draw(const FillRectCommand& command) {
    SetColor(command.color.ToBytes());
    const SDL_FRect rect{command.rect.x, command.rect.y, command.rect.width, command.rect.height};
    SDL_RenderFillRectF(renderer, &rect);
  }

  void DrawTriangles(const std::vector<Vec2>& points, Color color) {
    const Color::Bytes bytes = color.ToBytes();
    // The vertices carry the colour, but untextured geometry takes its blend mode from the
    // renderer, and SetColor is what sets that.
    SetColor(bytes);
    vertices.clear();
    const SDL_Color sdlColor = ToSdl(bytes);
    for (const Vec2& p : points) {
      vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, sdlColor, SDL_FPoint{0.0f, 0.0f}});
    }
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       nullptr, 0);
  }

  void Draw(const SpriteCommand& command) {
    // The art reports whether it drew the sprite; on false the placeholder is drawn instead.
    if (art != nullptr && art->Draw(command)) {
      return;
    }
    const PlaceholderGeometry geometry = BuildPlaceholderGeometry(command);
    // Nothing is visible: the fill amount is zero or less, or the destination is empty.
    if (geometry.body.empty()) {
      return;
    }
    const Color body = PlaceholderColor(command.sprite).Modulate(command.tint);
    DrawTriangles(geometry.body, body);
    // A partly filled sprite has no marker, and it gets no label either.
    if (geometry.marker.empty()) {
      return;
    }
    DrawTriangles(geometry.marker, MarkerColorOf(body));
    DrawLabel(command, body);
  }

  void DrawLabel(const SpriteCommand& command, Color body) {
    if (text == nullptr) {
      return;
    }
    const std::string label = PlaceholderLabel(command.sprite);
    // The smaller limit wins. A label of 8 characters on a 100 by 50 shape may be 20 pixels by
    // height but 80 / 5.2, about 15.4, by width, so it is drawn at 15.
    const float byHeight = command.dest.height * kLabelHeightShare;
    // Keep the label inside the shape: a label character is about 0.65 em wide.
    const float byWidth = command.dest.width * 0.8f / (0.65f * static_cast<float>(label.size()));
    const float pixels = std::min(byHeight, byWidth);
    if (pixels < kMinLabelPixels) {
      return;
    }
    const auto* entry = text->Texture(renderer, kLatinFace, PixelSize(pixels), label);
    if (entry == nullptr) {
      return;
    }
    // The ink takes the body's alpha, so the label fades together with its shape.
    const Color::Bytes ink = LabelColorOn(body).WithAlpha(body.a).ToBytes();
    SDL_SetTextureColorMod(entry->texture, ink.r, ink.g, ink.b);
    SDL_SetTextureAlphaMod(entry->texture, ink.a);
    const float w = static_cast<float>(entry->width);
    const float h = static_cast<float>(entry->height);
    const SDL_FRect dest{command.dest.x + (command.dest.width - w) * 0.5f,
                         command.dest.y + (command.dest.height - h) * 0.5f, w, h};
    // With no centre given, SDL turns the label about the middle of dest, which is also the middle
    // of the sprite, so both rotate together. The sprite's flips are left out, which keeps the
    // label readable.
    SDL_RenderCopyExF(renderer, entry->texture, nullptr, &dest, command.rotationDegrees, nullptr,
                      SDL_FLIP_NONE);
  }

  void Draw(const TextCommand& command) {
    if (text == nullptr || command.text.empty()) {
      return;
    }
    const TextLayout layout =
        LayOutText(command.text, command.color, command.fontSize, *text, command.wrapWidth);
    const int pixels = PixelSize(command.fontSize);
    // The block as a whole is placed vertically once; each line is then placed horizontally by its
    // own width, so centred lines of different length are each centred.
    float top =
        AlignBlock(command.rect, layout.width, layout.height, command.horizontal, command.vertical)
            .y;
    for (const TextLine& line : layout.lines) {
      const float left =
          AlignBlock(command.rect, line.width, line.height, command.horizontal, VerticalAlign::Top)
              .x;
      for (const TextPiece& piece : line.pieces) {
        const Color::Bytes color = piece.color.ToBytes();
        // Skipping a fully transparent piece here also avoids rendering a texture for it.
        if (color.a == 0) {
          continue;
        }
        const auto* entry = text->Texture(renderer, piece.face, pixels, piece.text);
        if (entry == nullptr) {
          continue;
        }
        SDL_SetTextureColorMod(entry->texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(entry->texture, color.a);
        // Faces differ in ascent, so each piece sits on the line's common baseline.
        const float y = top + line.ascent - text->FontAscent(piece.face, pixels);
        // On whole pixels (as the software renderer places it): a text texture is drawn one
        // texel to a pixel, and at a half-pixel offset a GPU renderer samples on the texel edges,
        // shifting some columns by one.
        const SDL_FRect dest{std::floor(left + piece.x), std::floor(y),
                             static_cast<float>(entry->width), static_cast<float>(entry->height)};
        SDL_RenderCopyF(renderer, entry->texture, nullptr, &dest);
      }
      top += line.height;
    }
  }

  void Draw(const PushClipCommand& command) {
    // Storing the intersection means a nested clip can only shrink the area, and a pop brings the
    // outer clip back without recomputing it.
    clipStack.push_back(clipStack.empty() ? command.rect
                                          : Rect::Intersect(clipStack.back(), command.rect));
    ApplyClip();
  }

  void Draw(const PopClipCommand&) {
    if (clipStack.empty()) {
      Log().debug("Clip pop without a push ignored");
      return;
    }
    clipStack.pop_back();
    ApplyClip();
  }

  RenderStatus SaveScreenshot(const std::string& path) {
    // SDL may queue drawing calls; without the flush the surface could lack the latest ones.
    SDL_RenderFlush(renderer);
    if (surface != nullptr) {
      if (IMG_SavePNG(surface, path.c_str()) != 0) {
        return RenderStatus::Failure("cannot write " + path + ": " + IMG_GetError());
      }
      return RenderStatus::Ok();
    }
    int width = 0;
    int height = 0;
    // The size is asked for in output pixels, which on a high-density display can differ from the
    // window's size.
    SDL_GetRendererOutputSize(renderer, &width, &height);
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shot == nullptr) {
      return RenderStatus::Failure(std::string("cannot capture the frame: ") + SDL_GetError());
    }
    RenderStatus status = RenderStatus::Ok();
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                             shot->pitch) != 0) {
      status = RenderStatus::Failure(std::string("cannot read the frame: ") + SDL_GetError());
    } else if (IMG_SavePNG(shot, path.c_str()) != 0) {
      status = RenderStatus::Failure("cannot write " + path + ": " + IMG_GetError());
    }
    SDL_FreeSurface(shot);
    return status;
  }
};

std::unique_ptr<SdlRenderer> SdlRenderer::Create(const SdlRendererOptions& options,
                                                 RenderStatus& status) {
  auto impl = std::make_unique<Impl>();
  const char* driver = SDL_getenv("SDL_VIDEODRIVER");
  const bool offscreenDriver = driver != nullptr && SDL_strcasecmp(driver, "offscreen") == 0;
  // The window is tried only if neither the option nor the environment asks for offscreen drawing;
  // a failed attempt leads to the surface as well.
  if (options.offscreen || offscreenDriver || !impl->OpenWindow(options)) {
    status = impl->OpenSurface(options);
    if (!status) {
      Log().error("Renderer unavailable: {}", status.error());
      return nullptr;
    }
  }
  SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
  // A failure here isn't fatal: text stays null, the text commands draw nothing, and layout works
  // with fixed advances.
  impl->ttfStarted = TTF_Init() == 0;
  if (impl->ttfStarted) {
    // No font is opened yet; that happens when a text first needs one. The measurer is built on
    // this cache, so the widths callers see match what is drawn.
    impl->text = std::make_unique<TtfTextCache>(options.latinFont, options.cjkFont);
    impl->measurer = std::make_unique<LayoutTextMeasurer>(*impl->text);
  } else {
    Log().warn("Text drawing unavailable: {}", TTF_GetError());
    impl->measurer = std::make_unique<FixedAdvanceTextMeasurer>();
  }
  if (!options.artFolder.empty()) {
    // Comes after the renderer exists, since the art is given it. While art is null, every sprite
    // is drawn as a placeholder.
    impl->art = std::make_unique<SvgSpriteTextures>(
        impl->renderer, SvgArt::Open(options.artFolder),
        ArtPixelsForScreenHeight(options.size.height),
        options.artCacheFolder.empty()
            ? std::filesystem::path()
            : std::filesystem::path(options.artCacheFolder) / kArtAtlasCacheFile);
  }
  status = RenderStatus::Ok();
  // The constructor is private, so std::make_unique couldn't call it.
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::BeginFrame(Color clear) {
  if (impl_->art != nullptr) {
    impl_->art->BeginFrame();
  }
  SDL_RenderSetClipRect(impl_->renderer, nullptr);
  impl_->SetColor(clear.ToBytes());
  SDL_RenderClear(impl_->renderer);
}

void SdlRenderer::Submit(const DrawList& list) {
  Impl& impl = *impl_;
  // With an empty stack ApplyClip turns SDL's clipping off and clears clippedOut, so each list
  // starts unclipped.
  impl.clipStack.clear();
  impl.ApplyClip();
  const std::vector<const DrawCommand*>& sorted = list.Sorted();
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const DrawCommand* command = sorted[i];
    // Clip commands are handled even while everything is clipped out. Otherwise the stack would
    // lose its matching pushes and pops, and drawing might not resume.
    const bool isClip = std::holds_alternative<PushClipCommand>(command->body) ||
                        std::holds_alternative<PopClipCommand>(command->body);
    if (!isClip && impl.clippedOut) {
      continue;
    }
    // A run of fills in one colour goes to SDL in one call: each call costs far more than a
    // small rectangle's pixels, and a floor's tiles are hundreds of them.
    if (const auto* fill = std::get_if<FillRectCommand>(&command->body)) {
      const Color::Bytes colour = fill->color.ToBytes();
      impl.rects.clear();
      // The run starts with the current command, so it holds at least one rectangle. It ends at
      // the first other kind of command or other colour, which keeps the drawing order and means
      // the clip can't change within it.
      std::size_t next = i;
      for (; next < sorted.size(); ++next) {
        const auto* same = std::get_if<FillRectCommand>(&sorted[next]->body);
        if (same == nullptr || same->color.ToBytes() != colour) {
          break;
        }
        impl.rects.push_back(
            SDL_FRect{same->rect.x, same->rect.y, same->rect.width, same->rect.height});
      }
      impl.SetColor(colour);
      SDL_RenderFillRectsF(impl.renderer, impl.rects.data(), static_cast<int>(impl.rects.size()));
      // The loop's own increment then lands on the first command after the run: fills at 4 to 6
      // give next 7, i becomes 6, and the loop goes on at 7.
      i = next - 1;
      continue;
    }
    std::visit([&impl](const auto& body) { impl.Draw(body); }, command->body);
  }
  // A list that forgot a pop must not clip the next one.
  impl.clipStack.clear();
  impl.ApplyClip();
}

RenderStatus SdlRenderer::EndFrame() {
  RenderStatus status = RenderStatus::Ok();
  if (!impl_->pendingScreenshot.empty()) {
    // Taken before presenting, because the back buffer's content isn't guaranteed afterwards. A
    // failed screenshot is reported in the status, but the frame is still presented.
    status = impl_->SaveScreenshot(impl_->pendingScreenshot);
    if (!status) {
      Log().warn("Screenshot failed: {}", status.error());
    }
    // Cleared after a failure too, so each request is tried once.
    impl_->pendingScreenshot.clear();
  }
  SDL_RenderPresent(impl_->renderer);
  if (impl_->text != nullptr) {
    impl_->text->EndFrame();
  }
  if (impl_->art != nullptr) {
    impl_->art->EndFrame();
  }
  return status;
}

ScreenSize SdlRenderer::GetScreenSize() const {
  if (impl_->surface != nullptr) {
    return {impl_->surface->w, impl_->surface->h};
  }
  ScreenSize size;
  // Asked anew on each call, so a resized window reports its current size.
  SDL_GetRendererOutputSize(impl_->renderer, &size.width, &size.height);
  return size;
}

const TextMeasurer& SdlRenderer::Measurer() const {
  // Create sets a measurer whether or not SDL_ttf started, so this is never null. The reference is
  // valid as long as the renderer lives.
  return *impl_->measurer;
}

RenderStatus SdlRenderer::RequestScreenshot(std::string path) {
  if (path.empty()) {
    return RenderStatus::Failure("a screenshot needs a file path");
  }
  // Only remembers the path; the file is written by the next EndFrame, whose status tells whether
  // that worked. A second request before then replaces the first.
  impl_->pendingScreenshot = std::move(path);
  return RenderStatus::Ok();
}

bool SdlRenderer::IsOffscreen() const {
  return impl_->surface != nullptr;
}

std::size_t SdlRenderer::CachedTextCount() const {
  return impl_->text != nullptr ? impl_->text->TextureCount() : 0;
}

std::size_t SdlRenderer::DrawingCount() const {
  // art is null when no art folder was given, and the count is then 0.
  return impl_->art != nullptr ? impl_->art->SpriteCount() : 0;
}

bool SdlRenderer::DrawingsFromCache() const {
  return impl_->art != nullptr && impl_->art->FromCache();
}

std::size_t SdlRenderer::DrawingBytes() const {
  return impl_->art != nullptr ? impl_->art->PageBytes() + impl_->art->StoredBytes() : 0;
}

void SdlRenderer::FinishDrawings() {
  // Without art there is nothing to rasterise, so the call does nothing.
  if (impl_->art != nullptr) {
    impl_->art->Finish();
  }
}

std::size_t SdlRenderer::SharperRasterCount() const {
  return impl_->art != nullptr ? impl_->art->SharperRasterCount() : 0;
}

}  // namespace engine
