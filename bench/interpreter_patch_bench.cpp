// The comment extensions on the fake bridge: a 1 KiB "$" script from
// gathering its lines to its end, on its first run and rerun (target:
// under 20 µs a run either way), and a DynText write_text of a
// 40-character line through parsing, dispatch and rendering (target:
// under 50 µs). The key patch's per-frame step with 100 key events and
// 20 cheats of 8 codes over the game state (target: under 5 µs a frame).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "interpreter/core/execution_frame.hpp"
#include "interpreter/patch/patch_entry_points.hpp"
#include "interpreter/patch/patch_hosts.hpp"
#include "runtime/input/input_keys.hpp"
#include "runtime/state/game_state.hpp"
#include "support/interpreter/event_script.hpp"
#include "support/interpreter/fake_bridge.hpp"

namespace {

using namespace corvalen::interpreter;

// Assignments, arithmetic and an if chain, in lines of one comment, grown
// to 1 KiB.
CommandList kilobyte_script() {
  testing::EventScript script;
  script.Comment({}, "$v[1] = 0; d[0] = 7;");
  std::size_t bytes = 0;
  for (int line = 0; bytes < 1024; ++line) {
    const std::string text = line % 2 == 0
                                 ? "v[1] += d[0] * 3 - (v[1] % 5); f[0] = v[1] / 2.5; str[0] = \"n\" # v[1];"
                                 : "if v[1] > 100; v[2] = 1; elseif v[1] > 50; v[2] = 2; else; v[2] = 3; endif";
    script.Comment_2({}, text);
    bytes += text.size() + 1;
  }
  return std::make_shared<const corvalen::lcf::EventCommandList>(script.build());
}

// The script from gathering its lines to its end, again and again. On a
// first run each iteration starts from a new interpreter state, so no
// tokens cut before are reused.
void run_kilobyte_script(benchmark::State& state, bool first_run) {
  testing::FakeBridge bridge;
  bridge.record_calls = false;
  BridgeDestinyHost host(bridge);
  DestinyState kept;
  ExecutionFrame frame;
  frame.commands = kilobyte_script();
  for (auto _ : state) {
    DestinyState fresh;
    frame.current_command = 0;
    run_destiny_script(first_run ? fresh : kept, frame, host);
    benchmark::DoNotOptimize(frame.current_command);
  }
}

void BM_DestinyScript1KiB(benchmark::State& state) { run_kilobyte_script(state, false); }
BENCHMARK(BM_DestinyScript1KiB)->Unit(benchmark::kMicrosecond);

void BM_DestinyScript1KiBFirstRun(benchmark::State& state) { run_kilobyte_script(state, true); }
BENCHMARK(BM_DestinyScript1KiBFirstRun)->Unit(benchmark::kMicrosecond);

void BM_DynTextWriteText40(benchmark::State& state) {
  testing::FakeBridge bridge;
  bridge.record_calls = false;
  BridgeDynRpgHost host(bridge, true, false);
  DynRpgRegistry registry;
  const std::string call = "@write_text label, 10, 20, \"The oracle speaks: forty-two, always. 42\"";
  for (auto _ : state) benchmark::DoNotOptimize(run_dynrpg_comment(registry, call, host));
}
BENCHMARK(BM_DynTextWriteText40)->Unit(benchmark::kMicrosecond);

void BM_KeyPatchUpdate100Events20Cheats(benchmark::State& state) {
  corvalen::runtime::GameState game;
  auto& key_patch = game.key_patch;
  key_patch.key_support = true;
  for (std::int32_t i = 0; i < 100; ++i) key_patch.key_down_events.push_back({i, i % 59});
  for (std::uint8_t i = 0; i < 20; ++i) {
    // Each starts with A, so holding A moves it to its second code, where
    // the test for any other held key walks every raw key.
    key_patch.cheats.push_back({{4, static_cast<std::uint8_t>(5 + i), 6, 7, 8, 9, 10, 11}, 0, i});
  }
  game.input.raw[corvalen::runtime::InputState::index(corvalen::runtime::RawKey::A)] = 1;
  GameStateKeyPatchHost host(game);
  for (auto _ : state) {
    key_patch.update(host);
    benchmark::DoNotOptimize(key_patch.output.data());
  }
}
BENCHMARK(BM_KeyPatchUpdate100Events20Cheats)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
