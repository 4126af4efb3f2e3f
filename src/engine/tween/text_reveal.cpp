#include "engine/tween/text_reveal.h"

namespace engine {
namespace {

// Length in bytes of the tag starting at i, or 0 when text[i] does not open a whole tag.
std::size_t TagLength(std::string_view text, std::size_t i) {
  if (text[i] != '<') {
    return 0;
  }
  for (std::size_t j = i + 1; j < text.size(); ++j) {
    if (text[j] == '>') {
      return j - i + 1;
    }
    if (text[j] == '<') {
      return 0;
    }
  }
  return 0;
}

// Bytes of the UTF-8 code point starting at i (continuation bytes of a broken sequence are
// counted as characters of their own, so bad input still advances).
std::size_t CodePointLength(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 1;
  if (lead >= 0xF0) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
      return k;
    }
  }
  return length;
}

// Byte offset just past the visibleCount-th character and the tags that follow it.
std::size_t CutOffset(std::string_view text, std::size_t visibleCount, bool richText,
                      std::size_t* counted) {
  std::size_t i = 0;
  std::size_t seen = 0;
  while (i < text.size()) {
    if (richText) {
      if (const std::size_t tag = TagLength(text, i); tag > 0) {
        i += tag;
        continue;
      }
    }
    if (seen == visibleCount) {
      break;
    }
    i += CodePointLength(text, i);
    ++seen;
  }
  if (counted != nullptr) {
    *counted = seen;
  }
  return i;
}

}  // namespace

std::size_t VisibleLength(std::string_view text, bool richText) {
  std::size_t counted = 0;
  CutOffset(text, text.size() + 1, richText, &counted);
  return counted;
}

std::string RevealPrefix(std::string_view text, std::size_t visibleCount, bool richText) {
  return std::string(text.substr(0, CutOffset(text, visibleCount, richText, nullptr)));
}

}  // namespace engine
