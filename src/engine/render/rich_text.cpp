/*
 * Turns tagged text into coloured runs in one pass from left to right. A stack holds the colours
 * in force, and literalStart marks where the text not yet emitted begins. A recognised tag flushes
 * that text through Append and then pushes or pops a colour; StripRichText reuses the same pass
 * and drops the colours.
 */
#include "engine/render/rich_text.h"

#include <optional>

namespace engine {
namespace {

constexpr std::string_view kOpenPrefix = "<color=";
constexpr std::string_view kClose = "</color>";

std::optional<Color> ParseColorValue(std::string_view value) {
  // The length check keeps a lone quote from counting as its own closing quote.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return Color::FromHex(value);
}

void Append(std::vector<TextRun>& runs, std::string_view text, Color color) {
  if (text.empty()) {
    return;
  }
  // Neighbouring runs of equal colour are merged, so a tag that changes nothing does not split the
  // text.
  if (!runs.empty() && runs.back().color == color) {
    runs.back().text.append(text);
    return;
  }
  runs.push_back(TextRun{std::string(text), color});
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color base) {
  std::vector<TextRun> runs;
  std::vector<Color> stack{base};
  std::size_t literalStart = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] != '<') {
      ++pos;
      continue;
    }
    const std::string_view rest = text.substr(pos);
    std::optional<Color> opened;
    std::size_t tagLength = 0;
    bool closes = false;
    if (rest.starts_with(kOpenPrefix)) {
      const auto end = rest.find('>');
      if (end != std::string_view::npos) {
        opened = ParseColorValue(rest.substr(kOpenPrefix.size(), end - kOpenPrefix.size()));
        tagLength = end + 1;
      }
    } else if (rest.starts_with(kClose) && stack.size() > 1) {
      closes = true;
      tagLength = kClose.size();
    }
    if (!opened && !closes) {
      // Only pos moves on; literalStart stays, so the '<' is emitted with the text around it.
      ++pos;
      continue;
    }
    // The text before the tag must go out before the stack changes, as it belongs to the old
    // colour.
    Append(runs, text.substr(literalStart, pos - literalStart), stack.back());
    if (opened) {
      Color color = *opened;
      color.a *= base.a;
      stack.push_back(color);
    } else {
      stack.pop_back();
    }
    pos += tagLength;
    literalStart = pos;
  }
  Append(runs, text.substr(literalStart), stack.back());
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string plain;
  for (const auto& run : ParseRichText(text, Color::White())) {
    plain += run.text;
  }
  return plain;
}

}  // namespace engine
