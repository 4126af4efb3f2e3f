/*
 * Checks how sprites without artwork are shown: a colour derived from the name's hash, a short
 * label, and an ink that stands out on that colour. The sample names are shared by the tests for
 * distinct colours and for brightness.
 */
#include "engine/render/placeholder_style.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <tuple>

namespace engine {
namespace {

struct HashCase {
  const char* name;
  std::uint32_t expected;
};

// Published FNV-1a test vectors: the colour of a sprite must not change between builds,
// machines or runs, or screenshots stop being comparable.
const HashCase kHashCases[] = {
    {"", 0x811c9dc5u},
    {"a", 0xe40c292cu},
    {"foobar", 0xbf9cf968u},
};

TEST(PlaceholderColor, HashIsFnv1a) {
  for (const auto& c : kHashCases) {
    EXPECT_EQ(HashSpriteName(c.name), c.expected) << c.name;
  }
}

// Colours must differ between all of these names, so a name added here can fail the test by
// landing on a colour already taken.
const char* const kSpriteNames[] = {
    "icon_gem",    "icon_gold",   "icon_gem_pack",  "btn_close",      "btn_ok",
    "desk_01",     "desk_02",     "machine_coffee", "machine_burger", "cat_chef",
    "cat_cashier", "customer_01", "customer_02",    "car_red",        "bubble_order",
    "bg_popup",    "frame_item",  "badge_new",      "gauge_fill",     "suitcase_gold",
};

TEST(PlaceholderColor, SameNameSameColourAndNamesTellApart) {
  std::set<std::tuple<int, int, int>> seen;
  for (const char* name : kSpriteNames) {
    const Color::Bytes color = PlaceholderColor(name).ToBytes();
    // Passing a separate std::string copy shows that the colour depends on the characters, not on
    // the pointer.
    EXPECT_EQ(PlaceholderColor(name), PlaceholderColor(std::string(name))) << name;
    EXPECT_EQ(color.a, 255) << name;
    seen.insert({color.r, color.g, color.b});
  }
  // The set drops duplicates, so two names sharing a colour make it smaller than the list.
  EXPECT_EQ(seen.size(), std::size(kSpriteNames));
}

TEST(PlaceholderColor, StaysBrightEnoughToShowOnADarkScreen) {
  for (const char* name : kSpriteNames) {
    const Color::Bytes color = PlaceholderColor(name).ToBytes();
    // Only the strongest channel has to reach 170, so saturated colours pass as well as pale ones.
    EXPECT_GE(int{std::max({color.r, color.g, color.b})}, 170) << name;
  }
}

struct LabelCase {
  const char* name;
  const char* expected;
};

// Words split at underscores, slashes, dashes and inner capitals, and give up to three initials. A
// last part made of digits gives its last two: desk_2024 becomes D24. A single word keeps two
// letters, and a name with nothing usable gives a question mark.
const LabelCase kLabelCases[] = {
    {"icon_gem_pack", "IGP"},
    {"Desk_02", "D02"},
    {"desk_2024", "D24"},
    {"Gem", "Ge"},
    {"x", "X"},
    {"gemPackLarge", "GPL"},
    {"ui/btn-close", "UBC"},
    {"a_b_c_d", "ABC"},
    {"007", "07"},
    {"__", "?"},
    {"", "?"},
};

TEST(PlaceholderLabel, InitialsAndLastNumber) {
  for (const auto& c : kLabelCases) {
    EXPECT_EQ(PlaceholderLabel(c.name), c.expected) << c.name;
  }
}

TEST(PlaceholderLabel, InkContrastsWithTheBody) {
  EXPECT_EQ(LabelColorOn(Color::FromBytes(250, 250, 200)), Color::Black());
  EXPECT_EQ(LabelColorOn(Color::FromBytes(40, 40, 120)), Color::White());
}

}  // namespace
}  // namespace engine
