// A small game built in code for the game-state tests, benchmarks and
// fuzzing: a database with three actors (two in the start party), items,
// switches and variables, a map tree with two maps and the party starting
// on map 1 at (5, 5), and the maps themselves with moving, parallel and
// autorun-free events. Later tests extend this game rather than make
// their own. Free of GoogleTest: benchmarks and fuzz harnesses use it too.
#pragma once

#include <cstdint>
#include <memory>

#include "lcf/database/database.hpp"
#include "lcf/map/map.hpp"
#include "lcf/map/map_tree.hpp"
#include "lcf/save/save.hpp"
#include "runtime/state/runtime_error.hpp"
#include "support/base/fake_clock.hpp"

namespace corvalen::runtime {
class GameState;
}  // namespace corvalen::runtime

namespace corvalen::test {

inline constexpr std::int32_t kStateGameStartX = 5;
inline constexpr std::int32_t kStateGameStartY = 5;

lcf::Database state_game_database();
lcf::TreeMap state_game_tree();
// Map 1 (20 cells wide, 15 high or as high as its events need: one on
// every third cell) with `events` events: every fourth stands still, the
// others walk at random, toward the player, or run a custom route; event
// 3 (when present) runs a parallel page. Map 2 is an empty 10 x 10 map.
lcf::Map state_game_map(std::int32_t map_id, std::int32_t events = 8);

// A new game state that reads its time from a fake clock, which the test
// keeps to advance it and count its reads.
struct ClockedState {
  FakeClock* clock = nullptr;
  std::unique_ptr<runtime::GameState> state;
};
ClockedState clocked_state();

// Puts the small game into `state` and runs its data reset (the engine
// flags of `state` stay).
runtime::RuntimeResult<void> install_state_game(runtime::GameState& state);

// Loads a save into a state holding the small game: its own maps for map
// ids 1 and 2, the default map for any other id.
runtime::RuntimeResult<void> load_state_game_save(runtime::GameState& state, lcf::Save save);

// The small game installed into `state` and a new game started on map 1,
// as the interpreter meets it.
runtime::RuntimeResult<void> start_state_game(runtime::GameState& state);

// A fresh clocked state with start_state_game done; `state` is null when
// any step fails.
ClockedState started_state_game();

}  // namespace corvalen::test
