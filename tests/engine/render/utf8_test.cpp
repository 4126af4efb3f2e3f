/*
 * Runs the UTF-8 decoder and the wide-character check over small tables of input. Decode hands the
 * same position back to NextCodePoint until the text is used up. The loop has no step of its own,
 * so it ends because the call moves the position forward on bad bytes too.
 */
#include "engine/render/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<char32_t> Decode(const std::string& text) {
  std::vector<char32_t> out;
  for (std::size_t pos = 0; pos < text.size();) {
    out.push_back(NextCodePoint(text, pos));
  }
  return out;
}

struct DecodeCase {
  const char* what;
  std::string bytes;
  std::vector<char32_t> expected;
};

// Bad input gives one U+FFFD per byte, so the cut-off pair E3 81 yields two. The "lone
// continuation" literal is split because the letter a is a hex digit and would join the escape
// before it.
const DecodeCase kDecodeCases[] = {
    {"ascii", "Ab", {U'A', U'b'}},
    {"two bytes", "\xC3\xA9", {0xE9}},
    {"hangul", "\xED\x95\x9C", {0xD55C}},
    {"four bytes", "\xF0\x9F\x90\xB1", {0x1F431}},
    {"lone continuation",
     "\x80"
     "a",
     {0xFFFD, U'a'}},
    {"truncated", "\xE3\x81", {0xFFFD, 0xFFFD}},
    {"bad continuation", "\xE3(a", {0xFFFD, U'(', U'a'}},
    {"overlong slash", "\xC0\xAF", {0xFFFD, 0xFFFD}},
    {"surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
    {"past the last code point", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    {"invalid lead", "\xFF", {0xFFFD}},
};

TEST(Utf8Decode, DecodesAndReplacesMalformedBytesOneAtATime) {
  for (const auto& c : kDecodeCases) {
    EXPECT_EQ(Decode(c.bytes), c.expected) << c.what;
  }
}

TEST(Utf8Width, EastAsianScriptsAreWide) {
  for (const char32_t cp : {U'가', U'힣', U'あ', U'カ', U'漢', U'！'}) {
    EXPECT_TRUE(IsWideCodePoint(cp)) << static_cast<unsigned>(cp);
  }
  for (const char32_t cp : {U'a', U'é', U'Ж', U' ', U'€'}) {
    EXPECT_FALSE(IsWideCodePoint(cp)) << static_cast<unsigned>(cp);
  }
}

}  // namespace
}  // namespace engine
