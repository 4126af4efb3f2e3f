/*
 * Checks four ways to write a duration in seconds as D, H, M and S text, which differ in how many
 * units they show and in when they drop zero parts. The tables sit around the unit boundaries,
 * where a carry or a dropped part would go wrong. Negative durations read as zero in each format.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/utility.h"

namespace {

using Varnholt::Utility;

struct DurationCase {
  int seconds;
  const char* text;
};

constexpr int kDay = 86400;
constexpr int kHour = 3600;

// At most two parts are shown. 3600 gives "1H", but 3601 gives "1H 0M", because the leftover
// second keeps the zero minutes.
TEST(UtilityTimeText, ShortDropsAZeroSecondPartOnlyWhenAllSmallerUnitsAreZero) {
  const DurationCase cases[] = {
      {0, "0M"},
      {1, "0M 1S"},
      {59, "0M 59S"},
      {60, "1M"},
      {61, "1M 1S"},
      {3599, "59M 59S"},
      {kHour, "1H"},
      {kHour + 1, "1H 0M"},
      {kHour + 60, "1H 1M"},
      {kDay - 1, "23H 59M"},
      {kDay, "1D"},
      {kDay + 1, "1D 0H"},
      {kDay + kHour, "1D 1H"},
      {kDay + kHour + 61, "1D 1H"},
      {30 * kDay, "30D"},
      {-5, "0M"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utility::GetTimeStringFormattingShort(c.seconds), c.text) << c.seconds;
}

TEST(UtilityTimeText, TwoDigitAlwaysShowsTwoParts) {
  const DurationCase cases[] = {
      {0, "0M 0S"},      {59, "0M 59S"},        {60, "1M 0S"},   {3599, "59M 59S"},
      {kHour, "1H 0M"},  {kDay - 1, "23H 59M"}, {kDay, "1D 0H"}, {kDay + kHour + 61, "1D 1H"},
      {-kHour, "0M 0S"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utility::GetTimeStringFormattingTwoDigit(c.seconds), c.text) << c.seconds;
}

// Units above the largest non-zero one are left out. INT_MAX is 24855 days plus 11647 seconds,
// which is 3H 14M 7S.
TEST(UtilityTimeText, LongShowsEveryUnitDownToSeconds) {
  const DurationCase cases[] = {
      {0, "0S"},
      {59, "59S"},
      {60, "1M 0S"},
      {3599, "59M 59S"},
      {kHour, "1H 0M 0S"},
      {kDay - 1, "23H 59M 59S"},
      {kDay, "1D 0H 0M 0S"},
      {kDay + kHour + 61, "1D 1H 1M 1S"},
      {INT_MAX, "24855D 3H 14M 7S"},
      {-30, "0S"},
      {INT_MIN, "0S"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utility::GetTimeStringFormattingLong(c.seconds), c.text) << c.seconds;
}

// 125 is two minutes and 5 seconds, and the minutes are dropped.
TEST(UtilityTimeText, BoostShowsTheSecondsPartOnly) {
  const DurationCase cases[] = {{0, "0S"}, {59, "59S"}, {60, "0S"}, {125, "5S"}, {-3, "0S"}};
  for (const auto& c : cases)
    EXPECT_EQ(Utility::GetTimeStringFormattingBoost(c.seconds), c.text) << c.seconds;
}

}  // namespace
