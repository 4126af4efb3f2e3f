#include <gtest/gtest.h>
#include <time.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "core/utility.h"
#include "engine/time/date_time.h"

namespace {

using engine::CivilDateTime;
using engine::DateTime;
using Varnholt::Utility;

DateTime Civil(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return *DateTime::FromCivil(CivilDateTime{y, mo, d, h, mi, s});
}

// A device at UTC+9.
class UtilityUnixTime : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ"))
      savedTz_ = tz;
    setenv("TZ", "JST-9", 1);
    tzset();
  }
  void TearDown() override {
    if (savedTz_)
      setenv("TZ", savedTz_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> savedTz_;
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
  EXPECT_EQ(Utility::ConvertToUnixTimestamp(Utility::ConvertFromUnixTimestamp(1234.75, true)),
            1234.0);
}

}  // namespace
