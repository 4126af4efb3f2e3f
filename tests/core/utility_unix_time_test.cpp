/*
 * Checks conversion between Unix timestamps in seconds and DateTime, with the time zone fixed so
 * that UTC and local results differ. Fractions survive the way to a date but are dropped on the
 * way back, huge values clamp to the ends of the date range, and NaN gives the epoch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/utility.h"
#include "engine/time/date_time.h"
#include "engine/time/test_time.h"

namespace {

using engine::DateTime;
using engine::testing::Civil;
using Varnholt::Utility;

// A device at UTC+9.
class UtilityUnixTime : public ::testing::Test {
 private:
  // POSIX zone strings count hours west of UTC, so -9 means nine hours ahead: 10:00 UTC reads
  // 19:00.
  engine::testing::ScopedTimeZone zone_{"JST-9"};
};

TEST_F(UtilityUnixTime, FromTimestampInUtcOrLocalTime) {
  const double t = 1772532000.0;  // 2026-03-03 10:00:00 UTC
  EXPECT_EQ(Utility::ConvertFromUnixTimestamp(t, false), Civil(2026, 3, 3, 10));
  EXPECT_EQ(Utility::ConvertFromUnixTimestamp(t, true), Civil(2026, 3, 3, 19));
  EXPECT_EQ(Utility::ConvertFromUnixTimestamp(0.0, false), Civil(1970, 1, 1));
  EXPECT_EQ(Utility::ConvertFromUnixTimestamp(t + 0.25, false).Ticks(),
            Civil(2026, 3, 3, 10).Ticks() + DateTime::kTicksPerSecond / 4);
  EXPECT_EQ(Utility::ConvertFromUnixTimestamp(1e300, false), DateTime::Max());
  EXPECT_EQ(Utility::ConvertFromUnixTimestamp(-1e300, false), DateTime::Min());
  EXPECT_EQ(Utility::ConvertFromUnixTimestamp(std::nan(""), false), Civil(1970, 1, 1));
}

TEST_F(UtilityUnixTime, ToTimestampReadsTheDateAsLocalTimeAndRoundsDown) {
  EXPECT_EQ(Utility::ConvertToUnixTimestamp(Civil(2026, 3, 3, 19)), 1772532000.0);
  EXPECT_EQ(Utility::ConvertToUnixTimestamp(Civil(2026, 3, 3, 19).AddTicks(9'999'999)),
            1772532000.0);
  // Both directions use local time, so the offset cancels and just the fraction is lost.
  EXPECT_EQ(Utility::ConvertToUnixTimestamp(Utility::ConvertFromUnixTimestamp(1234.75, true)),
            1234.0);
}

}  // namespace
