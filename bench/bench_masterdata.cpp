// Master-data lookups and the rebuild of a stage's machine upgrade table.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "masterdata/all_tables.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/tables.h"

// The test suites' table builder: plain C++ over the master-data layer, no test framework.
#include "../tests/masterdata/table_builder.h"

// Counts heap allocations so the lookups can show they make none.
namespace {
// Replaces the program's global operator new so each allocation made through it bumps one shared
// counter, then times lookups over a generated table set and reports allocations beside the
// timings. MakeTables fills the tables and SharedTables builds them once and hands the same set to
// each benchmark. A benchmark fetches its tables first and creates its AllocationCounter last
// before the loop, so the setup stays out of the count.
std::atomic<long long> gAllocations{0};
}  // namespace

// Not inlined: the compiler would otherwise pair the free() below with operator new and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
  // Relaxed order is enough: only the total matters, and no other data is published through it.
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be taken for exhaustion and thrown as bad_alloc, so a
  // zero-byte request asks for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size))
    return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
// The sized form has to be replaced too, so that memory from malloc goes back through free
// whichever form the compiler calls.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using namespace Varnholt;

// Reports the allocations per iteration made inside the timed loop.
class AllocationCounter {
 public:
  explicit AllocationCounter(benchmark::State& state)
      : state_(state), start_(gAllocations.load()) {}
  // Runs when the benchmark function returns, after the loop, when iterations() is final. The
  // total is read before the counters map is touched, so an entry allocated there is not counted.
  ~AllocationCounter() {
    const auto made = static_cast<double>(gAllocations.load() - start_);
    state_.counters["allocs_per_iter"] =
        benchmark::Counter(made / static_cast<double>(state_.iterations()));
  }

 private:
  benchmark::State& state_;
  long long start_;
};

using testing::AddRows;
using testing::DefineRow;

constexpr int kStages = 50;
constexpr int kMachinesPerStage = 8;
constexpr int kMaxLevel = 60;

// A set the size of a full game: 200 dishes, 300 tuning keys, 50 stages of 8 machines.
std::unique_ptr<Tables> MakeTables() {
  auto tables = std::make_unique<Tables>();
  std::vector<MenuData> menus(200);
  for (int i = 0; i < 200; ++i)
    menus[static_cast<std::size_t>(i)].idx(i + 1);
  AddRows<Menu>(*tables, menus);

  std::vector<DefineData> defines;
  auto define = [&defines](std::string key, int value) {
    defines.push_back(DefineRow(std::move(key), value));
  };
  // 290 filler keys, the four named ones below and six from the step loop (10 to 60) make the 300.
  for (int i = 0; i < 290; ++i)
    define("tuning_key_number_" + std::to_string(i), i);
  define("crew_order_time", 2);
  define("event_machine1_cost_increment_lv1", 1150);
  define("event_machine1_cost_increment_lv10", 1120);
  define("event_machine1_cost_increment_lv25", 1100);
  for (int step = 10; step <= kMaxLevel; step += 10) {
    define("machine_value_doubleup_" + std::to_string(step), step);
  }
  AddRows<Define>(*tables, defines);

  std::vector<StageSetData> stages;
  std::vector<StageMachineData> machines;
  for (int s = 1; s <= kStages; ++s) {
    StageSetData stage;
    stage.stage(s);
    stage.machine_max_lv(kMaxLevel);
    stages.push_back(stage);
    for (int m = 1; m <= kMachinesPerStage; ++m) {
      StageMachineData machine;
      machine.stage(s);
      machine.machine_num(m);
      // The exponent grows with stage and machine: stage 1, machine 1 starts at 10^2, and stage
      // 50, machine 8 at 10^58, so the set covers both small and very large amounts.
      machine.value(engine::BigInteger::Pow(10, static_cast<unsigned>(s + m)));
      machine.value_increment(1080);
      machine.upgrade_cost(engine::BigInteger::Pow(10, static_cast<unsigned>(s + m + 1)));
      machine.cost_increment(1120);
      machines.push_back(machine);
    }
  }
  AddRows<StageSet>(*tables, stages);
  AddRows<StageMachine>(*tables, machines);
  if (!tables->BuildLookups().empty())
    return nullptr;
  return tables;
}

const Tables& SharedTables() {
  static const std::unique_ptr<Tables> tables = MakeTables();
  return *tables;
}

void BM_GetDataIntKey(benchmark::State& state) {
  const Menu& menu = *SharedTables().GetTable<Menu>();
  int key = 0;
  AllocationCounter counter(state);
  for (auto _ : state) {
    // Keys cycle through 1 to 200, the idx values MakeTables gave the rows: key 199 asks for 200,
    // and key 200 wraps to 1.
    benchmark::DoNotOptimize(menu.GetData(key % 200 + 1));
    ++key;
  }
}
BENCHMARK(BM_GetDataIntKey);

void BM_GetDataTextKey(benchmark::State& state) {
  const Define& define = *SharedTables().GetTable<Define>();
  AllocationCounter counter(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(define.GetData("crew_order_time"));
}
BENCHMARK(BM_GetDataTextKey);

void BM_GetDataPairKey(benchmark::State& state) {
  const StageMachine& machines = *SharedTables().GetTable<StageMachine>();
  int i = 0;
  AllocationCounter counter(state);
  for (auto _ : state) {
    // Both parts advance together, so i = 49 asks for (50, 2) and i = 50 for (1, 3). The pattern
    // repeats after 200 steps and touches half of the 400 pairs.
    benchmark::DoNotOptimize(machines.GetData(i % kStages + 1, i % kMachinesPerStage + 1));
    ++i;
  }
}
BENCHMARK(BM_GetDataPairKey);

// The fetch callers chain on every use: the table by class, then the row.
void BM_GetTableThenGetData(benchmark::State& state) {
  const Tables& tables = SharedTables();
  AllocationCounter counter(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(tables.GetTable<Define>()->GetData("crew_order_time"));
  }
}
BENCHMARK(BM_GetTableThenGetData);

void BM_CalculateUpgradeTable60Levels8Machines(benchmark::State& state) {
  const Tables& tables = SharedTables();
  const StageMachine& machines = *tables.GetTable<StageMachine>();
  AllocationCounter counter(state);
  for (auto _ : state) {
    auto error = StageMachineExtention::CalculateUpgradeTable(machines, tables, 25, false);
    benchmark::DoNotOptimize(error);
  }
}
BENCHMARK(BM_CalculateUpgradeTable60Levels8Machines)->Unit(benchmark::kMicrosecond);

void BM_GetUpgradeData(benchmark::State& state) {
  const Tables& tables = SharedTables();
  const StageMachine& machines = *tables.GetTable<StageMachine>();
  // GetUpgradeData is given no stage, so the table for stage 25 has to be built first. Doing it
  // before the counter exists keeps its allocations out of the figure.
  StageMachineExtention::CalculateUpgradeTable(machines, tables, 25, false);
  int i = 0;
  AllocationCounter counter(state);
  for (auto _ : state) {
    // Machine stays within 1 to 8 and level within 1 to 60; i = 60 asks for machine 5, level 1.
    benchmark::DoNotOptimize(StageMachineExtention::GetUpgradeData(
        machines, i % kMachinesPerStage + 1, i % kMaxLevel + 1));
    ++i;
  }
}
BENCHMARK(BM_GetUpgradeData);

}  // namespace
