/*
 * Checks the text of big money amounts in a long form with up to two decimals and a short form
 * with up to one, both cut off and not rounded. Tables cover the unit ranges and amounts past the
 * last unit; a second formatter, working from the full decimal text, is then compared with Utility
 * over probe values. Units step every three digits: a to z, aa to zz, Aa to Zz, then AA to ZZ.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/utility.h"
#include "engine/math/big_integer.h"
#include "engine/math/big_integer_samples.h"

namespace {

using engine::BigInteger;
using Varnholt::Utility;

// Exact powers are needed, as the cases reach 10^7000, past the built-in number types.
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
      {TenTo(6159), "1ZY", "1ZY"},
      {TenTo(6162), "1ZZ", "1ZZ"},
      {TenTo(6162) * 15, "15ZZ", "15ZZ"},
      {TenTo(6164), "100ZZ", "100ZZ"},
      {TenTo(6165) - 1, "999.99ZZ", "999.9ZZ"},
      // The first letter 'z' of the last run: ZA follows the first ZZ, up to a second ZZ.
      {TenTo(6165), "1ZA", "1ZA"},
      {TenTo(6165) * 1234, "1.23ZB", "1.2ZB"},
      {TenTo(6167), "100ZA", "100ZA"},
      {TenTo(6168), "1ZB", "1ZB"},
      {TenTo(6237), "1ZY", "1ZY"},
      {TenTo(6240), "1ZZ", "1ZZ"},
      {TenTo(6242), "100ZZ", "100ZZ"},
      {TenTo(6243) - 1, "999.99ZZ", "999.9ZZ"},
      {-TenTo(6164), "-.1ZA", "-.1ZA"},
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

TEST(UtilityMoneyText, PastTheLastLetterStaysInZZ) {
  struct Case {
    BigInteger value;
    std::string longForm;
    std::string shortForm;
  };
  // The unit stays at 10^6240 while the head grows: 10^6244 + 123 * 10^6238 is 10001.23 of them.
  const Case cases[] = {
      {TenTo(6243), "1000ZZ", "1000ZZ"},
      {TenTo(6243) * 1234, "1234000ZZ", "1234000ZZ"},
      {TenTo(6244) + TenTo(6238) * 123, "10001.23ZZ", "10001.2ZZ"},
      {TenTo(7000), "1" + std::string(760, '0') + "ZZ", "1" + std::string(760, '0') + "ZZ"},
      {-TenTo(6243), "-1000ZZ", "-1000ZZ"},
      {-TenTo(6242), "-100ZZ", "-100ZZ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utility::CalculateMoneyToString(c.value), c.longForm);
    EXPECT_EQ(Utility::CalculateMoneyToShortString(c.value), c.shortForm);
  }
}

// The money texts built straight from the whole decimal text, rule by rule: the texts the
// game showed before it stopped writing out the digits it never shows.
std::string MoneyTextFromFullText(const BigInteger& value, bool longForm) {
  const std::string s = value.ToString();
  // A minus sign counts like a digit: -100 has n = 3, the same as 1234, so it gets a unit and
  // becomes -.1a.
  const std::size_t n = s.size() == 1 ? 1 : s.size() - 1;
  if (n <= 2)
    return s;
  // Characters before the point: 12345 has n = 4 and head 2, giving 12.34a. At least three
  // characters follow, so s[head + 1] is in range.
  std::size_t head = n % 3 + 1;
  std::size_t unitN = n;
  if (n > 6242) {
    // All but the last 6240 characters form the head: 10^6243 has 6244 characters, so it shows
    // 1000ZZ.
    head = s.size() - 6240;
    unitN = 6242;
  }
  // Numbers the unit by thousands, then takes off the earlier runs, 26 single letters and 676
  // pairs per later run, so each run starts at 1.
  std::size_t b = unitN / 3;
  b -= unitN > 4136 ? 1378 : (unitN > 2108 ? 702 : (unitN > 80 ? 26 : 0));
  std::size_t c = b / 26;
  char second = 'z';
  // Letters count from 1, so a multiple of 26 is z under the previous first letter: at 10^2106 b
  // is 676, c drops from 26 to 25 and the unit is zz.
  if (b % 26 == 0)
    --c;
  else
    second = static_cast<char>('a' + b % 26 - 1);
  // The last run goes past 676 pairs: at 10^6165 b is 677 and c is 26, held at z, which gives ZA.
  char first = static_cast<char>('a' + std::min<std::size_t>(c, 25));
  std::string unit;
  if (unitN > 2108)
    first = static_cast<char>(first - 'a' + 'A');
  if (unitN > 4136)
    second = static_cast<char>(second - 'a' + 'A');
  if (unitN > 80)
    unit.push_back(first);
  unit.push_back(second);

  const std::string digits = s.substr(0, head);
  const char d1 = s[head];
  const char d2 = s[head + 1];
  // A zero second decimal is dropped, and then a zero first one too: 1100 gives 1.1a and 1001
  // gives 1a, but 1050 keeps both as 1.05a in the long form.
  if (!longForm || d2 == '0')
    return d1 == '0' ? digits + unit : digits + "." + d1 + unit;
  return digits + "." + d1 + d2 + unit;
}

TEST(UtilityMoneyText, SameTextsAsFromTheWholeDecimalText) {
  for (const BigInteger& value : engine::testing::DecimalProbeValues()) {
    ASSERT_EQ(Utility::CalculateMoneyToString(value), MoneyTextFromFullText(value, true))
        << value.ToString().substr(0, 12) << " (" << value.DigitCount() << " digits)";
    ASSERT_EQ(Utility::CalculateMoneyToShortString(value), MoneyTextFromFullText(value, false))
        << value.ToString().substr(0, 12) << " (" << value.DigitCount() << " digits)";
  }
}

}  // namespace
