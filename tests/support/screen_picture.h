#pragma once

// Screenshot checks shared by the engine's and the game's tests: draw a frame offscreen, read
// the PNG back, and look at the pixels where the layout says things are.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/geometry/rect.h"
#include "engine/render/color.h"
#include "engine/render/draw_list.h"
#include "engine/render/placeholder_style.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets/image.h"

namespace screentest {

using engine::Color;
using engine::Rect;

// Screenshots land next to the test program, in the build folder, wherever it is run from.
inline std::string ShotPath(const std::string& name) {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  const auto folder = error ? std::filesystem::path(".") : program.parent_path();
  return (folder / (name + ".png")).string();
}

inline bool NearBytes(Color::Bytes a, Color::Bytes b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// A PNG read back from disk, so the checks see exactly what a reviewer would. Boxes are in
// screen pixels (y down) and are clipped to the picture.
class Picture {
 public:
  Picture() = default;
  explicit Picture(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
      return;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (argb == nullptr) {
      return;
    }
    width_ = argb->w;
    height_ = argb->h;
    pixels_.resize(static_cast<std::size_t>(width_ * height_));
    for (int y = 0; y < height_; ++y) {
      const auto* row = static_cast<const Uint32*>(argb->pixels) + y * (argb->pitch / 4);
      std::copy(row, row + width_, pixels_.begin() + y * width_);
    }
    SDL_FreeSurface(argb);
  }

  bool Loaded() const { return !pixels_.empty(); }
  int Width() const { return width_; }
  int Height() const { return height_; }

  Color::Bytes At(int x, int y) const {
    const Uint32 p = pixels_[static_cast<std::size_t>(y * width_ + x)];
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
            static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)};
  }

  // Pixels inside the box that differ from the colour.
  int CountOtherThan(Color colour, int left, int top, int right, int bottom) const {
    const Color::Bytes color = colour.ToBytes();
    int count = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        count += At(x, y) == color ? 0 : 1;
      }
    }
    return count;
  }

  // Share (0..1) of the box's pixels within `tolerance` of the colour; 0 for an empty box.
  double ShareNear(Color colour, const Rect& box, int tolerance = 3) const {
    const Color::Bytes wanted = colour.ToBytes();
    int near = 0;
    int total = 0;
    ForEach(box, [&](int x, int y) {
      ++total;
      near += NearBytes(At(x, y), wanted, tolerance) ? 1 : 0;
    });
    return total == 0 ? 0.0 : static_cast<double>(near) / total;
  }

  // Pixels of the box farther than `tolerance` from the surface colour: ink drawn on it.
  int CountInk(const Rect& box, Color surface, int tolerance = 24) const {
    const Color::Bytes under = surface.ToBytes();
    int ink = 0;
    ForEach(box, [&](int x, int y) { ink += NearBytes(At(x, y), under, tolerance) ? 0 : 1; });
    return ink;
  }

 private:
  template <class F>
  void ForEach(const Rect& box, F&& visit) const {
    const int left = std::max(0, static_cast<int>(std::lround(box.x)));
    const int top = std::max(0, static_cast<int>(std::lround(box.y)));
    const int right = std::min(width_, static_cast<int>(std::lround(box.XMax())));
    const int bottom = std::min(height_, static_cast<int>(std::lround(box.YMax())));
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        visit(x, y);
      }
    }
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<Uint32> pixels_;
};

// Colours from the software renderer may be off by a little after blending; alpha is not
// compared.
inline ::testing::AssertionResult Near(Color::Bytes actual, Color wanted, int tolerance = 2) {
  const Color::Bytes expected = wanted.ToBytes();
  if (!NearBytes(actual, expected, tolerance)) {
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << ","
                                         << int(actual.b) << ") wanted (" << int(expected.r) << ","
                                         << int(expected.g) << "," << int(expected.b) << ")";
  }
  return ::testing::AssertionSuccess();
}

// `top` blended over an opaque `below`, the way the renderer composes a translucent shape.
inline Color Over(Color top, Color below) {
  const auto mix = [&](float a, float b) { return a * top.a + b * (1.0f - top.a); };
  return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 1.0f};
}

// The colour an image's body is drawn in: its own for a plain rectangle, the sprite's
// placeholder colour tinted by it otherwise.
inline Color BodyColour(const engine::Image& image) {
  return image.HasSprite() ? engine::PlaceholderColor(image.Sprite()).Modulate(image.Color())
                           : image.Color();
}

inline Rect Inset(const Rect& r, float by) {
  return {r.x + by, r.y + by, r.width - 2.0f * by, r.height - 2.0f * by};
}

// Where the UI walk puts a graphic, in screen pixels (y down): what the renderer is told to
// fill. Empty when the graphic is not drawn at all.
inline std::optional<Rect> ScreenRectOf(engine::UiSystem& ui, const engine::Graphic& graphic) {
  std::optional<Rect> found;
  ui.CollectDraws([&](const engine::UiDrawItem& item) {
    if (item.graphic == &graphic) {
      found = item.rect;
    }
  });
  return found;
}

// Draws the UI in one frame with the offscreen software renderer over `clear`, writes the PNG
// to `path` and reads it back (an empty picture when any step fails).
inline Picture ShootUi(engine::UiSystem& ui, const std::string& path, Color clear,
                       engine::ScreenSize size = engine::kDefaultScreenSize) {
  engine::SdlRendererOptions options;
  options.offscreen = true;
  options.size = size;
  engine::RenderStatus status = engine::RenderStatus::Ok();
  auto renderer = engine::SdlRenderer::Create(options, status);
  if (!renderer) {
    ADD_FAILURE() << status.error();
    return {};
  }
  engine::DrawList list;
  engine::EmitDrawList(ui, list);
  std::filesystem::remove(path);
  if (!renderer->RequestScreenshot(path)) {
    ADD_FAILURE() << "screenshot refused: " << path;
    return {};
  }
  renderer->BeginFrame(clear);
  renderer->Submit(list);
  const engine::RenderStatus drawn = renderer->EndFrame();
  if (!drawn) {
    ADD_FAILURE() << drawn.error();
    return {};
  }
  Picture picture(path);
  if (!picture.Loaded()) {
    ADD_FAILURE() << "no picture at " << path;
  }
  return picture;
}

// At least `share` of the box (less an `inset` where edges blend) shows the colour.
inline ::testing::AssertionResult Shows(const Picture& picture, const Rect& box, Color colour,
                                        double share = 0.95, float inset = 2.0f) {
  const Rect inner = Inset(box, inset);
  if (inner.IsEmpty()) {
    return ::testing::AssertionFailure() << "the box is empty";
  }
  const double seen = picture.ShareNear(colour, inner);
  if (seen < share) {
    const Color::Bytes c = colour.ToBytes();
    const Color::Bytes mid =
        picture.At(std::clamp(static_cast<int>(inner.Center().x), 0, picture.Width() - 1),
                   std::clamp(static_cast<int>(inner.Center().y), 0, picture.Height() - 1));
    return ::testing::AssertionFailure()
           << "only " << seen * 100.0 << "% of the box at (" << box.x << ", " << box.y << ") "
           << box.width << " x " << box.height << " is (" << int(c.r) << "," << int(c.g) << ","
           << int(c.b) << "); its middle is (" << int(mid.r) << "," << int(mid.g) << ","
           << int(mid.b) << ")";
  }
  return ::testing::AssertionSuccess();
}

// Edges of a box, for InkInside. A left-aligned text starts at its box's left edge, so only
// the other edges tell whether it spills over.
enum Edge : unsigned { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8, kAllEdges = 15 };

// Something (a text, an icon) is drawn on the box's surface, and all of it stays inside: at
// least `minInk` pixels differ from the surface, and a band `margin` pixels wide just inside
// each of the given edges is bare surface, so ink cut off by the edge or spilling over fails.
inline ::testing::AssertionResult InkInside(const Picture& picture, const Rect& box, Color surface,
                                            unsigned edges = kAllEdges, int minInk = 40,
                                            float margin = 3.0f) {
  const int ink = picture.CountInk(Inset(box, margin), surface);
  if (ink < minInk) {
    return ::testing::AssertionFailure()
           << "only " << ink << " ink pixels in the box at (" << box.x << ", " << box.y << ") "
           << box.width << " x " << box.height;
  }
  const struct {
    Edge edge;
    Rect band;
  } bands[] = {
      {kTop, {box.x, box.y, box.width, margin}},
      {kBottom, {box.x, box.YMax() - margin, box.width, margin}},
      {kLeft, {box.x, box.y, margin, box.height}},
      {kRight, {box.XMax() - margin, box.y, margin, box.height}},
  };
  for (const auto& [edge, band] : bands) {
    if ((edges & edge) == 0) {
      continue;
    }
    if (const int touching = picture.CountInk(band, surface); touching > 0) {
      return ::testing::AssertionFailure()
             << touching << " ink pixels on the edge of the box at (" << box.x << ", " << box.y
             << ") " << box.width << " x " << box.height;
    }
  }
  return ::testing::AssertionSuccess();
}

// `inner` lies within `outer` (a pixel of slack for rounding).
inline ::testing::AssertionResult Within(const Rect& inner, const Rect& outer) {
  if (inner.x + 1.0f < outer.x || inner.y + 1.0f < outer.y || inner.XMax() > outer.XMax() + 1.0f ||
      inner.YMax() > outer.YMax() + 1.0f) {
    return ::testing::AssertionFailure()
           << "(" << inner.x << ", " << inner.y << ") " << inner.width << " x " << inner.height
           << " is not inside (" << outer.x << ", " << outer.y << ") " << outer.width << " x "
           << outer.height;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace screentest
