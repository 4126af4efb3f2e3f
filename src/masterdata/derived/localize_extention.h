#pragma once

#include <concepts>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/config.h"
#include "engine/math/big_integer.h"
#include "masterdata/localize.h"

namespace Varnholt {

// Texts of the Localize table in the player's language.
class LocalizeExtention {
 public:
  // The player's language is owned by the player data; it hands this class a way to read it.
  // Until then (and after setting an empty function) texts are English.
  static void SetLanguageSource(std::function<Config::Language()> source);
  static Config::Language CurrentLanguage();

  // The text of key in the current language, or "empty!!" followed by the key when the table
  // has no such row. A language without a column of its own reads the en column.
  static std::string GetString(const Localize& table, std::string_view key);
  static std::string GetString(const Localize& table, std::string_view key,
                               Config::Language language);

  // GetString with "{0}", "{1}", ... replaced by the arguments. The text comes from data, so it
  // is never used as a format string: a placeholder without an argument, or a brace that is not
  // a placeholder, stays as written ("{{" and "}}" stand for one brace).
  static std::string GetFormat(const Localize& table, std::string_view key,
                               std::span<const std::string> args);
  template <class... Args>
  static std::string GetFormat(const Localize& table, std::string_view key, const Args&... args) {
    const std::vector<std::string> texts{ToText(args)...};
    return GetFormat(table, key, std::span<const std::string>(texts));
  }

  static std::string FillPlaceholders(std::string_view text, std::span<const std::string> args);

 private:
  template <class T>
  static std::string ToText(const T& value) {
    if constexpr (std::is_integral_v<T>) {
      return std::to_string(value);
    } else if constexpr (std::is_same_v<T, engine::BigInteger>) {
      return value.ToString();
    } else {
      static_assert(std::is_convertible_v<const T&, std::string_view>,
                    "format arguments are texts, integers or big integers");
      return std::string(std::string_view(value));
    }
  }
};

}  // namespace Varnholt
