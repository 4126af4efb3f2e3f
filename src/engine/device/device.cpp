/*
 * Gathers facts about the machine and the user's locale from environment variables, /proc, /sys
 * and system calls. The Device methods fetch the raw text and pass the harder parts to free
 * functions that work on strings alone, so parsing needs no real machine behind it. A fact that
 * cannot be read turns into a default such as 0, "en" or "Desktop" instead of an error, and
 * nothing is cached between calls.
 */
#include "engine/device/device.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/device/file_io.h"

namespace engine {
namespace {

// /proc and /sys files are small; anything bigger is not what we expect to read.
constexpr std::size_t kMaxFactFileBytes = 64 * 1024;

std::optional<std::string> ReadSmallText(const char* path) {
  const auto bytes = ReadFile(path, kMaxFactFileBytes);
  if (!bytes)
    return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool IsAsciiAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

// The first variable with a value decides alone: if LC_ALL holds a name that cannot be parsed, the
// result is English and LANG is not tried.
LocaleParts CurrentLocale() {
  // LC_ALL overrides every category, LANG is the default for all of them.
  for (const char* variable : {"LC_ALL", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0')
      return ParseLocaleName(value);
  }
  return ParseLocaleName("");
}

// Control characters go first and spaces are trimmed after, so "X1 \n" gives "X1". A name of
// nothing but spaces and control characters gives an empty string, which ChooseDeviceModel takes
// as unusable.
std::string CleanName(std::string_view name) {
  std::string cleaned;
  for (const char c : name) {
    // Where char is signed, the bytes of non-ASCII UTF-8 text are negative and would be dropped as
    // control characters without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7f)
      cleaned += c;
  }
  const auto first = cleaned.find_first_not_of(' ');
  if (first == std::string::npos)
    return {};
  return cleaned.substr(first, cleaned.find_last_not_of(' ') - first + 1);
}

}  // namespace

LocaleParts ParseLocaleName(std::string_view name) {
  const LocaleParts fallback{"en", ""};
  // Cuts the codeset and modifier: "pt_BR.UTF-8" becomes "pt_BR". With neither present,
  // find_first_of gives npos and substr keeps the whole name.
  name = name.substr(0, name.find_first_of(".@"));
  const auto underscore = name.find('_');
  const std::string_view language = name.substr(0, underscore);
  const std::string_view country =
      underscore == std::string_view::npos ? std::string_view{} : name.substr(underscore + 1);

  // "C" with one letter and "POSIX" with five both end here, as does an empty name.
  if (language.size() < 2 || language.size() > 3)
    return fallback;
  LocaleParts parts;
  for (const char c : language) {
    if (!IsAsciiAlpha(c))
      return fallback;
    parts.language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // Two letters, or a three-digit region such as "419" for Latin America.
  const bool letters = country.size() == 2 && IsAsciiAlpha(country[0]) && IsAsciiAlpha(country[1]);
  const bool region = country.size() == 3 && IsAsciiDigit(country[0]) && IsAsciiDigit(country[1]) &&
                      IsAsciiDigit(country[2]);
  // A country of any other shape is dropped while the language stays, so "de_XYZ" gives "de" and
  // an empty country.
  if (letters || region) {
    for (const char c : country)
      parts.country += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return parts;
}

// Walks the text line by line and stops at the first MemTotal line, good or bad. "MemTotal:
// 16384000 kB" gives 16384000 / 1024 = 16000.
std::optional<int> ParseMemTotalMb(std::string_view meminfo) {
  constexpr std::string_view kKey = "MemTotal:";
  std::size_t pos = 0;
  while (pos < meminfo.size()) {
    const auto end = meminfo.find('\n', pos);
    std::string_view line = meminfo.substr(pos, end == std::string_view::npos ? end : end - pos);
    // Moved on before the line is examined, so the continue below cannot loop on the same line. A
    // last line without a newline ends the walk.
    pos = end == std::string_view::npos ? meminfo.size() : end + 1;
    if (line.substr(0, kKey.size()) != kKey)
      continue;
    line.remove_prefix(kKey.size());
    while (!line.empty() && line.front() == ' ')
      line.remove_prefix(1);
    long long kb = 0;
    std::size_t digits = 0;
    while (digits < line.size() && IsAsciiDigit(line[digits])) {
      // Leaves room for the multiplication by ten and one more digit, since signed overflow would
      // be undefined behaviour. A number too long for this counts as malformed.
      if (kb > std::numeric_limits<long long>::max() / 10 - 9)
        return std::nullopt;
      kb = kb * 10 + (line[digits] - '0');
      ++digits;
    }
    // The unit must follow the digits exactly; trailing text or another unit makes the line
    // malformed, because the division below assumes kB.
    if (digits == 0 || line.substr(digits) != " kB")
      return std::nullopt;
    const long long mb = kb / 1024;
    // A total beyond the range of int is capped, as the cast would otherwise change its value.
    if (mb > std::numeric_limits<int>::max())
      return std::numeric_limits<int>::max();
    return static_cast<int>(mb);
  }
  return std::nullopt;
}

std::string ChooseDeviceModel(std::string_view productName, std::string_view hostName) {
  for (const std::string_view candidate : {productName, hostName}) {
    std::string cleaned = CleanName(candidate);
    if (!cleaned.empty())
      return cleaned;
  }
  return "Desktop";
}

int Device::MemoryMb() {
  const auto meminfo = ReadSmallText("/proc/meminfo");
  if (!meminfo)
    return 0;
  return ParseMemTotalMb(*meminfo).value_or(0);
}

std::string Device::AppVersion() {
  return WHISKER_VERSION;
}

std::string Device::Language() {
  return CurrentLocale().language;
}

std::string Device::Country() {
  return CurrentLocale().country;
}

std::string Device::Model() {
  const std::string product = ReadSmallText("/sys/class/dmi/id/product_name").value_or("");
  // Zero-filled and passed one byte short, so a name that fills the space still ends in a
  // terminator.
  char host[256] = {};
  if (::gethostname(host, sizeof(host) - 1) != 0)
    host[0] = '\0';
  return ChooseDeviceModel(product, host);
}

std::string Device::OperatingSystem() {
  utsname info{};
  if (::uname(&info) != 0)
    return "Linux";
  return std::string("Linux ") + info.release;
}

}  // namespace engine
