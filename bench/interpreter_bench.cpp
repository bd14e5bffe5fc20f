// The interpreter loop: updates over 10,000 commands the dispatch carries
// out itself and that do nothing, on the fake bridge; the figure is
// commands per second.
#include <benchmark/benchmark.h>

#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/commands/command_table.hpp"
#include "interpreter/core/interpreter.hpp"
#include "support/interpreter/fake_bridge.hpp"

namespace {

using namespace corvalen::interpreter;

void BM_InlineNoOpCommands(benchmark::State& state) {
  testing::FakeBridge bridge;
  bridge.record_calls = false;
  const CommandList list = std::make_shared<const std::vector<corvalen::lcf::EventCommand>>(
      10000, corvalen::lcf::EventCommand{static_cast<std::int32_t>(CommandKind::Label), 0, {}, {}});
  Interpreter interpreter(true);
  std::int64_t commands = 0;
  for (auto _ : state) {
    (void)interpreter.push_frame(bridge, triggers::kAutorun, FrameKind::MapEvent, list, 1, 1);
    interpreter.update(bridge, null_battle_bridge(), true);
    commands += interpreter.commands_this_update;
    interpreter.update(bridge, null_battle_bridge(), true);  // ends the frame
    benchmark::DoNotOptimize(interpreter.stack.size());
  }
  state.counters["commands_per_second"] = benchmark::Counter(static_cast<double>(commands), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InlineNoOpCommands);

}  // namespace

BENCHMARK_MAIN();
