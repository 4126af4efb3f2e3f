#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/utility.h"
#include "engine/math/big_integer.h"

namespace {

using engine::BigInteger;
using Varnholt::Utility;

BigInteger TenTo(unsigned exponent) {
  return BigInteger::Pow(BigInteger(10), exponent);
}

struct MoneyCase {
  BigInteger value;
  const char* longForm;
  const char* shortForm;
};

TEST(UtilityMoneyText, FormatsEveryUnitRangeInBothForms) {
  const MoneyCase cases[] = {
      // Short enough to show as digits.
      {0, "0", "0"},
      {7, "7", "7"},
      {100, "100", "100"},
      {999, "999", "999"},
      // Single-letter units, truncated decimals; a decimal zero survives only before a
      // non-zero second decimal in the long form.
      {1000, "1a", "1a"},
      {1001, "1a", "1a"},
      {1010, "1.01a", "1a"},
      {1050, "1.05a", "1a"},
      {1100, "1.1a", "1.1a"},
      {1234, "1.23a", "1.2a"},
      {1500, "1.5a", "1.5a"},
      {10000, "10a", "10a"},
      {12345, "12.34a", "12.3a"},
      {100000, "100a", "100a"},
      {123456, "123.45a", "123.4a"},
      {999999, "999.99a", "999.9a"},
      {1000000, "1b", "1b"},
      {2500000, "2.5b", "2.5b"},
      {BigInteger(std::int64_t{12345678901}), "12.34c", "12.3c"},
      {TenTo(78), "1z", "1z"},
      {TenTo(79), "10z", "10z"},
      {TenTo(80), "100z", "100z"},
      // Letter pairs: lower case, then upper first letter, then both upper.
      {TenTo(81), "1aa", "1aa"},
      {TenTo(84), "1ab", "1ab"},
      {TenTo(81 + 3 * 25), "1az", "1az"},
      {TenTo(81 + 3 * 26), "1ba", "1ba"},
      {TenTo(2106), "1zz", "1zz"},
      {TenTo(2108), "100zz", "100zz"},
      {TenTo(2109), "1Aa", "1Aa"},
      {TenTo(4134), "1Zz", "1Zz"},
      {TenTo(4136), "100Zz", "100Zz"},
      {TenTo(4137), "1AA", "1AA"},
      {TenTo(4140), "1AB", "1AB"},
      {TenTo(6162), "1ZZ", "1ZZ"},
      {TenTo(6162) * 15, "15ZZ", "15ZZ"},
      {TenTo(6164), "100ZZ", "100ZZ"},
      // The minus sign counts as a character of the head.
      {-99, "-99", "-99"},
      {-100, "-.1a", "-.1a"},
      {-999, "-.99a", "-.9a"},
      {-1234, "-1.23a", "-1.2a"},
      {-123456, "-.12b", "-.1b"},
      {-1000000, "-1b", "-1b"},
  };
  for (const auto& c : cases) {
    const std::string digits = c.value.ToString().substr(0, 12);
    EXPECT_EQ(Utility::CalculateMoneyToString(c.value), c.longForm) << digits;
    EXPECT_EQ(Utility::CalculateMoneyToShortString(c.value), c.shortForm) << digits;
  }
}

TEST(UtilityMoneyText, PastTheLastUnitStaysInZZ) {
  struct Case {
    BigInteger value;
    std::string longForm;
    std::string shortForm;
  };
  const Case cases[] = {
      {TenTo(6165), "1000ZZ", "1000ZZ"},
      {TenTo(6165) * 1234, "1234000ZZ", "1234000ZZ"},
      {TenTo(6166) + TenTo(6160) * 123, "10001.23ZZ", "10001.2ZZ"},
      {TenTo(7000), "1" + std::string(838, '0') + "ZZ", "1" + std::string(838, '0') + "ZZ"},
      {-TenTo(6165), "-1000ZZ", "-1000ZZ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utility::CalculateMoneyToString(c.value), c.longForm);
    EXPECT_EQ(Utility::CalculateMoneyToShortString(c.value), c.shortForm);
  }
}

}  // namespace
