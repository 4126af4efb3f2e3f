/*
 * Tests how text is measured, cut into lines and coloured pieces, aligned in a rectangle and
 * wrapped to a width. All of it runs on fixed advance metrics, with no font involved, so each
 * expected number can be worked out by hand. LayOutText turns a tagged string into lines of
 * pieces; small helpers flatten that result to what a test compares, either each piece's text,
 * face and position or just the text of each line.
 */
#include "engine/render/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/text_measurer.h"

namespace engine {
namespace {

// The width is that of the widest line and the height counts all lines. "ab한" at 20 is 2 * 11 + 20
// = 42 wide; "ab\nabcd" is 44 wide and 2 * 24 = 48 high.
struct MeasureCase {
  const char* text;
  float fontSize;
  TextSize expected;
};

// Fixed metrics: narrow 0.55 em, wide 1 em, lines 1.2 em.
const MeasureCase kMeasureCases[] = {
    {"", 20, {0, 24}},
    {"abcd", 20, {44, 24}},
    {"abcd", 10, {22, 12}},
    {"한국", 20, {40, 24}},
    {"日本語", 10, {30, 12}},
    {"ab한", 20, {42, 24}},
    {"<color=#FF0000>abcd</color>", 20, {44, 24}},
    {"ab\nabcd", 20, {44, 48}},
    {"abcd\n", 20, {44, 48}},
    {"\r\n", 20, {0, 48}},
};

// The table also fixes the edge cases: empty text is still one line high, a trailing newline opens
// another empty line, "\r\n" is a single break without width, and colour tags take no room.
TEST(FixedAdvanceMeasure, SizesFollowTheDocumentedMetric) {
  const FixedAdvanceTextMeasurer measurer;
  for (const auto& c : kMeasureCases) {
    const TextSize size = measurer.MeasureText(c.text, c.fontSize);
    EXPECT_NEAR(size.width, c.expected.width, 0.001f) << c.text;
    EXPECT_NEAR(size.height, c.expected.height, 0.001f) << c.text;
  }
}

// Leaves out the colour, which the test checks separately. In the expected values face 0 is the
// narrow one and face 1 the wide one. The defaulted comparison matches x exactly, without
// tolerance.
struct PieceView {
  std::string text;
  int face;
  float x;
  bool operator==(const PieceView&) const = default;
};

std::vector<std::vector<PieceView>> Pieces(const TextLayout& layout) {
  std::vector<std::vector<PieceView>> lines;
  for (const auto& line : layout.lines) {
    auto& out = lines.emplace_back();
    for (const auto& piece : line.pieces) {
      out.push_back({piece.text, piece.face, piece.x});
    }
  }
  return lines;
}

TEST(TextLayout, BreaksPiecesAtColourFaceAndLineChanges) {
  const FixedAdvanceMetrics metrics;
  // Positions add up the widths before them: "ab " is 3 * 5.5 = 16.5 and "cd" adds 11, giving
  // 27.5. A space joins the piece it follows, and x starts at zero again on the next line.
  const auto layout =
      LayOutText("ab <color=#FF0000>cd</color>한국 어\nx", Color::White(), 10, metrics);
  const std::vector<std::vector<PieceView>> expected = {
      {{"ab ", 0, 0.0f}, {"cd", 0, 16.5f}, {"한국 어", 1, 27.5f}},
      {{"x", 0, 0.0f}},
  };
  EXPECT_EQ(Pieces(layout), expected);
  // Stops the test before the indexing below if the line count is wrong.
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_EQ(layout.lines[0].pieces[1].color, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
  // The space inside the Korean piece is measured with the wide face: 4 characters of 1 em.
  EXPECT_NEAR(layout.lines[0].width, 27.5f + 40.0f, 0.001f);
}

// Centre and middle split the spare room: 100 + (200 - 40) / 2 = 180 and 50 + (30 - 10) / 2 = 60.
// Right and bottom put all of it in front: 300 - 40 = 260 and 80 - 10 = 70.
struct AlignCase {
  HorizontalAlign horizontal;
  VerticalAlign vertical;
  TextOrigin expected;
};

// A 40 x 10 block in the rect (100, 50, 200, 30).
const AlignCase kAlignCases[] = {
    {HorizontalAlign::Left, VerticalAlign::Top, {100, 50}},
    {HorizontalAlign::Center, VerticalAlign::Middle, {180, 60}},
    {HorizontalAlign::Right, VerticalAlign::Bottom, {260, 70}},
    {HorizontalAlign::Right, VerticalAlign::Top, {260, 50}},
    {HorizontalAlign::Left, VerticalAlign::Bottom, {100, 70}},
};

TEST(TextLayout, AlignsTheBlockInsideTheRect) {
  for (const auto& c : kAlignCases) {
    const TextOrigin origin = AlignBlock({100, 50, 200, 30}, 40, 10, c.horizontal, c.vertical);
    EXPECT_FLOAT_EQ(origin.x, c.expected.x)
        << static_cast<int>(c.horizontal) << "/" << static_cast<int>(c.vertical);
    EXPECT_FLOAT_EQ(origin.y, c.expected.y)
        << static_cast<int>(c.horizontal) << "/" << static_cast<int>(c.vertical);
  }
}

// The same formula goes negative, (10 - 30) / 2 = -10, and must not be clamped to the rectangle's
// edge, so the block sticks out equally on both sides.
TEST(TextLayout, OverflowingBlockCentresOnTheRect) {
  const TextOrigin origin =
      AlignBlock({0, 0, 10, 10}, 30, 30, HorizontalAlign::Center, VerticalAlign::Middle);
  EXPECT_FLOAT_EQ(origin.x, -10.0f);
  EXPECT_FLOAT_EQ(origin.y, -10.0f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Joins the pieces so that the wrap table depends only on where lines break and not on how colour
// or face splits them.
std::vector<std::string> LineTexts(const TextLayout& layout) {
  std::vector<std::string> lines;
  for (const auto& line : layout.lines) {
    std::string text;
    for (const auto& piece : line.pieces) {
      text += piece.text;
    }
    lines.push_back(text);
  }
  return lines;
}

struct WrapCase {
  const char* what;
  const char* text;
  float wrapWidth;  // at 10 px: a narrow character is 5.5 px, a wide one 10 px
  std::vector<std::string> lines;
};

// "aaa bbb" is 7 * 5.5 = 38.5 wide, so it fits 40 and also exactly 38.5, because the space at the
// break is dropped and not measured. The overlong word gets 22 / 5.5 = 4 characters a line.
TEST(TextLayout, WrapsLongLinesAtTheLastBreakThatFits) {
  const WrapCase cases[] = {
      {"no wrap width keeps one line", "aaa bbb ccc", 0.0f, {"aaa bbb ccc"}},
      {"short enough", "aaa bbb", 100.0f, {"aaa bbb"}},
      {"breaks after the last fitting space", "aaa bbb ccc", 40.0f, {"aaa bbb", "ccc"}},
      {"a trailing space does not count", "aaa bbb ccc", 38.5f, {"aaa bbb", "ccc"}},
      {"one word a line", "aaa bbb ccc", 20.0f, {"aaa", "bbb", "ccc"}},
      {"an overlong word breaks between characters", "aaaaaaaaaa", 22.0f, {"aaaa", "aaaa", "aa"}},
      {"newlines still break", "aa\nbb cc", 15.0f, {"aa", "bb", "cc"}},
      {"wide characters break anywhere", "日本語の文章です", 30.0f, {"日本語", "の文章", "です"}},
      {"a Latin word next to wide text stays whole", "ab日本", 12.0f, {"ab", "日", "本"}},
      {"colour tags are kept across the break",
       "<color=#FF0000>aaa bbb</color> ccc",
       40.0f,
       {"aaa bbb", "ccc"}},
  };
  const FixedAdvanceMetrics metrics;
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TextLayout layout = LayOutText(c.text, Color::White(), 10, metrics, c.wrapWidth);
    EXPECT_EQ(LineTexts(layout), c.lines);
    // A width of zero turns wrapping off, so there is no limit to check. The small slack allows
    // for rounding when advances are summed.
    if (c.wrapWidth > 0.0f) {
      for (const auto& line : layout.lines) {
        EXPECT_LE(line.width, c.wrapWidth + 0.001f);
      }
    }
    EXPECT_NEAR(layout.height, 12.0f * static_cast<float>(c.lines.size()), 0.001f);
  }
}

// The colour ends just before the space where the line breaks, so the second line must start in
// the default white and not carry on in red.
TEST(TextLayout, WrappedColoursStayWithTheirWords) {
  const FixedAdvanceMetrics metrics;
  const TextLayout layout =
      LayOutText("<color=#FF0000>aaa bbb</color> ccc", Color::White(), 10, metrics, 40.0f);
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_EQ(layout.lines[0].pieces.front().color, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(layout.lines[1].pieces.front().color, Color::White());
}

}  // namespace
}  // namespace engine
