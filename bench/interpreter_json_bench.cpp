// CExt_ProcessJson reading one value (get) out of a 64 KiB document held in
// a string variable, run by the interpreter through the game-state bridge:
// every command parses the whole document anew. Target: under 2 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/core/interpreter.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/state/game_state.hpp"
#include "support/game/state_game.hpp"
#include "support/interpreter/event_script.hpp"

namespace {

using namespace corvalen;

constexpr std::size_t kDocumentBytes = 64 * 1024;

// {"items":[{"id":0,"name":"item 0","tags":["red","blue"],"value":0.5},...]}
// grown to at least 64 KiB; `last` is the index of its last item.
std::string inventory_document(std::int32_t& last) {
  std::string text = R"({"items":[)";
  for (last = 0;; ++last) {
    const std::string id = std::to_string(last);
    text += R"({"id":)" + id + R"(,"name":"item )" + id + R"(","tags":["red","blue"],"value":)" + id + ".5}";
    if (text.size() + 2 >= kDocumentBytes) break;
    text += ',';
  }
  return text + "]}";
}

void BM_ProcessJsonGet(benchmark::State& bench) {
  const test::ClockedState made = test::started_state_game();
  if (!made.state) return bench.SkipWithError("the game did not start");
  runtime::GameState& state = *made.state;
  state.game_config.extended.value = true;
  std::int32_t last = 0;
  const std::string document = inventory_document(last);
  state.strings.assign(1, document);

  // Get /items/<last>/id into variable 1.
  const std::string path = "/items/" + std::to_string(last) + "/id";
  const auto path_size = static_cast<std::int32_t>(path.size());
  const interpreter::CommandList list = std::make_shared<const lcf::EventCommandList>(
      interpreter::testing::EventScript{}
          .CExt_ProcessJson({0, 0, 1, 1, 0, 1, 0, 1, 0, path_size, 0}, path)
          .build());
  interpreter::GameStateBridge bridge(state);
  interpreter::Interpreter runner(true);
  for (auto _ : bench) {
    (void)runner.push_frame(bridge, interpreter::triggers::kAutorun, interpreter::FrameKind::CommonEvent, list, 1, 1);
    runner.update(bridge, interpreter::null_battle_bridge(), true);
    benchmark::DoNotOptimize(state.variables.get(1));
  }
  if (state.variables.get(1) != last) bench.SkipWithError("the value was not read");
  bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) * static_cast<std::int64_t>(document.size()));
}
BENCHMARK(BM_ProcessJsonGet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
