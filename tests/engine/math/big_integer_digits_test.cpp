/*
 * Checks DigitCount and LeadingDigits against the full text from ToString for many probe values.
 * The sign is cut off first because digits are counted on the magnitude: -100 has 3.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/math/big_integer.h"
#include "engine/math/big_integer_samples.h"

namespace engine {
namespace {

TEST(BigIntegerDigits, LeadingDigitsAndCountMatchTheFullText) {
  for (const BigInteger& value : testing::DecimalProbeValues()) {
    std::string magnitude = value.ToString();
    if (magnitude.front() == '-')
      magnitude.erase(0, 1);
    ASSERT_EQ(value.DigitCount(), magnitude.size()) << magnitude.substr(0, 12);
    // 0 asks for no digits, and 40 exceeds the short values, which then come back whole.
    for (const std::size_t count : {0u, 1u, 4u, 5u, 40u}) {
      const BigInteger::DecimalLead lead = value.LeadingDigits(count);
      ASSERT_EQ(lead.digitCount, magnitude.size()) << magnitude.substr(0, 12) << " " << count;
      ASSERT_EQ(lead.digits, magnitude.substr(0, std::min(count, magnitude.size())))
          << magnitude.substr(0, 12) << " " << count;
    }
  }
}

}  // namespace
}  // namespace engine
