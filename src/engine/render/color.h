#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// 8-bit straight-alpha colour, the form both SDL and the art tools use.
struct Color {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;

  constexpr bool operator==(const Color&) const = default;

  static constexpr Color White() { return {255, 255, 255, 255}; }
  static constexpr Color Black() { return {0, 0, 0, 255}; }

  // Reads "#RGB", "#RRGGBB" or "#RRGGBBAA" (the leading '#' is required); nullopt otherwise.
  static std::optional<Color> FromHex(std::string_view text);

  // Component-wise product, the way a tint colours an image.
  constexpr Color Modulate(Color tint) const {
    return {Mul(r, tint.r), Mul(g, tint.g), Mul(b, tint.b), Mul(a, tint.a)};
  }

 private:
  static constexpr std::uint8_t Mul(std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>((x * y + 127) / 255);
  }
};

}  // namespace engine
