#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// Decodes the code point at text[pos] and moves pos past it. A malformed or truncated sequence
// yields U+FFFD and skips one byte, so a bad string never stalls a loop.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

// True for the code points East Asian scripts draw at full width (Hangul, kana, CJK ideographs,
// full-width forms).
bool IsWideCodePoint(char32_t cp);

}  // namespace engine
