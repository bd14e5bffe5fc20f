// A whole map frame of the game state on a busy map: 100 (and 500) events
// walking at random, toward the player or on routes, 20 moving pictures
// and snow. Targets: at most 0.15 ms a frame with 100 events, 0.6 ms with
// 500. And the save the player writes of that state: make_save and
// write_lsd together under 2 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "lcf/save/lsd.hpp"
#include "runtime/state/game_state.hpp"
#include "support/game/state_game.hpp"

namespace {

using namespace corvalen;

constexpr std::int32_t kPictures = 20;
constexpr std::int32_t kSnow = 2;

// The small game started on a map 1 of `events` events, with the pictures
// and the weather of a busy scene.
std::unique_ptr<runtime::GameState> busy_state(std::int32_t events) {
  auto state = std::make_unique<runtime::GameState>();
  if (!test::install_state_game(*state) || !state->new_game(test::state_game_map(1, events))) return nullptr;
  for (std::int32_t id = 1; id <= kPictures; ++id) {
    state->pictures.show(id, {.name = "picture", .x = id * 15, .y = id * 11, .effect = 1, .effect_power = 5},
                         state->log);
    // Long enough that every frame measured still interpolates.
    state->pictures.move(id,
                         {.x = 320 - id * 15, .y = 240 - id * 11, .magnify_width = 150, .top_trans = 40,
                          .red = 50, .effect = 1, .effect_power = 9, .duration = -1000000000},
                         state->engine_flags, state->log);
  }
  state->screen.set_weather(kSnow, 2, state->rng);
  return state;
}

void BM_MapFrame(benchmark::State& bench) {
  auto state = busy_state(static_cast<std::int32_t>(bench.range(0)));
  if (!state) return bench.SkipWithError("the game did not start");
  for (auto _ : bench) {
    state->update_map(false);
    benchmark::ClobberMemory();
  }
  bench.counters["events"] = static_cast<double>(state->map.events.size());
}
BENCHMARK(BM_MapFrame)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_SaveOfBusyMap(benchmark::State& bench) {
  auto state = busy_state(100);
  if (!state) return bench.SkipWithError("the game did not start");
  for (int frame = 0; frame < 60; ++frame) state->update_map(false);
  for (auto _ : bench) {
    auto bytes = lcf::write_lsd(state->make_save(1, 45000.0), true, state->encoding);
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_SaveOfBusyMap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
