#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/color.h"

namespace engine {

struct TextRun {
  std::string text;
  Color color;

  bool operator==(const TextRun&) const = default;
};

// Splits a text into runs of one colour. "<color=#RRGGBB>" (also "#RGB", "#RRGGBBAA", with or
// without quotes around the value) starts a colour, "</color>" returns to the enclosing one;
// tags nest. A tag we do not understand, a bad colour value or an unmatched closing tag stays
// in the text as written, so a typo in a translation shows on screen instead of eating words.
// A colour's alpha is multiplied by the base alpha so a fading text fades its tagged words too.
std::vector<TextRun> ParseRichText(std::string_view text, Color base);

// The visible characters of a rich text, tags removed.
std::string StripRichText(std::string_view text);

}  // namespace engine
