#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A calendar date and time of day in the proleptic Gregorian calendar, without a zone.
struct CivilDateTime {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;

  friend bool operator==(const CivilDateTime&, const CivilDateTime&) = default;
};

// A date as the save file stores it: 64-bit ticks of 100 ns since 0001-01-01 00:00:00. The zone
// is the caller's to know; the game keeps UTC and converts for display. Values are kept within
// 0001-01-01 .. 9999-12-31, and arithmetic saturates at those ends instead of overflowing.
class DateTime {
 public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86'400;
  // 1970-01-01 00:00:00 in ticks.
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
  // One tick before 10000-01-01.
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

  constexpr DateTime() = default;
  // Out-of-range ticks are clamped into the calendar's range.
  explicit constexpr DateTime(std::int64_t ticks)
      : ticks_(ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks)) {}

  static constexpr DateTime Min() { return DateTime(0); }
  static constexpr DateTime Max() { return DateTime(kMaxTicks); }

  constexpr std::int64_t Ticks() const { return ticks_; }

  static DateTime FromUnixSeconds(std::int64_t seconds);
  // Rounded down to the whole second.
  std::int64_t ToUnixSeconds() const;

  // Empty when a field is out of range (month 13, 30 February, hour 24, year 0 ...).
  static std::optional<DateTime> FromCivil(const CivilDateTime& civil);
  CivilDateTime ToCivil() const;

  DateTime AddSeconds(std::int64_t seconds) const;
  DateTime AddTicks(std::int64_t ticks) const;

  DayOfWeek WeekDay() const;
  // Midnight of the same calendar day.
  DateTime StartOfDay() const { return DateTime(ticks_ - ticks_ % kTicksPerDay); }

  // "2026-03-03 10:00:00", for logs only.
  std::string ToLogText() const;

  // The HTTP "date" header form "ddd, dd MMM yyyy HH:mm:ss 'GMT'", e.g.
  // "Tue, 03 Mar 2026 10:00:00 GMT", taken as UTC. Anything else is empty, including a day name
  // that does not match the date.
  static std::optional<DateTime> ParseHttpDate(std::string_view text);

  // US-style text, month first: "M/d/yyyy", optionally followed by " h:mm" or " h:mm:ss", with
  // or without " AM" / " PM" (12-hour when present, 24-hour when not). "3/4/2026" is 4 March.
  static std::optional<DateTime> ParseUsDate(std::string_view text);

  friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;

 private:
  std::int64_t ticks_ = 0;
};

// The zone's offset from UTC at the given instant, from the TZ setting, in seconds (east is
// positive). It changes across daylight-saving switches, so it is asked per instant.
std::int64_t LocalUtcOffsetSeconds(DateTime utc);
DateTime ToLocalTime(DateTime utc);

}  // namespace engine
