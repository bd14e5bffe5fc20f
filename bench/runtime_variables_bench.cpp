// Speed of the variable range operations that event commands run over
// large arrays (an add of a constant and a copy over 1,000,000 variables),
// each beside the same loop over a plain vector: the store's own cost is
// the ratio of the two.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "lcf/arith.hpp"
#include "runtime/values/game_variables.hpp"

namespace {

using corvalen::runtime::GameVariables;
using corvalen::runtime::VariableOp;

// Compares the range operations of GameVariables with hand-written loops that do the same work on
// a copy of the same values. make_store gives both sides their starting data, and clamp applies
// the limits that the store receives through reset. Each iteration works on what the one before
// left behind. Every benchmark counts kCount items per iteration, so their item rates can be
// compared directly.
constexpr std::int32_t kCount = 1000000;
constexpr std::int32_t kMin = -9999999;
constexpr std::int32_t kMax = 9999999;

GameVariables make_store() {
  GameVariables variables;
  variables.reset({kMin, kMax});
  // Twice kCount, because the copy benchmarks need a second range beyond the first. The numbers
  // lie between -10000 and 9999, well inside the limits: i = 1 gives 7919 - 10000 = -2081.
  std::vector<std::int32_t> values(2 * kCount);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::int32_t>(i * 7919 % 20000) - 10000;
  variables.load_save(values);
  return variables;
}

std::int32_t clamp(std::int32_t value) { return value < kMin ? kMin : value < kMax ? value : kMax; }

void BM_AddRangeConst(benchmark::State& state) {
  GameVariables variables = make_store();
  for (auto _ : state) {
    variables.apply_range_const(VariableOp::Add, 1, kCount, 3);
    benchmark::DoNotOptimize(variables.values().data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_AddRangeConstPlainVector(benchmark::State& state) {
  const GameVariables store = make_store();
  std::vector<std::int32_t> values(store.values().begin(), store.values().end());
  for (auto _ : state) {
    for (std::int32_t i = 0; i < kCount; ++i) {
      auto& v = values[static_cast<std::size_t>(i)];
      // The saturating add comes first, so the sum cannot overflow before clamp cuts it to the
      // limits: 9999998 + 3 becomes 10000001 and then 9999999.
      v = clamp(corvalen::lcf::saturating_add(v, 3));
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_CopyRange(benchmark::State& state) {
  GameVariables variables = make_store();
  for (auto _ : state) {
    variables.copy_range(1, kCount, kCount + 1);
    benchmark::DoNotOptimize(variables.values().data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_CopyRangePlainVector(benchmark::State& state) {
  const GameVariables store = make_store();
  std::vector<std::int32_t> values(store.values().begin(), store.values().end());
  for (auto _ : state) {
    for (std::int32_t i = 0; i < kCount; ++i) {
      // Reads the upper half and writes the lower one, so the ranges never overlap, and from the
      // second iteration on the loop stores values that are already there.
      values[static_cast<std::size_t>(i)] = clamp(values[static_cast<std::size_t>(i + kCount)]);
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_AddRangeConst);
BENCHMARK(BM_AddRangeConstPlainVector);
BENCHMARK(BM_CopyRange);
BENCHMARK(BM_CopyRangePlainVector);

}  // namespace

BENCHMARK_MAIN();
