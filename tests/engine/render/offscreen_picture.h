#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/render/color.h"

namespace engine::testing {

// Screenshots land next to the test program, in the build folder, wherever it is run from.
inline std::string ShotPath(const std::string& name) {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  const auto folder = error ? std::filesystem::path(".") : program.parent_path();
  return (folder / (name + ".png")).string();
}

// A PNG read back from disk, so the checks see exactly what a reviewer would.
class Picture {
 public:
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

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Uint32> pixels_;
};

// Colours from the software renderer may be off by a little after blending; alpha is not
// compared.
inline ::testing::AssertionResult Near(Color::Bytes actual, Color wanted, int tolerance = 2) {
  const Color::Bytes expected = wanted.ToBytes();
  const auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b)) {
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << ","
                                         << int(actual.b) << ") wanted (" << int(expected.r) << ","
                                         << int(expected.g) << "," << int(expected.b) << ")";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace engine::testing
