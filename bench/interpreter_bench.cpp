// The interpreter loop: updates over 10,000 commands the dispatch carries
// out itself and that do nothing, on the fake bridge; and updates of a
// plain loop of variable and switch commands through the game-state bridge
// on the small game. The figure is commands per second.
#include <benchmark/benchmark.h>

#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/commands/command_table.hpp"
#include "interpreter/core/interpreter.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/state/game_state.hpp"
#include "support/game/state_game.hpp"
#include "support/interpreter/event_script.hpp"
#include "support/interpreter/fake_bridge.hpp"

namespace {

using namespace corvalen::interpreter;

void BM_InlineNoOpCommands(benchmark::State& state) {
  testing::FakeBridge bridge;
  bridge.record_calls = false;
  const CommandList list = std::make_shared<const corvalen::lcf::EventCommandList>(std::vector<corvalen::lcf::EventCommand>(
      10000, corvalen::lcf::EventCommand{static_cast<std::int32_t>(CommandKind::Label), 0, {}, {}}));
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

// An endless Loop that sets and adds constants and sets a switch: each
// update runs its budget of 10,000 commands.
void BM_ValueCommandsInALoopOnTheGameState(benchmark::State& state) {
  auto made = corvalen::test::started_state_game();
  if (!made.state) {
    state.SkipWithError("the small game did not start");
    return;
  }
  GameStateBridge bridge(*made.state);
  testing::EventScript script;
  script.loop({}, [](testing::EventScript& body) {
    body.ControlVars({0, 1, 1, 0, 0, 7}).ControlVars({0, 2, 2, 1, 0, 3}).ControlSwitches({0, 4, 0, 0});
  });
  Interpreter interpreter(true);
  (void)interpreter.push_frame(bridge, triggers::kAutorun, FrameKind::MapEvent, script.build(), 1, 1);
  std::int64_t commands = 0;
  for (auto _ : state) {
    interpreter.update(bridge, null_battle_bridge(), true);
    commands += interpreter.commands_this_update;
  }
  state.counters["commands_per_second"] = benchmark::Counter(static_cast<double>(commands), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ValueCommandsInALoopOnTheGameState);

}  // namespace

BENCHMARK_MAIN();
