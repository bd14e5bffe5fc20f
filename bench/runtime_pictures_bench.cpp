// One frame of 2,000 pictures that all move, rotate and change their tone:
// the picture update a busy map or battle runs every frame. The target is
// well under 0.1 ms a frame.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "runtime/base/engine_rules.hpp"
#include "runtime/base/game_log.hpp"
#include "runtime/config.hpp"
#include "runtime/pictures/game_pictures.hpp"
#include "runtime/values/game_variables.hpp"

namespace {

using namespace corvalen::runtime;

constexpr std::int32_t kPictures = 2000;

void BM_UpdateMovingPictures(benchmark::State& state) {
  GameLog log;
  GameConfig config;
  GameVariables variables;
  GamePictures pictures;
  for (std::int32_t id = 1; id <= kPictures; ++id) {
    pictures.show(id, {.name = "picture", .x = id % 320, .y = id % 240, .effect = 1, .effect_power = 5}, log);
    // Long enough that every frame measured still interpolates.
    pictures.move(id,
                  {.x = 320 - id % 320, .y = 240 - id % 240, .magnify_width = 200, .magnify_height = 50,
                   .top_trans = 50, .bottom_trans = 80, .red = 0, .green = 200, .blue = 150, .saturation = 20,
                   .effect = 1, .effect_power = 9, .duration = -1000000000},
                  engine_flags::kRpg2003, log);
  }
  for (auto _ : state) {
    pictures.update(false, true, config, variables);
    benchmark::DoNotOptimize(pictures.list.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(BM_UpdateMovingPictures)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
