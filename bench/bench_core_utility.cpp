#include <benchmark/benchmark.h>

#include "core/utility.h"
#include "engine/math/big_integer.h"

namespace {

// A 300-digit amount: late-game incomes reach numbers of this size.
engine::BigInteger ThreeHundredDigits() {
  return engine::BigInteger::Pow(engine::BigInteger(10), 291) * 123456789;
}

void BM_MoneyTextLong(benchmark::State& state) {
  const engine::BigInteger value = ThreeHundredDigits();
  for (auto _ : state)
    benchmark::DoNotOptimize(Varnholt::Utility::CalculateMoneyToString(value));
}
BENCHMARK(BM_MoneyTextLong);

void BM_MoneyTextShort(benchmark::State& state) {
  const engine::BigInteger value = ThreeHundredDigits();
  for (auto _ : state)
    benchmark::DoNotOptimize(Varnholt::Utility::CalculateMoneyToShortString(value));
}
BENCHMARK(BM_MoneyTextShort);

}  // namespace
