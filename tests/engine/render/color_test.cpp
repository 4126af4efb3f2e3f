/*
 * Checks colour conversion from hex text to 0..1 channels and back to bytes, then the two
 * operations built on them, multiply and blend. Compile-time checks guard the constructors first.
 * Most expectations go through FromBytes and ToBytes, so the round-trip test supports the others:
 * if it fails, look there first.
 */
#include "engine/render/color.h"

#include <gtest/gtest.h>

#include <optional>
#include <type_traits>

namespace engine {
namespace {

// Whole numbers alone read as 8-bit channels by habit, so they do not compile as 0..1 values.
static_assert(!std::is_constructible_v<Color, int, int, int, int>);
static_assert(!std::is_constructible_v<Color, int, int, int>);
static_assert(std::is_constructible_v<Color, float, float, float, float>);
// One float among the arguments is enough to select the 0..1 constructor.
static_assert(std::is_constructible_v<Color, float, int, int, int>);

// An expected value of nullopt means the text must be refused.
struct HexCase {
  const char* text;
  std::optional<Color> expected;
};

// In the short form each digit is doubled: #F80 reads as FF, 88, 00, which is 255, 136, 0. Without
// alpha digits the colour is opaque. A missing #, or four or seven digits, is refused and not
// padded or cut.
const HexCase kHexCases[] = {
    {"#FF0000", Color::FromBytes(255, 0, 0, 255)},
    {"#00ff7f", Color::FromBytes(0, 255, 127, 255)},
    {"#12345678", Color::FromBytes(0x12, 0x34, 0x56, 0x78)},
    {"#F80", Color::FromBytes(255, 136, 0, 255)},
    {"#000", Color::FromBytes(0, 0, 0, 255)},
    {"FF0000", std::nullopt},
    {"#", std::nullopt},
    {"#FF00", std::nullopt},
    {"#FF00000", std::nullopt},
    {"#FF00GG", std::nullopt},
    {"", std::nullopt},
};

TEST(ColorFromHex, ReadsThreeSixAndEightDigitForms) {
  for (const auto& c : kHexCases) {
    EXPECT_EQ(Color::FromHex(c.text), c.expected) << c.text;
  }
}

TEST(ColorBytes, EveryByteSurvivesTheRoundTripAndChannelsClampAndRound) {
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
  // end.
  for (int v = 0; v <= 255; ++v) {
    const auto byte = static_cast<std::uint8_t>(v);
    const Color::Bytes bytes{byte, byte, byte, byte};
    ASSERT_EQ(Color::FromBytes(bytes).ToBytes(), bytes) << v;
  }
  // Out-of-range channels clamp to 0 and 255. In range, 0.5 * 255 = 127.5 rounds up to 128, while
  // 0.499 rounds down to 0.
  EXPECT_EQ((Color{-0.5f, 1.5f, 0.5f, 0.499f / 255.0f}.ToBytes()), (Color::Bytes{0, 255, 128, 0}));
  EXPECT_EQ(Color::White().ToBytes(), (Color::Bytes{255, 255, 255, 255}));
  EXPECT_EQ(Color::Clear().ToBytes(), (Color::Bytes{0, 0, 0, 0}));
}

TEST(ColorModulate, WhiteKeepsBlackClearsAndBytesRoundToNearest) {
  const Color c = Color::FromBytes(200, 100, 50, 255);
  EXPECT_EQ(c.Modulate(Color::White()), c);
  EXPECT_EQ(c.Modulate(Color::Clear()), Color::Clear());
  EXPECT_EQ(c.Modulate(Color::FromBytes(255, 255, 255, 128)).ToBytes().a, 128);
  // 200 * 128 / 255 is about 100.4, so the byte is 100.
  EXPECT_EQ(c.Modulate(Color::FromBytes(128, 255, 255, 255)).ToBytes().r, 100);
  // 8-bit product rounded to nearest, for every pair of channels.
  for (int x = 0; x <= 255; x += 5) {
    for (int y = 0; y <= 255; y += 3) {
      const Color a = Color::FromBytes(static_cast<std::uint8_t>(x), 0, 0);
      const Color b = Color::FromBytes(static_cast<std::uint8_t>(y), 0, 0);
      // Adding 127 before the integer division rounds to nearest: 5 * 27 = 135 gives 262 / 255 =
      // 1, as 0.53 should. No product falls exactly halfway, since 255 is odd.
      ASSERT_EQ(a.Modulate(b).ToBytes().r, (x * y + 127) / 255) << x << " x " << y;
    }
  }
}

TEST(ColorLerp, BlendsEveryChannelAndKeepsTheEnds) {
  const Color from{0.0f, 0.5f, 1.0f, 1.0f};
  const Color to{1.0f, 0.5f, 0.0f, 0.0f};
  EXPECT_EQ(Color::Lerp(from, to, 0.0f), from);
  EXPECT_EQ(Color::Lerp(from, to, 1.0f), to);
  EXPECT_EQ(Color::Lerp(from, to, 0.5f), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

}  // namespace
}  // namespace engine
