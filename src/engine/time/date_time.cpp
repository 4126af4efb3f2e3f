/*
 * Converts between ticks, Unix seconds, calendar fields and text. Ticks are the hub: calendar
 * fields pass through a day count relative to 1970, and both parsers collect fields with a Scanner
 * and hand them to FromCivil, which decides whether the date exists. Results outside the calendar
 * are clamped by the DateTime constructor, so the saturating helpers before it only have to keep
 * 64-bit arithmetic from wrapping.
 */
#include "engine/time/date_time.h"

#include <time.h>

#include <array>
#include <limits>

#include <fmt/format.h>

namespace engine {
namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochDays = DateTime::kUnixEpochTicks / DateTime::kTicksPerDay;

// Order matters: ParseHttpDate compares the index with DayOfWeek, where Sunday is 0.
constexpr std::array<std::string_view, 7> kDayNames = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // The year is made to start in March, which puts the leap day last, so the days before each
  // month are the same in all years. January 1970 becomes month index 10 of year 1969, counting
  // March as 0.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Month lengths from March on follow a pattern that this integer formula sums: April gives (153
  // * 1 + 2) / 5 = 31, the days of March.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year era has 146097 days, and 719468 days separate 0000-03-01 from 1970-01-01. The
  // latter gives era 4 and doe 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil; the time of day is left at midnight for ToCivil to fill in.
CivilDateTime CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days so that dividing by 365 gives the year. On the era's last day, 146096
  // - 100 + 4 - 1 = 145999, which gives 399 rather than 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  CivilDateTime civil;
  civil.year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0));
  civil.month = static_cast<int>(m);
  civil.day = static_cast<int>(d);
  return civil;
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  // A sum can overflow only when both operands have the same sign, so the sign of b alone picks
  // the end.
  if (__builtin_add_overflow(a, b, &sum))
    return b > 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
  return sum;
}

std::int64_t SaturatingMultiply(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product))
    return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min()
                              : std::numeric_limits<std::int64_t>::max();
  return product;
}

// Reads text character by character; every step fails closed, so a parse is all or nothing.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }

  // Moves forward only on a match, so a caller can try an optional part and carry on from the same
  // place.
  bool Literal(std::string_view expected) {
    if (text_.substr(pos_, expected.size()) != expected)
      return false;
    pos_ += expected.size();
    return true;
  }

  // Between minDigits and maxDigits ASCII digits.
  std::optional<int> Number(std::size_t minDigits, std::size_t maxDigits) {
    int value = 0;
    std::size_t count = 0;
    // Stops at maxDigits even if more digits follow; the next Literal or AtEnd then rejects the
    // surplus.
    while (count < maxDigits && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      value = value * 10 + (text_[pos_] - '0');
      ++pos_;
      ++count;
    }
    if (count < minDigits)
      return std::nullopt;
    return value;
  }

  // The index of the name that comes next, out of a fixed list of equal-length names.
  template <std::size_t N>
  std::optional<int> Name(const std::array<std::string_view, N>& names) {
    for (std::size_t i = 0; i < N; ++i) {
      if (Literal(names[i]))
        return static_cast<int>(i);
    }
    return std::nullopt;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
  return DateTime(SaturatingAdd(kUnixEpochTicks, SaturatingMultiply(seconds, kTicksPerSecond)));
}

std::int64_t DateTime::ToUnixSeconds() const {
  const std::int64_t sinceEpoch = ticks_ - kUnixEpochTicks;
  // Round toward minus infinity so instants before 1970 fall into the right second.
  std::int64_t seconds = sinceEpoch / kTicksPerSecond;
  // One tick before 1970 divides to 0 with remainder -1, so it becomes second -1.
  if (sinceEpoch % kTicksPerSecond < 0)
    --seconds;
  return seconds;
}

std::optional<DateTime> DateTime::FromCivil(const CivilDateTime& c) {
  // The month is checked before DaysInMonth uses it as an array index, and the day before its cast
  // to unsigned.
  if (c.year < 1 || c.year > 9999 || c.month < 1 || c.month > 12 || c.day < 1 ||
      c.day > DaysInMonth(c.year, c.month) || c.hour < 0 || c.hour > 23 || c.minute < 0 ||
      c.minute > 59 || c.second < 0 || c.second > 59)
    return std::nullopt;
  const std::int64_t days =
      DaysFromCivil(c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day)) +
      kUnixEpochDays;
  const std::int64_t seconds = (c.hour * 60 + c.minute) * 60 + c.second;
  return DateTime(days * kTicksPerDay + seconds * kTicksPerSecond);
}

CivilDateTime DateTime::ToCivil() const {
  // Ticks are not negative here, because the constructor clamps them, so plain division and
  // remainder already round down.
  const std::int64_t days = ticks_ / kTicksPerDay;
  const std::int64_t secondOfDay = (ticks_ % kTicksPerDay) / kTicksPerSecond;
  CivilDateTime civil = CivilFromDays(days - kUnixEpochDays);
  civil.hour = static_cast<int>(secondOfDay / 3600);
  civil.minute = static_cast<int>(secondOfDay / 60 % 60);
  civil.second = static_cast<int>(secondOfDay % 60);
  return civil;
}

DateTime DateTime::AddSeconds(std::int64_t seconds) const {
  return AddTicks(SaturatingMultiply(seconds, kTicksPerSecond));
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
  return DateTime(SaturatingAdd(ticks_, ticks));
}

DayOfWeek DateTime::WeekDay() const {
  // 0001-01-01 was a Monday.
  return static_cast<DayOfWeek>((ticks_ / kTicksPerDay + 1) % 7);
}

std::string DateTime::ToLogText() const {
  const CivilDateTime c = ToCivil();
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", c.year, c.month, c.day, c.hour,
                     c.minute, c.second);
}

std::optional<DateTime> DateTime::ParseHttpDate(std::string_view text) {
  Scanner in(text);
  const auto dayName = in.Name(kDayNames);
  if (!dayName || !in.Literal(", "))
    return std::nullopt;
  const auto day = in.Number(2, 2);
  if (!day || !in.Literal(" "))
    return std::nullopt;
  const auto month = in.Name(kMonthNames);
  if (!month || !in.Literal(" "))
    return std::nullopt;
  const auto year = in.Number(4, 4);
  if (!year || !in.Literal(" "))
    return std::nullopt;
  const auto hour = in.Number(2, 2);
  if (!hour || !in.Literal(":"))
    return std::nullopt;
  const auto minute = in.Number(2, 2);
  if (!minute || !in.Literal(":"))
    return std::nullopt;
  const auto second = in.Number(2, 2);
  if (!second || !in.Literal(" GMT") || !in.AtEnd())
    return std::nullopt;
  const auto parsed = FromCivil({*year, *month + 1, *day, *hour, *minute, *second});
  if (!parsed || static_cast<int>(parsed->WeekDay()) != *dayName)
    return std::nullopt;
  return parsed;
}

std::optional<DateTime> DateTime::ParseUsDate(std::string_view text) {
  Scanner in(text);
  CivilDateTime c;
  const auto month = in.Number(1, 2);
  if (!month || !in.Literal("/"))
    return std::nullopt;
  const auto day = in.Number(1, 2);
  if (!day || !in.Literal("/"))
    return std::nullopt;
  const auto year = in.Number(4, 4);
  if (!year)
    return std::nullopt;
  c.year = *year;
  c.month = *month;
  c.day = *day;
  if (!in.AtEnd()) {
    if (!in.Literal(" "))
      return std::nullopt;
    const auto hour = in.Number(1, 2);
    if (!hour || !in.Literal(":"))
      return std::nullopt;
    const auto minute = in.Number(2, 2);
    if (!minute)
      return std::nullopt;
    c.hour = *hour;
    c.minute = *minute;
    if (in.Literal(":")) {
      const auto second = in.Number(2, 2);
      if (!second)
        return std::nullopt;
      c.second = *second;
    }
    if (!in.AtEnd()) {
      const bool am = in.Literal(" AM");
      if (!am && !in.Literal(" PM"))
        return std::nullopt;
      // 12-hour clock: 12 AM is midnight and 12 PM is noon.
      if (c.hour < 1 || c.hour > 12)
        return std::nullopt;
      // The remainder turns 12 into 0 before the half-day is added: 12 AM gives 0, 12 PM gives 12
      // and 3 PM gives 15.
      c.hour = c.hour % 12 + (am ? 0 : 12);
    }
    if (!in.AtEnd())
      return std::nullopt;
  }
  // Without AM or PM the hour has not been range-checked yet; FromCivil rejects 24 and up, as well
  // as days such as 2/30.
  return FromCivil(c);
}

// When the zone is two hours east, 12:00 UTC reads back as 14:00 and the result is 7200. If the
// conversion fails the offset is 0, so ToLocalTime returns UTC unchanged.
std::int64_t LocalUtcOffsetSeconds(DateTime utc) {
  const time_t instant = static_cast<time_t>(utc.ToUnixSeconds());
  tm local{};
  if (localtime_r(&instant, &local) == nullptr)
    return 0;
  // timegm reads the local fields back as if they were UTC; the difference is the offset.
  return static_cast<std::int64_t>(timegm(&local)) - static_cast<std::int64_t>(instant);
}

// The result carries no mark that it was shifted, so converting it again would add an offset
// twice.
DateTime ToLocalTime(DateTime utc) {
  return utc.AddSeconds(LocalUtcOffsetSeconds(utc));
}

}  // namespace engine
