/*
 * Checks BigInteger's byte form, text form, arithmetic and conversions, and the scaling done by
 * ApplyFactor, against exact expected results. One table of bytes serves both directions: ToBytes
 * must produce each entry and FromBytes must turn it back into the same decimal text. Large
 * results are compared as text, since they do not fit a built-in integer.
 */
#include "engine/math/big_integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// A number and its bytes, lowest byte first. The top bit of the last byte is the sign, so 128
// needs a second byte: 0x80 alone means -128.
struct ByteCase {
  const char* decimal;
  std::vector<std::uint8_t> bytes;
};

// The stored form of master-data prices: little-endian two's complement, shortest form.
const ByteCase kByteCases[] = {
    {"0", {0x00}},
    {"1", {0x01}},
    {"127", {0x7f}},
    {"128", {0x80, 0x00}},
    {"255", {0xff, 0x00}},
    {"256", {0x00, 0x01}},
    {"-1", {0xff}},
    {"-128", {0x80}},
    {"-129", {0x7f, 0xff}},
    {"-256", {0x00, 0xff}},
    {"32767", {0xff, 0x7f}},
    {"32768", {0x00, 0x80, 0x00}},
    {"-32768", {0x00, 0x80}},
    {"1000000", {0x40, 0x42, 0x0f}},
    {"18446744073709551616", {0, 0, 0, 0, 0, 0, 0, 0, 0x01}},
};

TEST(BigIntegerBytes, EncodesShortestTwosComplement) {
  for (const auto& c : kByteCases) {
    const auto value = BigInteger::Parse(c.decimal);
    // Parse gives an empty result on bad text, so the test stops here before it dereferences one.
    ASSERT_TRUE(value) << c.decimal;
    EXPECT_EQ(value->ToBytes(), c.bytes) << c.decimal;
  }
}

TEST(BigIntegerBytes, DecodesBackToTheSameValue) {
  for (const auto& c : kByteCases) {
    EXPECT_EQ(BigInteger::FromBytes(c.bytes).ToString(), c.decimal) << c.decimal;
  }
}

TEST(BigIntegerBytes, EmptyAndPaddedFormsDecode) {
  // Reading accepts no bytes at all as zero, although ToBytes writes zero as the single byte 0x00.
  EXPECT_TRUE(BigInteger::FromBytes({}).IsZero());
  // Longer-than-needed forms written by other tools still read correctly.
  const std::vector<std::uint8_t> padded{0x05, 0x00, 0x00};
  EXPECT_EQ(BigInteger::FromBytes(padded), BigInteger(5));
  // 0xfe alone is already -2; the 0xff bytes after it just repeat the sign.
  const std::vector<std::uint8_t> paddedNegative{0xfe, 0xff, 0xff};
  EXPECT_EQ(BigInteger::FromBytes(paddedNegative), BigInteger(-2));
}

TEST(BigIntegerText, RejectsAnythingButPlainDecimal) {
  for (const char* bad : {"", "-", "+5", "1e5", " 5", "5 ", "12a", "--1", "0x10", "1.5"}) {
    EXPECT_FALSE(BigInteger::Parse(bad)) << '"' << bad << '"';
  }
  // Leading zeros are accepted and dropped, and the sign is kept.
  EXPECT_EQ(BigInteger::Parse("-0042")->ToString(), "-42");
  const char* huge = "123456789012345678901234567890123456789012345678901234567890";
  EXPECT_EQ(BigInteger::Parse(huge)->ToString(), huge);
}

TEST(BigIntegerArithmetic, DivisionTruncatesTowardZero) {
  struct Case {
    std::int64_t a, b, quotient, remainder;
  };
  // The remainder takes the sign of the dividend, so quotient times divisor plus remainder gives
  // the dividend back: -3 * 2 + -1 = -7, and -3 * -2 + 1 = 7.
  const Case cases[] = {{7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(BigInteger(c.a) / BigInteger(c.b), BigInteger(c.quotient)) << c.a << "/" << c.b;
    EXPECT_EQ(BigInteger(c.a) % BigInteger(c.b), BigInteger(c.remainder)) << c.a << "%" << c.b;
  }
  // Dividing by zero gives zero for both operators instead of failing.
  EXPECT_TRUE((BigInteger(5) / BigInteger(0)).IsZero());
  EXPECT_TRUE((BigInteger(5) % BigInteger(0)).IsZero());
}

TEST(BigIntegerArithmetic, OperatorsAndOrdering) {
  // 10^20 is past the 64-bit range, so these sums and products need more than one machine word.
  const BigInteger a = *BigInteger::Parse("100000000000000000000");
  const BigInteger b(3);
  EXPECT_EQ((a + b).ToString(), "100000000000000000003");
  EXPECT_EQ((b - a).ToString(), "-99999999999999999997");
  EXPECT_EQ((a * b).ToString(), "300000000000000000000");
  EXPECT_LT(b, a);
  EXPECT_GT(-b, -a);
  EXPECT_EQ(BigInteger::Pow(BigInteger(10), 3), BigInteger(1000));
}

TEST(BigIntegerConversion, Int64AndDouble) {
  const auto min = std::numeric_limits<std::int64_t>::min();
  const auto max = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(BigInteger(min).ToInt64(), min);
  EXPECT_EQ(BigInteger(max).ToInt64(), max);
  EXPECT_EQ(BigInteger(min).ToString(), "-9223372036854775808");
  // One past the largest int64 gives an empty result from ToInt64, while the saturated form stays
  // at the maximum.
  EXPECT_FALSE((BigInteger(max) + BigInteger(1)).ToInt64());
  EXPECT_EQ((BigInteger(max) + BigInteger(1)).ToInt64Saturated(), max);
  // The fraction is cut toward zero, so -2.9 becomes -2 and not -3.
  EXPECT_EQ(BigInteger::FromDouble(-2.9), BigInteger(-2));
  EXPECT_EQ(BigInteger::FromDouble(1e20).ToString(), "100000000000000000000");
  EXPECT_TRUE(BigInteger::FromDouble(std::numeric_limits<double>::quiet_NaN()).IsZero());
  EXPECT_DOUBLE_EQ(BigInteger(-12345).ToDouble(), -12345.0);
}

// The factor is first cut to whole hundredths, then the value is multiplied by them and divided by
// 100, again dropping the rest. 1.159f gives 115, so 1000 becomes 1150; 1.5f gives 150, and 999 *
// 150 / 100 = 1498.5 becomes 1498.
TEST(BigIntegerFactor, KeepsWholeHundredthsTakenInSinglePrecision) {
  struct Case {
    const char* value;
    float factor;
    const char* expected;
  };
  const Case cases[] = {
      {"1000", 1.0f, "1000"},
      {"1000", 1.159f, "1150"},
      {"999", 1.5f, "1498"},
      {"1000", 0.0f, "0"},
      {"-1000", 1.5f, "-1500"},
      {"7", 0.333f, "2"},
      {"1", 2.105f, "2"},     // boost 2 plus a customer-price bonus of 0.105: 210/100
      {"100", 1.15f, "115"},  // single precision: 1.15f x 100 rounds to 115, not 114.99
      {"7", 0.5f, "3"},       // the division truncates
      {"-7", 0.5f, "-3"},     // toward zero
      {"123456789012345678901234567890", 3.0f, "370370367037037036703703703670"},
      {"40", std::numeric_limits<float>::quiet_NaN(), "40"},  // a broken factor counts as none
      {"1", std::numeric_limits<float>::infinity(), "10000000000"},  // held to the largest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " x " + std::to_string(c.factor));
    const auto value = BigInteger::Parse(c.value);
    ASSERT_TRUE(value);
    EXPECT_EQ(ApplyFactor(*value, c.factor).ToString(), c.expected);
  }
}

}  // namespace
}  // namespace engine
