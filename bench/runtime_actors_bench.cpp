// Speed of building the EXP tables of 100 actors on the 2000 curve, the
// part of setting up the actors that data reset, new game and every load
// repeat; the 2000 curve's build grows with the square of the highest
// level, so it runs at 99 and at the level cap.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "lcf/database/database.hpp"
#include "lcf/limits.hpp"
#include "runtime/actors/exp_curve.hpp"
#include "runtime/state/engine_rules.hpp"

namespace {

using namespace corvalen;

constexpr std::int32_t kActors = 100;
constexpr std::int32_t kFlags = runtime::engine_flags::kRpg2000;

void BM_ActorExpTables(benchmark::State& state) {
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
  std::vector<std::vector<std::int32_t>> tables(kActors);
  for (auto _ : state) {
    const std::int32_t highest = runtime::highest_exp(db, limits, kFlags);
    const runtime::ExpFormula formula = runtime::exp_formula(db, kFlags);
    for (std::int32_t id = 1; id <= kActors; ++id) {
      std::vector<std::int32_t>& table = tables[static_cast<std::size_t>(id - 1)];
      table.clear();
      runtime::build_exp_table(table, runtime::actor_max_level(id, db, limits, kFlags),
                               runtime::exp_curve(id, 0, db), formula, highest);
    }
    benchmark::DoNotOptimize(tables.data());
  }
}
BENCHMARK(BM_ActorExpTables)->Arg(99)->Arg(limits::kMaxActorLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
