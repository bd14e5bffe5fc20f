// The characters' frame of a busy map: every event (random movers,
// repeating custom routes and stationary ones), the walking player and
// the three vehicles on a 100 x 100 map, 1,000 frames from the same start
// each run. The targets: at most 0.1 ms a frame with 100 events and
// 0.5 ms with 500; the "frame" counter is the time of one frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "support/map/map_builder.hpp"
#include "support/map/map_walk.hpp"

namespace {

using namespace corvalen;

constexpr std::int32_t kFrames = 1000;
constexpr std::uint32_t kSeed = 5489;

void BM_MapCharactersFrame(benchmark::State& state) {
  constexpr std::int32_t kMoveTypes[] = {1, 6, 0};
  const auto events = static_cast<std::int32_t>(state.range(0));
  const lcf::Map map = test::generated_map(100, 100, events, kMoveTypes, kSeed);
  const std::vector<test::WalkInput> script = test::walk_script(kFrames, kSeed);
  for (auto _ : state) {
    state.PauseTiming();
    test::MapWorld world;
    world.database = test::walk_database();
    world.load(map, 50, 50);
    for (runtime::GameVehicle* vehicle : {&world.map.boat, &world.map.ship, &world.map.airship}) {
      vehicle->map_id = world.map.player.map_id;
      vehicle->position_x = 50;
      vehicle->position_y = 50;
    }
    state.ResumeTiming();
    for (const test::WalkInput& input : script) test::play_input_frame(world, input);
    benchmark::DoNotOptimize(world.map.events.data());
  }
  state.counters["frame"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_MapCharactersFrame)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
