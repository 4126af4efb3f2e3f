#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/big_integer.h"
#include "engine/random/random.h"

namespace engine::testing {

// Values whose decimal length and first digits are easy to get wrong without writing the
// whole number out: zero, every power of ten up to past the last money unit with its two
// neighbours (where a digit-count estimate is off by one), runs of nines, and random numbers
// of random length from a seeded source, each also negated.
inline std::vector<BigInteger> DecimalProbeValues(unsigned maxExponent = 6300,
                                                  int randomCount = 1500) {
  std::vector<BigInteger> values{0};
  BigInteger power = 1;
  for (unsigned k = 0; k <= maxExponent; ++k, power *= 10) {
    for (const BigInteger& v : {power - 1, power, power + 1}) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  Random random(20260612);
  for (int i = 0; i < randomCount; ++i) {
    const auto length = static_cast<std::size_t>(random.Range(1, static_cast<int>(maxExponent)));
    std::string digits(length, '0');
    for (char& digit : digits)
      digit = static_cast<char>('0' + random.Range(0, 10));
    // A lead of nines or of one and zeros sits right at a digit-count change.
    const int lead = random.Range(0, 3);
    for (std::size_t j = 0; j < digits.size() && j < 6 && lead > 0; ++j)
      digits[j] = lead == 1 ? '9' : (j == 0 ? '1' : '0');
    if (digits[0] == '0')
      digits[0] = '1';
    const BigInteger value = *BigInteger::Parse(digits);
    values.push_back(random.Chance(50) ? value : -value);
  }
  return values;
}

}  // namespace engine::testing
