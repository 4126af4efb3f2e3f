/*
 * Estimates text size without fonts: colour tags are stripped first, then the widest line and the
 * line count are scaled by fixed factors and the font size.
 */
#include "engine/ui/text_measure.h"

#include <algorithm>

namespace engine {

std::string StripColorTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const std::string_view rest = text.substr(i);
      const bool opening = rest.starts_with("<color=");
      const bool closing = rest.starts_with("</color>");
      const std::size_t end = rest.find('>');
      // A colour tag with no closing '>' is kept as plain text, as are all other tags.
      if ((opening || closing) && end != std::string_view::npos) {
        i += end + 1;
        continue;
      }
    }
    out.push_back(text[i]);
    ++i;
  }
  return out;
}

Vec2 FixedAdvanceTextMeasurer::Measure(std::string_view text, float fontSize) const {
  const std::string plain = StripColorTags(text);
  // Starts at 1, so empty text is still one line high.
  int lines = 1;
  int column = 0;
  int widest = 0;
  for (const char c : plain) {
    if (c == '\n') {
      ++lines;
      column = 0;
      continue;
    }
    // Continuation bytes of UTF-8 belong to the character before them.
    if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) {
      ++column;
      widest = std::max(widest, column);
    }
  }
  // "Hi" at size 20 gives 2 × 0.55 × 20 = 22 wide and 1 × 1.2 × 20 = 24 high.
  return {static_cast<float>(widest) * kAdvance * fontSize,
          static_cast<float>(lines) * kLineHeight * fontSize};
}

}  // namespace engine
