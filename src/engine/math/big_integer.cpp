#include "engine/math/big_integer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

BigInteger::BigInteger(std::int64_t value) {
  // mpz_class has no portable int64 constructor; go through the magnitude in two halves.
  const bool negative = value < 0;
  const std::uint64_t magnitude =
      negative ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(value)
               : static_cast<std::uint64_t>(value);
  value_ = static_cast<unsigned long>(magnitude >> 32);
  value_ <<= 32;
  value_ += static_cast<unsigned long>(magnitude & 0xffffffffu);
  if (negative)
    value_ = -value_;
}

std::optional<BigInteger> BigInteger::Parse(std::string_view text) {
  std::size_t start = 0;
  if (!text.empty() && text[0] == '-')
    start = 1;
  if (start == text.size())
    return std::nullopt;
  for (std::size_t i = start; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9')
      return std::nullopt;
  }
  mpz_class value;
  if (value.set_str(std::string(text), 10) != 0)
    return std::nullopt;
  return BigInteger(std::move(value));
}

std::string BigInteger::ToString() const {
  return value_.get_str(10);
}

BigInteger BigInteger::FromBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.empty())
    return BigInteger();
  mpz_class value;
  mpz_import(value.get_mpz_t(), bytes.size(), -1, 1, 0, 0, bytes.data());
  if (bytes.back() & 0x80) {
    // Negative in two's complement: subtract 2^(8n).
    mpz_class modulus;
    mpz_ui_pow_ui(modulus.get_mpz_t(), 2, 8 * bytes.size());
    value -= modulus;
  }
  return BigInteger(std::move(value));
}

std::vector<std::uint8_t> BigInteger::ToBytes() const {
  if (Sign() == 0)
    return {0};
  // Smallest n with -2^(8n-1) <= v < 2^(8n-1).
  mpz_class encoded = value_;
  // Start just below the size the magnitude needs; the loop settles the sign bit.
  const std::size_t bits = mpz_sizeinbase(value_.get_mpz_t(), 2);
  std::size_t n = bits / 8 > 1 ? bits / 8 : 1;
  {
    mpz_class limit;
    while (true) {
      mpz_ui_pow_ui(limit.get_mpz_t(), 2, 8 * n - 1);
      if (value_ < limit && value_ >= -limit)
        break;
      ++n;
    }
    if (Sign() < 0) {
      mpz_class modulus;
      mpz_ui_pow_ui(modulus.get_mpz_t(), 2, 8 * n);
      encoded += modulus;
    }
  }
  std::vector<std::uint8_t> bytes(n, 0);
  std::size_t written = 0;
  mpz_export(bytes.data(), &written, -1, 1, 0, 0, encoded.get_mpz_t());
  return bytes;
}

BigInteger BigInteger::FromDouble(double value) {
  if (!std::isfinite(value))
    return BigInteger();
  return BigInteger(mpz_class(std::trunc(value)));
}

double BigInteger::ToDouble() const {
  return value_.get_d();
}

std::optional<std::int64_t> BigInteger::ToInt64() const {
  static const BigInteger kMin(std::numeric_limits<std::int64_t>::min());
  static const BigInteger kMax(std::numeric_limits<std::int64_t>::max());
  if (*this < kMin || *this > kMax)
    return std::nullopt;
  const mpz_class magnitude = abs(value_);
  const mpz_class high = magnitude >> 32;
  const mpz_class low = magnitude - (high << 32);
  const std::uint64_t bits =
      (static_cast<std::uint64_t>(high.get_ui()) << 32) | static_cast<std::uint64_t>(low.get_ui());
  if (Sign() < 0)
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(0) - bits);
  return static_cast<std::int64_t>(bits);
}

std::int64_t BigInteger::ToInt64Saturated() const {
  if (auto v = ToInt64())
    return *v;
  return Sign() < 0 ? std::numeric_limits<std::int64_t>::min()
                    : std::numeric_limits<std::int64_t>::max();
}

std::size_t BigInteger::DigitCount() const {
  return LeadingDigits(1).digitCount;
}

BigInteger::DecimalLead BigInteger::LeadingDigits(std::size_t count) const {
  const std::size_t wanted = std::max<std::size_t>(count, 1);
  // mpz_sizeinbase may overstate the digit count by one. Dropping all but wanted + 1 of the
  // estimated digits leaves a quotient of wanted + 1 digits, or of wanted when the estimate was
  // high, so its length settles the true count with a single division.
  const std::size_t estimate = mpz_sizeinbase(value_.get_mpz_t(), 10);
  DecimalLead lead;
  if (estimate <= wanted + 1) {
    lead.digits = value_.get_str(10);
    if (lead.digits.front() == '-')
      lead.digits.erase(0, 1);
    lead.digitCount = lead.digits.size();
  } else {
    const std::size_t dropped = estimate - wanted - 1;
    // |v| / 10^k = (|v| / 2^k) / 5^k: the shift is nearly free and keeps the divisor small.
    mpz_class quotient;
    mpz_class divisor;
    mpz_tdiv_q_2exp(quotient.get_mpz_t(), value_.get_mpz_t(), dropped);
    mpz_abs(quotient.get_mpz_t(), quotient.get_mpz_t());
    mpz_ui_pow_ui(divisor.get_mpz_t(), 5, dropped);
    mpz_tdiv_q(quotient.get_mpz_t(), quotient.get_mpz_t(), divisor.get_mpz_t());
    if (mpz_fits_ulong_p(quotient.get_mpz_t()) != 0) {
      // The usual case (a money text wants five digits): no text buffer from GMP.
      char buffer[24];
      const auto end =
          std::to_chars(buffer, buffer + sizeof buffer, mpz_get_ui(quotient.get_mpz_t()));
      lead.digits.assign(buffer, end.ptr);
    } else {
      lead.digits = quotient.get_str(10);
    }
    lead.digitCount = dropped + lead.digits.size();
  }
  if (lead.digits.size() > count)
    lead.digits.resize(count);
  return lead;
}

BigInteger BigInteger::operator-() const {
  return BigInteger(mpz_class(-value_));
}

BigInteger& BigInteger::operator+=(const BigInteger& other) {
  value_ += other.value_;
  return *this;
}

BigInteger& BigInteger::operator-=(const BigInteger& other) {
  value_ -= other.value_;
  return *this;
}

BigInteger& BigInteger::operator*=(const BigInteger& other) {
  value_ *= other.value_;
  return *this;
}

BigInteger& BigInteger::operator/=(const BigInteger& other) {
  if (other.Sign() == 0) {
    value_ = 0;
    return *this;
  }
  mpz_tdiv_q(value_.get_mpz_t(), value_.get_mpz_t(), other.value_.get_mpz_t());
  return *this;
}

BigInteger& BigInteger::operator%=(const BigInteger& other) {
  if (other.Sign() == 0) {
    value_ = 0;
    return *this;
  }
  mpz_tdiv_r(value_.get_mpz_t(), value_.get_mpz_t(), other.value_.get_mpz_t());
  return *this;
}

BigInteger BigInteger::Pow(const BigInteger& base, unsigned exponent) {
  mpz_class result;
  mpz_pow_ui(result.get_mpz_t(), base.value_.get_mpz_t(), exponent);
  return BigInteger(std::move(result));
}

BigInteger ApplyFactor(const BigInteger& value, float factor) {
  constexpr double kMaxHundredths = 1e12;
  // The product is taken in single precision, as the game's rule has it (1.15f x 100 is 115,
  // where double precision would give 114.99...); the clamp in double is exact.
  double hundredths = static_cast<double>(std::trunc(factor * 100.0f));
  if (std::isnan(hundredths)) {
    hundredths = 100.0;
  }
  // A factor beyond any real bonus is held to the largest one, so a broken buff can never give
  // a garbage price.
  hundredths = std::clamp(hundredths, -kMaxHundredths, kMaxHundredths);
  return value * BigInteger(static_cast<std::int64_t>(hundredths)) / BigInteger(100);
}

}  // namespace engine
