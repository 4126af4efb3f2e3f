/*
 * Finds a text by key and language and fills its numbered placeholders. GetFormat goes through
 * GetString, which picks the column by CurrentLanguage, and hands the text to FillPlaceholders.
 * The language comes from one process-wide callback that is asked again on each such lookup, so
 * nothing here has to be refreshed when it changes.
 */
#include "masterdata/derived/localize_extention.h"

#include <charconv>

namespace Varnholt {

namespace {

constexpr std::string_view kMissingTextMarker = "empty!!";

// The function-local static is built on first use, so the source can be set even while other
// static objects are still being initialised.
std::function<Config::Language()>& LanguageSource() {
  static std::function<Config::Language()> source;
  return source;
}

}  // namespace

void LocalizeExtention::SetLanguageSource(std::function<Config::Language()> source) {
  LanguageSource() = std::move(source);
}

Config::Language LocalizeExtention::CurrentLanguage() {
  const auto& source = LanguageSource();
  return source ? source() : Config::Language::en;
}

std::string LocalizeExtention::GetString(const Localize& table, std::string_view key) {
  return GetString(table, key, CurrentLanguage());
}

std::string LocalizeExtention::GetString(const Localize& table, std::string_view key,
                                         Config::Language language) {
  const LocalizeData* row = table.GetData(key);
  if (row == nullptr) {
    std::string marker(kMissingTextMarker);
    marker += key;
    return marker;
  }
  switch (language) {
    case Config::Language::ko:
      return row->ko();
    case Config::Language::ja:
      return row->ja();
    case Config::Language::es:
      return row->es();
    case Config::Language::ptbr:
      return row->ptbr();
    default:
      return row->en();
  }
}

std::string LocalizeExtention::GetFormat(const Localize& table, std::string_view key,
                                         std::span<const std::string> args) {
  return FillPlaceholders(GetString(table, key), args);
}

std::string LocalizeExtention::FillPlaceholders(std::string_view text,
                                                std::span<const std::string> args) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and takes no
    // argument.
    if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
      out += c;
      i += 2;
      continue;
    }
    if (c == '{') {
      const std::size_t close = text.find('}', i + 1);
      if (close != std::string_view::npos && close > i + 1) {
        const std::string_view digits = text.substr(i + 1, close - i - 1);
        std::size_t index = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The text between the braces must parse completely: "{1x}" and "{-1}" stay as written, as
        // does "{2}" with two arguments.
        if (ec == std::errc() && end == digits.data() + digits.size() && index < args.size()) {
          // The argument goes straight to the output and is not scanned again, so braces inside it
          // are kept.
          out += args[index];
          i = close + 1;
          continue;
        }
      }
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace Varnholt
