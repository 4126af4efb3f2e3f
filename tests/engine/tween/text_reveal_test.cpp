#include "engine/tween/text_reveal.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/tween/tween_manager.h"

namespace engine {
namespace {

struct RevealCase {
  const char* text;
  bool richText;
  std::size_t count;
  const char* expected;
};

constexpr RevealCase kRevealCases[] = {
    {"Hello", true, 0, ""},
    {"Hello", true, 3, "Hel"},
    {"Hello", true, 9, "Hello"},
    // A closing tag shows together with the character it closes; an opening one before its
    // first character.
    {"a<b>cd</b>e", true, 1, "a<b>"},
    {"a<b>cd</b>e", true, 3, "a<b>cd</b>"},
    {"<color=#ff0000>Hi</color>", true, 0, "<color=#ff0000>"},
    {"<color=#ff0000>Hi</color>", true, 2, "<color=#ff0000>Hi</color>"},
    // Without rich text, markup is just characters.
    {"a<b>c", false, 2, "a<"},
    // An unclosed bracket is text.
    {"1 < 2", true, 4, "1 < "},
    // Korean and Japanese characters are cut whole.
    {"\xEC\x95\x88\xEB\x85\x95", true, 1, "\xEC\x95\x88"},
    {"\xE3\x81\x82\xE3\x81\x84", true, 2, "\xE3\x81\x82\xE3\x81\x84"},
};

TEST(TextRevealTest, PrefixesCutWholeCharactersAndTags) {
  for (const RevealCase& c : kRevealCases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.count));
    EXPECT_EQ(RevealPrefix(c.text, c.count, c.richText), c.expected);
  }
}

TEST(TextRevealTest, VisibleLengthSkipsTagsOnlyInRichText) {
  EXPECT_EQ(VisibleLength("a<b>cd</b>e", true), 4u);
  EXPECT_EQ(VisibleLength("a<b>cd</b>e", false), 11u);
  EXPECT_EQ(VisibleLength("\xEC\x95\x88\xEB\x85\x95", true), 2u);
  EXPECT_EQ(VisibleLength("", true), 0u);
}

TEST(TextRevealTest, TypedTextGrowsWithTimeAndEndsWhole) {
  TweenManager tweens;
  std::vector<std::string> shown;
  tweens.TypeText([&](const std::string& s) { shown.push_back(s); }, "<b>abcd</b>", 0.2f, true)
      .SetEase(Ease::Linear);
  // Steps land half way between two characters, clear of rounding at the boundaries.
  tweens.Tick(0.025f, 0.025f);
  for (int i = 0; i < 4; ++i) {
    tweens.Tick(0.05f, 0.05f);
  }
  // Each visible length is handed over once, from nothing to the whole text.
  const std::vector<std::string> expected = {"<b>", "<b>a", "<b>ab", "<b>abc", "<b>abcd</b>"};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
}  // namespace engine
