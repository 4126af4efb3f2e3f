#pragma once

#include <gmpxx.h>

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Arbitrary-precision signed integer for money. Division truncates toward zero, as the
// game's rules expect, and every conversion from outside text or bytes is checked.
class BigInteger {
 public:
  BigInteger() = default;
  BigInteger(std::int64_t value);  // NOLINT: money mixes freely with plain integers
  BigInteger(int value) : BigInteger(static_cast<std::int64_t>(value)) {}  // NOLINT

  // Plain decimal text: an optional "-" followed by one or more digits, nothing else.
  static std::optional<BigInteger> Parse(std::string_view text);
  std::string ToString() const;

  // Little-endian two's complement in the shortest form; zero is one 0x00 byte and an
  // empty array reads as zero.
  static BigInteger FromBytes(std::span<const std::uint8_t> bytes);
  std::vector<std::uint8_t> ToBytes() const;

  // Truncates toward zero; NaN and infinities give zero.
  static BigInteger FromDouble(double value);
  double ToDouble() const;
  // Empty when the value does not fit in 64 bits.
  std::optional<std::int64_t> ToInt64() const;
  // Clamped to the 64-bit range.
  std::int64_t ToInt64Saturated() const;

  int Sign() const { return sgn(value_); }
  bool IsZero() const { return Sign() == 0; }
  // Number of decimal digits of the magnitude (1 for zero).
  std::size_t DigitCount() const;

  struct DecimalLead {
    std::string digits;          // the first digits of the magnitude, no sign
    std::size_t digitCount = 1;  // how many decimal digits the magnitude has
  };
  // The first `count` decimal digits of the magnitude (all of them when it has fewer) and its
  // digit count, without writing the whole number out: a huge amount shown as "1.23ZZ" needs
  // only its head.
  DecimalLead LeadingDigits(std::size_t count) const;

  BigInteger operator-() const;
  BigInteger& operator+=(const BigInteger& other);
  BigInteger& operator-=(const BigInteger& other);
  BigInteger& operator*=(const BigInteger& other);
  // Division and remainder by zero give zero instead of trapping: a bad table value must
  // never bring the game down.
  BigInteger& operator/=(const BigInteger& other);
  BigInteger& operator%=(const BigInteger& other);

  friend BigInteger operator+(BigInteger a, const BigInteger& b) { return a += b; }
  friend BigInteger operator-(BigInteger a, const BigInteger& b) { return a -= b; }
  friend BigInteger operator*(BigInteger a, const BigInteger& b) { return a *= b; }
  friend BigInteger operator/(BigInteger a, const BigInteger& b) { return a /= b; }
  friend BigInteger operator%(BigInteger a, const BigInteger& b) { return a %= b; }

  friend bool operator==(const BigInteger& a, const BigInteger& b) {
    return cmp(a.value_, b.value_) == 0;
  }
  friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
    const int c = cmp(a.value_, b.value_);
    return c < 0 ? std::strong_ordering::less
                 : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
  }

  static BigInteger Pow(const BigInteger& base, unsigned exponent);

 private:
  explicit BigInteger(mpz_class value) : value_(std::move(value)) {}
  mpz_class value_;
};

// The game's percentage rule: value × trunc(factor × 100) / 100, the product in single
// precision and each division truncating. A factor that is not a number counts as 1.
BigInteger ApplyFactor(const BigInteger& value, float factor);

}  // namespace engine
