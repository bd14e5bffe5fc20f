// Speed of the map frame's page refresh: 500 events with three conditioned
// pages each (an item, a variable and, last, a switch), refreshed every
// frame.
// "Steady" keeps every page (the usual frame after a switch that few
// events watch); "Flipping" turns a switch each frame so that every event
// changes its page.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/random/game_rng.hpp"
#include "runtime/values/game_switches.hpp"
#include "runtime/values/game_variables.hpp"

namespace {

using namespace corvalen;

// Builds a World of 500 events before the timed loop and then times refresh_all_pages on it again
// and again with the same context. conditioned_page ties each page to an item, a variable or a
// switch, and the World constructor sets up the variables and the party before it creates the
// events. The two benchmarks differ in whether the loop changes the switches before it raises
// need_refresh and refreshes.
constexpr std::int32_t kEvents = 500;

// Spreads the conditions over small sets of ids by taking n modulo the size of the set. For n = 31
// the pages ask for item 1 + 31 % 30 = 2, for variable 1 + 31 % 50 = 32 against the value 31 % 7 =
// 3, and for switch 1 + 31 % 20 = 12.
lcf::EventPage conditioned_page(std::int32_t kind, std::int32_t n) {
  lcf::EventPage page;
  page.character_name = "Bench";
  page.move_type = kind == 2 ? 1 : 0;
  page.event_commands.push_back(lcf::EventCommand{.code = 10110, .indent = 0, .string = "x", .parameters = {}});
  lcf::EventPageCondition& c = page.condition;
  switch (kind) {
    case 0:
      c.flags.item = true;
      c.item_id = 1 + n % 30;
      break;
    case 1:
      c.flags.variable = true;
      c.variable_id = 1 + n % 50;
      c.compare_operator = 1;
      c.variable_value = n % 7;
      break;
    default:
      c.flags.switch_a = true;
      // Gives ids 1 to 20, the range that BM_RefreshPagesFlipping switches; a larger modulus would
      // leave some events out of the flipping.
      c.switch_a_id = 1 + n % 20;
      break;
  }
  return page;
}

struct World {
  runtime::GameSwitches switches;
  runtime::GameVariables variables;
  runtime::GameParty party;
  std::vector<runtime::GameActor> actors = std::vector<runtime::GameActor>(4);
  runtime::GameRng rng;
  runtime::GameMap map;

  World() {
    variables.reset({-999999, 999999});
    for (std::int32_t id = 1; id <= 50; ++id) variables.set(id, id % 9);
    party.party = {1, 2, 3, 4};
    // The party holds one each of items 2, 5, 8 and so on up to 29, so every third event asks for
    // an item it has. The three lists are parallel and must grow together.
    for (std::int16_t item = 2; item <= 30; item += 3) {
      party.item_ids.push_back(item);
      party.item_counts.push_back(1);
      party.item_usage.push_back(0);
    }
    map.player.map_id = 1;
    const runtime::EventRefreshContext refresh = context();
    for (std::int32_t id = 1; id <= kEvents; ++id) {
      lcf::Event event;
      event.id = id;
      for (std::int32_t kind = 0; kind < 3; ++kind) event.pages.push_back(conditioned_page(kind, id));
      map.loaded_map.events.push_back(event);
      map.watch_event_pages(event);
      map.events.push_back(runtime::GameEvent::create(1, event, refresh, rng));
    }
  }

  runtime::EventRefreshContext context() {
    return runtime::EventRefreshContext{switches, variables, party, actors, runtime::engine_flags::kRpg2003, true};
  }
};

void BM_RefreshPagesSteady(benchmark::State& state) {
  World world;
  const runtime::EventRefreshContext refresh = world.context();
  for (auto _ : state) {
    // Raised again in each iteration, so that the refresh finds it set whatever the previous one
    // did with it.
    world.map.need_refresh = true;
    world.map.refresh_all_pages(refresh, world.rng);
    benchmark::DoNotOptimize(world.map.events.data());
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
}

void BM_RefreshPagesFlipping(benchmark::State& state) {
  World world;
  const runtime::EventRefreshContext refresh = world.context();
  bool on = false;
  for (auto _ : state) {
    on = !on;
    // Every event's last page hangs on one of these switches.
    world.switches.set_range(1, 20, on);
    world.map.need_refresh = true;
    world.map.refresh_all_pages(refresh, world.rng);
    benchmark::DoNotOptimize(world.map.events.data());
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
}

}  // namespace

BENCHMARK(BM_RefreshPagesSteady)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshPagesFlipping)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
