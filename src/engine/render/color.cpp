/*
 * Parses a hex colour string into a Color. The shape of the text is checked first, then HexDigit
 * turns each character into 0..15, and pairs of digits become the bytes handed to FromBytes. A
 * wrong length or a bad digit gives nullopt, so no partly read colour gets out.
 */
#include "engine/render/color.h"

namespace engine {
namespace {

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
  if (text.empty() || text.front() != '#') {
    return std::nullopt;
  }
  text.remove_prefix(1);
  if (text.size() != 3 && text.size() != 6 && text.size() != 8) {
    return std::nullopt;
  }
  int digits[8] = {};
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto digit = HexDigit(text[i]);
    if (!digit) {
      return std::nullopt;
    }
    digits[i] = *digit;
  }
  // Multiplying by 17 writes a digit twice: 8 * 17 = 136, which is 0x88.
  if (text.size() == 3) {
    // "#F80" is "#FF8800".
    return FromBytes(static_cast<std::uint8_t>(digits[0] * 17),
                     static_cast<std::uint8_t>(digits[1] * 17),
                     static_cast<std::uint8_t>(digits[2] * 17));
  }
  const auto byteAt = [&](int i) {
    return static_cast<std::uint8_t>(digits[i] * 16 + digits[i + 1]);
  };
  const std::uint8_t alpha = text.size() == 8 ? byteAt(6) : std::uint8_t{255};
  return FromBytes(byteAt(0), byteAt(2), byteAt(4), alpha);
}

}  // namespace engine
