/*
 * Checks the parser that turns text with colour tags into runs of one colour each, and the
 * function that strips those tags. A base colour applies outside the tags and its alpha also fades
 * the tagged parts. Markup that is not a well-formed colour tag must come through as ordinary
 * text, in both functions.
 */
#include "engine/render/rich_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace engine {

// Readable failure output.
void PrintTo(const TextRun& run, std::ostream* os) {
  // GoogleTest finds PrintTo through the namespace of TextRun, so it must stay outside the unnamed
  // namespace. The channels are cast to int because bytes would print as characters, and the
  // stream is set back to decimal for whatever is printed next.
  const Color::Bytes c = run.color.ToBytes();
  *os << '"' << run.text << "\" #" << std::hex << int(c.r) << ',' << int(c.g) << ',' << int(c.b)
      << ',' << int(c.a) << std::dec;
}

namespace {

constexpr Color kBase = Color::FromBytes(10, 20, 30, 255);
constexpr Color kRed = Color::FromBytes(255, 0, 0, 255);
constexpr Color kGreen = Color::FromBytes(0, 255, 0, 255);

struct MarkupCase {
  const char* text;
  std::vector<TextRun> expected;
};

// Closing a nested tag returns to the colour around it, not to the base: after the green "g" the
// next "r" is red again, and only the outer closing tag brings back the base for "b". Neighbouring
// runs of one colour are joined, so "a" and "b" come back as a single "ab".
const MarkupCase kMarkupCases[] = {
    {"", {}},
    {"plain", {{"plain", kBase}}},
    {"a <color=#FF0000>red</color> word", {{"a ", kBase}, {"red", kRed}, {" word", kBase}}},
    {"<color=#F00>short</color>", {{"short", kRed}}},
    {"<color=\"#00FF00\">quoted</color>", {{"quoted", kGreen}}},
    {"<color='#00ff00'>lower</color>", {{"lower", kGreen}}},
    {"<color=#FF0000>r<color=#00FF00>g</color>r</color>b",
     {{"r", kRed}, {"g", kGreen}, {"r", kRed}, {"b", kBase}}},
    // Unclosed: the colour holds to the end.
    {"x<color=#FF0000>rest", {{"x", kBase}, {"rest", kRed}}},
    // Runs of one colour merge even across tags.
    {"<color=#FF0000>a</color><color=#FF0000>b</color>", {{"ab", kRed}}},
    // Mistakes stay visible as written.
    {"<color=red>named</color>", {{"<color=red>named</color>", kBase}}},
    {"<color=#GG0000>bad</color>", {{"<color=#GG0000>bad</color>", kBase}}},
    {"stray</color>", {{"stray</color>", kBase}}},
    {"<b>bold</b>", {{"<b>bold</b>", kBase}}},
    {"<color=#FF0000 no end", {{"<color=#FF0000 no end", kBase}}},
    {"1 < 2 > 0", {{"1 < 2 > 0", kBase}}},
    {"한국어 <color=#FF0000>빨강</color>", {{"한국어 ", kBase}, {"빨강", kRed}}},
};

TEST(RichText, SplitsIntoColouredRuns) {
  for (const auto& c : kMarkupCases) {
    EXPECT_EQ(ParseRichText(c.text, kBase), c.expected) << c.text;
  }
}

TEST(RichText, TagAlphaScalesWithTheBaseAlpha) {
  const Color fading = Color::FromBytes(10, 20, 30, 128);
  const auto runs = ParseRichText("<color=#FF000080>half</color>", fading);
  ASSERT_EQ(runs.size(), 1u);
  // Red, green and blue come from the tag alone, while the alphas multiply: 0x80 is 128, and 128 *
  // 128 / 255 is about 64.
  EXPECT_EQ(runs[0].color.ToBytes(), (Color::Bytes{255, 0, 0, 64}));
  const auto opaque = ParseRichText("<color=#FF0000>tag</color>", fading);
  ASSERT_EQ(opaque.size(), 1u);
  // A tag without alpha digits counts as opaque, so the base alpha of 128 passes through
  // unchanged.
  EXPECT_EQ(opaque[0].color.ToBytes().a, 128);
}

TEST(RichText, StripKeepsOnlyVisibleCharacters) {
  EXPECT_EQ(StripRichText("Gold <color=#FFD700>+120</color>!"), "Gold +120!");
  // Only colour tags are removed; other markup is visible text and stays.
  EXPECT_EQ(StripRichText("<b>x</b>"), "<b>x</b>");
}

}  // namespace
}  // namespace engine
