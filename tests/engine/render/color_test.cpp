#include "engine/render/color.h"

#include <gtest/gtest.h>

#include <optional>

namespace engine {
namespace {

struct HexCase {
  const char* text;
  std::optional<Color> expected;
};

const HexCase kHexCases[] = {
    {"#FF0000", Color{255, 0, 0, 255}},
    {"#00ff7f", Color{0, 255, 127, 255}},
    {"#12345678", Color{0x12, 0x34, 0x56, 0x78}},
    {"#F80", Color{255, 136, 0, 255}},
    {"#000", Color{0, 0, 0, 255}},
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

TEST(ColorModulate, WhiteKeepsAndBlackClears) {
  const Color c{200, 100, 50, 255};
  EXPECT_EQ(c.Modulate(Color::White()), c);
  EXPECT_EQ(c.Modulate(Color{0, 0, 0, 0}), (Color{0, 0, 0, 0}));
  EXPECT_EQ(c.Modulate(Color{255, 255, 255, 128}).a, 128);
  EXPECT_EQ(c.Modulate(Color{128, 255, 255, 255}).r, 100);
}

}  // namespace
}  // namespace engine
