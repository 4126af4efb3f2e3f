// Arbitrary text as an HTTP "date" header and as an en-US date of the master data: each parser
// gives a date inside the calendar or nothing, and the game clock's fallback never fails.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/time/time_system.h"
#include "engine/log/log.h"
#include "engine/time/date_time.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::SetLogLevel(spdlog::level::off);
    return true;
  }();
  static_cast<void>(quiet);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto inRange = [](engine::DateTime date) {
    return date.Ticks() >= 0 && date.Ticks() <= engine::DateTime::kMaxTicks;
  };
  if (const auto http = engine::DateTime::ParseHttpDate(text); http && !inRange(*http)) {
    std::abort();
  }
  if (const auto us = engine::DateTime::ParseUsDate(text); us && !inRange(*us)) {
    std::abort();
  }
  if (!inRange(TimeSystem::GetConvertUSTimeFromString(text))) {
    std::abort();
  }
  TimeSystem::SetStandardTimeFromHeader(std::string(text));
  // A clock still a century short of the end: "now plus a while" always has room.
  if (TimeSystem::GetCurTime().Ticks() >
      engine::DateTime::kMaxTicks - engine::DateTime::kTicksPerDay * 36'000) {
    std::abort();
  }
  return 0;
}
