#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Counting and cutting text by visible characters (UTF-8 code points), for typing text out.
// With richText, a markup tag ("<color=#fff>", "</b>") is invisible and never cut in half.

std::size_t VisibleLength(std::string_view text, bool richText);

// The beginning of text that shows visibleCount characters, together with the tags that
// directly follow the last of them (so a closing tag appears with the character it closes).
std::string RevealPrefix(std::string_view text, std::size_t visibleCount, bool richText);

}  // namespace engine
