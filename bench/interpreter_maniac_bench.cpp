// Maniac expressions and string operations: an assignment of arithmetic
// with a random draw, evaluated through the adapter on the fake bridge
// (the figure is expressions per second), and a replacement of 1,000
// matches in a 64 KiB text (the figure is the time of one).
#include <benchmark/benchmark.h>

#include <string>

#include "interpreter/patch/maniac/text_ops.hpp"
#include "interpreter/patch/patch_entry_points.hpp"
#include "interpreter/patch/patch_hosts.hpp"
#include "support/interpreter/fake_bridge.hpp"
#include "support/interpreter/maniac_code.hpp"

namespace {

using namespace corvalen::interpreter;
using namespace corvalen::interpreter::testing::maniac_code;

// v[1] = (v[2] * 3 + v[3]) / 2 + rnd(1, 6)
void BM_ManiacAssignmentThroughTheAdapter(benchmark::State& state) {
  testing::FakeBridge bridge;
  bridge.record_calls = false;
  bridge.variables.set(2, 10);
  bridge.variables.set(3, 4);
  BridgeExpressionHost host(bridge, 1, true, false);
  const auto sum = apply(op::kAdd, {apply(op::kMul, {var(2), num(3)}), var(3)});
  const auto value = apply(op::kAdd, {apply(op::kDiv, {sum, num(2)}), call(0, {num(1), num(6)})});
  const auto parameters = pack(assign(op::kAssign, op::kVar, num(1), value));
  std::int64_t evaluated = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(evaluate_maniac_value(parameters, host));
    ++evaluated;
  }
  state.counters["expressions_per_second"] =
      benchmark::Counter(static_cast<double>(evaluated), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ManiacAssignmentThroughTheAdapter);

void BM_ManiacReplaceAThousandMatchesIn64KiB(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "needle" + std::string(59, static_cast<char>('a' + i % 26));
  text.resize(64 * 1024, '.');
  for (auto _ : state) benchmark::DoNotOptimize(maniac::replace_text(text, "needle", "thread", false));
}
BENCHMARK(BM_ManiacReplaceAThousandMatchesIn64KiB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
