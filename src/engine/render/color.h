#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Straight-alpha colour with channels in 0..1: what screens, settings and sprites hold and what
// tweens and alphas multiply. A renderer or a pixel buffer takes 8-bit channels through
// FromBytes / ToBytes at the point it needs them, and nowhere else.
struct Color {
  // The 8-bit form SDL, PNG pixels and the art tools use.
  struct Bytes {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    constexpr bool operator==(const Bytes&) const = default;
  };

  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f)
      : r(red), g(green), b(blue), a(alpha) {}
  // Whole numbers alone are almost always 8-bit channels written by habit ({255, 0, 0, 255});
  // say so with FromBytes, or write the 0..1 values as floats.
  template <std::integral R, std::integral G, std::integral B, std::integral A>
  Color(R, G, B, A) = delete;
  template <std::integral R, std::integral G, std::integral B>
  Color(R, G, B) = delete;

  constexpr bool operator==(const Color&) const = default;

  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  static constexpr Color FromBytes(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                   std::uint8_t alpha = 255) {
    return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
            static_cast<float>(blue) / 255.0f, static_cast<float>(alpha) / 255.0f};
  }
  static constexpr Color FromBytes(Bytes bytes) {
    return FromBytes(bytes.r, bytes.g, bytes.b, bytes.a);
  }
  // Each channel clamped to 0..1 and rounded to the nearest byte.
  Bytes ToBytes() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }
  static std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
  }

  // Reads "#RGB", "#RRGGBB" or "#RRGGBBAA" (the leading '#' is required); nullopt otherwise.
  static std::optional<Color> FromHex(std::string_view text);

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  // Component-wise product, the way a tint colours an image.
  constexpr Color Modulate(Color tint) const {
    return {r * tint.r, g * tint.g, b * tint.b, a * tint.a};
  }

  // Unclamped: t outside [0, 1] extrapolates.
  static constexpr Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
};

}  // namespace engine
