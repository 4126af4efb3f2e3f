/*
 * Turns key text into an int, accepting it only when std::from_chars consumes all of it: "12"
 * passes, "12a" does not.
 */
#include "masterdata/table.h"

namespace Varnholt {

std::optional<int> ParseKeyInt(std::string_view text) {
  int value = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (text.empty() || ec != std::errc() || ptr != end)
    return std::nullopt;
  return value;
}

}  // namespace Varnholt
