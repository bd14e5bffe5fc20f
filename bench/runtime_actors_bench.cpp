// Speed of setting up 100 actors on the 2000 curve, which data reset, new
// game and every load repeat; the 2000 curve's EXP table grows with the
// square of the highest level, so it runs at 99 and at the level cap.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "lcf/database/database.hpp"
#include "lcf/limits.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"

namespace {

using namespace corvalen;

constexpr std::int32_t kActors = 100;
constexpr std::int32_t kFlags = runtime::engine_flags::kRpg2000;

void BM_CreateActors(benchmark::State& state) {
  lcf::Database db;
  db.system.cext_max_level = static_cast<std::int32_t>(state.range(0));
  for (std::int32_t id = 1; id <= kActors; ++id) {
    lcf::Actor actor;
    actor.exp_base = 10 + id;
    actor.exp_inflation = 20 + id % 30;
    actor.exp_correction = id % 7;
    actor.final_level = -1;
    db.actors.push_back(actor);
  }
  const runtime::EngineLimits limits;
  std::vector<runtime::GameActor> actors;
  for (auto _ : state) {
    runtime::create_actors(actors, db, limits, kFlags);
    benchmark::DoNotOptimize(actors.data());
  }
}
BENCHMARK(BM_CreateActors)->Arg(99)->Arg(limits::kMaxActorLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
