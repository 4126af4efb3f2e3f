/*
 * Times change notification in the reactive types: setting an int and a big-integer property with
 * ten subscribers, and adding to and removing from an observed list of 1000 ints. The handlers add
 * into a total that goes to DoNotOptimize after the loop, so the compiler can't drop their work.
 * Subscriptions are kept in a group declared after the object they watch, so the group is
 * destroyed first.
 */
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "engine/math/big_integer.h"
#include "engine/reactive/reactive_list.h"
#include "engine/reactive/reactive_property.h"
#include "engine/reactive/subscription.h"

namespace {

constexpr int kSubscribers = 10;
constexpr int kListSize = 1000;

void BM_PropertySetTenSubscribers(benchmark::State& state) {
  engine::ReactiveProperty<int> property(0);
  engine::SubscriptionGroup group;
  long long sum = 0;
  for (int i = 0; i < kSubscribers; ++i) {
    property.SubscribeSkipFirst([&sum](int v) { sum += v; }).AddTo(group);
  }
  // A different value on each pass, so the handlers always have a real change to react to.
  int next = 1;
  for (auto _ : state) {
    property.Set(next++);
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PropertySetTenSubscribers);

// Money: the value the HUD and the badges watch, set on every income.
void BM_BigIntegerPropertySetTenSubscribers(benchmark::State& state) {
  engine::ReactiveProperty<engine::BigInteger> property(
      *engine::BigInteger::Parse("1000000000000000000000"));
  engine::SubscriptionGroup group;
  int signs = 0;
  for (int i = 0; i < kSubscribers; ++i) {
    property.SubscribeSkipFirst([&signs](const engine::BigInteger& v) { signs += v.Sign(); })
        .AddTo(group);
  }
  const engine::BigInteger step(37);
  for (auto _ : state) {
    property.Set(property.Value() + step);
  }
  benchmark::DoNotOptimize(signs);
}
BENCHMARK(BM_BigIntegerPropertySetTenSubscribers);

class ObservedList {
 public:
  ObservedList() {
    for (int i = 0; i < kListSize; ++i) {
      list.Add(i);
    }
    // Observing starts after the fill, so seen begins at 0. The handlers capture this, so the
    // object must not be copied or moved.
    list.ObserveAdd([this](const engine::ListAddEvent<int>& e) { seen += e.value; }).AddTo(group);
    list.ObserveRemove([this](const engine::ListRemoveEvent<int>& e) { seen -= e.value; })
        .AddTo(group);
  }

  engine::ReactiveList<int> list;
  engine::SubscriptionGroup group;
  long long seen = 0;
};

void BM_ListAddRemoveAtEnd(benchmark::State& state) {
  ObservedList observed;
  for (auto _ : state) {
    // seen rises by 7 and falls by 7, and the list is back at 1000 entries for the next pass.
    observed.list.Add(7);
    observed.list.RemoveAt(observed.list.Count() - 1);
  }
  benchmark::DoNotOptimize(observed.seen);
}
BENCHMARK(BM_ListAddRemoveAtEnd);

// Removing the first entry shifts the other 999: the worst case of a list this size.
void BM_ListRemoveFrontAddBack(benchmark::State& state) {
  ObservedList observed;
  for (auto _ : state) {
    const int front = observed.list[0];
    observed.list.RemoveAt(0);
    observed.list.Add(front);
  }
  benchmark::DoNotOptimize(observed.seen);
}
BENCHMARK(BM_ListRemoveFrontAddBack);

}  // namespace
