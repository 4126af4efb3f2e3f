#include <benchmark/benchmark.h>

#include <string>

#include "core/utility.h"
#include "engine/math/big_integer.h"
#include "engine/random/random.h"

namespace {

// An amount of the given number of digits, every digit drawn: late-game incomes reach 300
// digits, and 1,000 digits is far past anything a player earns.
engine::BigInteger AmountOfDigits(int digitCount) {
  engine::Random random(7);
  std::string digits(static_cast<std::size_t>(digitCount), '0');
  for (char& digit : digits)
    digit = static_cast<char>('0' + random.Range(0, 10));
  digits[0] = '7';
  return *engine::BigInteger::Parse(digits);
}

void BM_MoneyTextLong(benchmark::State& state) {
  const engine::BigInteger value = AmountOfDigits(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(Varnholt::Utility::CalculateMoneyToString(value));
}
BENCHMARK(BM_MoneyTextLong)->ArgName("digits")->Arg(3)->Arg(20)->Arg(300)->Arg(1000)->Arg(6300);

void BM_MoneyTextShort(benchmark::State& state) {
  const engine::BigInteger value = AmountOfDigits(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(Varnholt::Utility::CalculateMoneyToShortString(value));
}
BENCHMARK(BM_MoneyTextShort)->ArgName("digits")->Arg(300)->Arg(1000);

// For comparison: writing the whole number out in decimal, which the money text avoids.
void BM_WholeDecimalText(benchmark::State& state) {
  const engine::BigInteger value = AmountOfDigits(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(value.ToString());
}
BENCHMARK(BM_WholeDecimalText)->ArgName("digits")->Arg(300)->Arg(1000);

}  // namespace
