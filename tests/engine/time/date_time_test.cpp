/*
 * Pins down date conversion, arithmetic, parsing and local time against fixed tables and
 * hand-worked dates. A DateTime is a count of 100 ns ticks from the start of year 1, and the tests
 * move between it, civil fields and Unix seconds. Impossible fields and malformed text must give
 * an empty optional, while arithmetic out of range stops at Min or Max. The local-time tests
 * change the process's time zone and rely on their fixture to restore it.
 */
#include "engine/time/date_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/time/test_time.h"

namespace engine {
namespace {

// One instant in each of its forms. The second row of the table lies 10,000,000 ticks, one second,
// before the Unix epoch and so has unixSeconds -1.
struct KnownDate {
  CivilDateTime civil;
  std::int64_t ticks;
  std::int64_t unixSeconds;
  DayOfWeek weekDay;
};

// Ticks computed independently from the calendar; they are what older saves hold.
const KnownDate kKnownDates[] = {
    {{1, 1, 1, 0, 0, 0}, 0, -62135596800, DayOfWeek::Monday},
    {{1969, 12, 31, 23, 59, 59}, 621355967990000000, -1, DayOfWeek::Wednesday},
    {{1970, 1, 1, 0, 0, 0}, 621355968000000000, 0, DayOfWeek::Thursday},
    {{2000, 2, 29, 12, 34, 56}, 630874244960000000, 951827696, DayOfWeek::Tuesday},
    {{2026, 3, 3, 10, 0, 0}, 639081288000000000, 1772532000, DayOfWeek::Tuesday},
    {{9999, 12, 31, 23, 59, 59}, 3155378975990000000, 253402300799, DayOfWeek::Friday},
};

// Each row is converted in both directions, so an error that cancels itself out in a round trip
// still shows against the fixed numbers.
TEST(DateTimeCalendar, KnownDatesConvertBothWays) {
  for (const auto& k : kKnownDates) {
    const auto fromCivil = DateTime::FromCivil(k.civil);
    ASSERT_TRUE(fromCivil) << k.ticks;
    EXPECT_EQ(fromCivil->Ticks(), k.ticks);
    EXPECT_EQ(DateTime(k.ticks).ToCivil(), k.civil) << k.ticks;
    EXPECT_EQ(DateTime(k.ticks).ToUnixSeconds(), k.unixSeconds) << k.ticks;
    EXPECT_EQ(DateTime::FromUnixSeconds(k.unixSeconds).Ticks(), k.ticks);
    EXPECT_EQ(DateTime(k.ticks).WeekDay(), k.weekDay) << k.ticks;
  }
}

// Each entry breaks the range of one field or names a day its month lacks. 1900 has no 29 February
// because a century year is a leap year only when divisible by 400.
TEST(DateTimeCalendar, RejectsImpossibleFields) {
  const CivilDateTime bad[] = {
      {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {2026, 0, 1, 0, 0, 0},
      {2026, 13, 1, 0, 0, 0}, {2026, 1, 0, 0, 0, 0},  {2026, 1, 32, 0, 0, 0},
      {2026, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2026, 4, 31, 0, 0, 0},
      {2026, 1, 1, 24, 0, 0}, {2026, 1, 1, -1, 0, 0}, {2026, 1, 1, 0, 60, 0},
      {2026, 1, 1, 0, 0, 60},
  };
  for (const auto& c : bad)
    EXPECT_FALSE(DateTime::FromCivil(c)) << c.year << "-" << c.month << "-" << c.day << " "
                                         << c.hour << ":" << c.minute << ":" << c.second;
  EXPECT_TRUE(DateTime::FromCivil({2000, 2, 29, 0, 0, 0})) << "2000 is a leap year";
}

// The second case matters before the epoch: one tick earlier is -0.0000001 s, which must floor to
// -1 and not be cut towards zero.
TEST(DateTimeCalendar, SubSecondTicksRoundUnixSecondsDown) {
  EXPECT_EQ(DateTime(DateTime::kUnixEpochTicks + 9'999'999).ToUnixSeconds(), 0);
  EXPECT_EQ(DateTime(DateTime::kUnixEpochTicks - 1).ToUnixSeconds(), -1);
}

TEST(DateTimeArithmetic, AddSecondsCrossesDaysAndSaturates) {
  const auto start = *DateTime::FromCivil({2024, 2, 28, 23, 0, 0});
  // One hour reaches 29 February 2024 and the other 24 reach 1 March, so the leap day must be
  // counted. Going back 365 days crosses no leap day and lands on the same date a year earlier.
  EXPECT_EQ(start.AddSeconds(3600 * 25).ToCivil(), (CivilDateTime{2024, 3, 1, 0, 0, 0}));
  EXPECT_EQ(start.AddSeconds(-3600 * 24 * 365).ToCivil(), (CivilDateTime{2023, 2, 28, 23, 0, 0}));

  // A corrupt stored span must not wrap around into a plausible date.
  EXPECT_EQ(start.AddSeconds(INT64_MAX), DateTime::Max());
  EXPECT_EQ(start.AddSeconds(INT64_MIN), DateTime::Min());
  EXPECT_EQ(DateTime::Max().AddTicks(1), DateTime::Max());
  // Ten million ticks make a second, so scaling this value would overflow 64 bits. The range has
  // to be settled before multiplying.
  EXPECT_EQ(DateTime::FromUnixSeconds(INT64_MAX), DateTime::Max());
  EXPECT_EQ(DateTime::FromUnixSeconds(INT64_MIN), DateTime::Min());
  // The constructor clamps too, so a negative tick count cannot exist in a DateTime.
  EXPECT_EQ(DateTime(-5), DateTime::Min());
}

TEST(DateTimeArithmetic, StartOfDayDropsTheTimeOfDay) {
  const auto noonish = *DateTime::FromCivil({2026, 3, 3, 13, 45, 7});
  EXPECT_EQ(noonish.AddTicks(1234).StartOfDay().ToCivil(), (CivilDateTime{2026, 3, 3, 0, 0, 0}));
  // A midnight is its own start of day, so applying the call twice changes nothing.
  EXPECT_EQ(noonish.StartOfDay().StartOfDay(), noonish.StartOfDay());
}

TEST(DateTimeText, LogTextIsZeroPadded) {
  EXPECT_EQ(DateTime::FromCivil({987, 3, 4, 5, 6, 7})->ToLogText(), "0987-03-04 05:06:07");
  EXPECT_EQ(DateTime::FromCivil({2026, 12, 31, 23, 59, 59})->ToLogText(), "2026-12-31 23:59:59");
}

// An empty expected value means that the parser must refuse the text.
struct ParseCase {
  const char* text;
  std::optional<CivilDateTime> expected;
};

// The form is exact: two-digit day and time fields, a four-digit year, case-sensitive names,
// single spaces, GMT as the zone and nothing before or after. The day name is checked against the
// date, so a well-formed text with the wrong weekday is refused.
const ParseCase kHttpDates[] = {
    {"Tue, 03 Mar 2026 10:00:00 GMT", CivilDateTime{2026, 3, 3, 10, 0, 0}},
    {"Thu, 01 Jan 1970 00:00:00 GMT", CivilDateTime{1970, 1, 1, 0, 0, 0}},
    {"Tue, 29 Feb 2000 23:59:59 GMT", CivilDateTime{2000, 2, 29, 23, 59, 59}},
    {"Wed, 03 Mar 2026 10:00:00 GMT", std::nullopt},  // wrong day name for the date
    {"Tue, 3 Mar 2026 10:00:00 GMT", std::nullopt},
    {"Tue, 03 mar 2026 10:00:00 GMT", std::nullopt},
    {"tue, 03 Mar 2026 10:00:00 GMT", std::nullopt},
    {"Tue, 03 Mar 26 10:00:00 GMT", std::nullopt},
    {"Tue, 03 Mar 2026 10:00:00 UTC", std::nullopt},
    {"Tue, 03 Mar 2026 10:00:00", std::nullopt},
    {"Tue, 03 Mar 2026 10:00:00 GMT ", std::nullopt},
    {" Tue, 03 Mar 2026 10:00:00 GMT", std::nullopt},
    {"Tue,  03 Mar 2026 10:00:00 GMT", std::nullopt},
    {"Tue, 03 Mar 2026 10:0:00 GMT", std::nullopt},
    {"Tue, 03 Mar 2026 24:00:00 GMT", std::nullopt},
    {"Tue, 03 Mar 2026 10:60:00 GMT", std::nullopt},
    {"Sat, 31 Feb 2026 10:00:00 GMT", std::nullopt},
    {"Tue, 03 Mrz 2026 10:00:00 GMT", std::nullopt},
    {"Tuesday, 03-Mar-26 10:00:00 GMT", std::nullopt},  // the obsolete RFC 850 form
    {"Tue Mar  3 10:00:00 2026", std::nullopt},         // asctime form
    {"", std::nullopt},
};

// Month, day and hour may have one or two digits, but minutes and seconds need two and the year
// four. Without a suffix the hour runs 0..23. With AM or PM it runs 1..12, where 12 AM becomes 0,
// 12 PM stays 12 and 7 PM becomes 19. The suffix must be upper case and follow a space.
const ParseCase kUsDates[] = {
    {"3/4/2026", CivilDateTime{2026, 3, 4, 0, 0, 0}},
    {"03/04/2026", CivilDateTime{2026, 3, 4, 0, 0, 0}},
    {"12/31/1999", CivilDateTime{1999, 12, 31, 0, 0, 0}},
    {"3/4/2026 7:05:09", CivilDateTime{2026, 3, 4, 7, 5, 9}},
    {"3/4/2026 17:05:09", CivilDateTime{2026, 3, 4, 17, 5, 9}},
    {"3/4/2026 7:05:09 AM", CivilDateTime{2026, 3, 4, 7, 5, 9}},
    {"3/4/2026 7:05:09 PM", CivilDateTime{2026, 3, 4, 19, 5, 9}},
    {"3/4/2026 12:00:00 AM", CivilDateTime{2026, 3, 4, 0, 0, 0}},
    {"3/4/2026 12:30:00 PM", CivilDateTime{2026, 3, 4, 12, 30, 0}},
    {"3/4/2026 23:15", CivilDateTime{2026, 3, 4, 23, 15, 0}},
    {"3/4/2026 0:15", CivilDateTime{2026, 3, 4, 0, 15, 0}},
    {"3/4/2026 9:15 PM", CivilDateTime{2026, 3, 4, 21, 15, 0}},
    {"2/29/2024", CivilDateTime{2024, 2, 29, 0, 0, 0}},
    {"13/4/2026", std::nullopt},  // month first: there is no month 13
    {"2/29/2026", std::nullopt},
    {"0/4/2026", std::nullopt},
    {"3/4/26", std::nullopt},
    {"3-4-2026", std::nullopt},
    {"2026-03-04", std::nullopt},
    {"3/4/2026 ", std::nullopt},
    {" 3/4/2026", std::nullopt},
    {"3/4/2026 13:00:00 PM", std::nullopt},
    {"3/4/2026 0:00:00 AM", std::nullopt},
    {"3/4/2026 24:00", std::nullopt},
    {"3/4/2026 7:5:09", std::nullopt},
    {"3/4/2026 7:05:", std::nullopt},
    {"3/4/2026 7:05:09 pm", std::nullopt},
    {"3/4/2026 7:05:09PM", std::nullopt},
    {"3/4/2026 7", std::nullopt},
    {"3/4/20261", std::nullopt},
    {"", std::nullopt},
};

void ExpectParses(const ParseCase& c, std::optional<DateTime> got) {
  if (!c.expected) {
    // The message is evaluated only when the check fails, which is when got holds a value, so
    // dereferencing it there is valid.
    EXPECT_FALSE(got) << '"' << c.text << "\" gave " << got->ToLogText();
    return;
  }
  // A failed assertion returns from this helper alone, so the calling loop still goes through the
  // remaining cases. It also guards the dereference below.
  ASSERT_TRUE(got) << '"' << c.text << '"';
  EXPECT_EQ(got->ToCivil(), *c.expected) << '"' << c.text << '"';
}

TEST(DateTimeParse, HttpDateHeaderExactForm) {
  for (const auto& c : kHttpDates)
    ExpectParses(c, DateTime::ParseHttpDate(c.text));
}

TEST(DateTimeParse, UsDateMonthFirst) {
  for (const auto& c : kUsDates)
    ExpectParses(c, DateTime::ParseUsDate(c.text));
}

// Sets TZ for one test and puts the old value back, so other tests see the machine's zone.
class LocalTimeTest : public ::testing::Test {
 protected:
  static void UseZone(const char* tz) { testing::ScopedTimeZone::Use(tz); }

 private:
  // The test framework builds a new fixture for each test, so this member's lifetime covers one
  // test body, even one that fails early.
  testing::ScopedTimeZone zone_;
};

TEST_F(LocalTimeTest, OffsetFollowsZoneAndDaylightSaving) {
  // POSIX zone rules need no zone database: New York's rules, Tokyo, and plain UTC.
  struct Case {
    const char* tz;
    CivilDateTime utc;
    std::int64_t offset;
  };
  const Case cases[] = {
      {"UTC0", {2026, 3, 3, 10, 0, 0}, 0},
      {"JST-9", {2026, 3, 3, 20, 0, 0}, 9 * 3600},
      {"EST5EDT,M3.2.0,M11.1.0", {2024, 3, 10, 6, 59, 59}, -5 * 3600},
      {"EST5EDT,M3.2.0,M11.1.0", {2024, 3, 10, 7, 0, 0}, -4 * 3600},
      {"IST-5:30", {2026, 1, 1, 0, 0, 0}, 5 * 3600 + 1800},
  };
  for (const auto& c : cases) {
    UseZone(c.tz);
    const auto utc = *DateTime::FromCivil(c.utc);
    EXPECT_EQ(LocalUtcOffsetSeconds(utc), c.offset) << c.tz;
  }
}

// 20:00 plus nine hours is 05:00 on the 4th. The start of day must be taken after the conversion:
// taken on the UTC value, it would be midnight of the 3rd.
TEST_F(LocalTimeTest, LocalTimeCanFallOnAnotherDay) {
  UseZone("JST-9");
  const auto utc = *DateTime::FromCivil({2026, 3, 3, 20, 0, 0});
  EXPECT_EQ(ToLocalTime(utc).ToCivil(), (CivilDateTime{2026, 3, 4, 5, 0, 0}));
  EXPECT_EQ(ToLocalTime(utc).StartOfDay().ToCivil(), (CivilDateTime{2026, 3, 4, 0, 0, 0}));
}

}  // namespace
}  // namespace engine
