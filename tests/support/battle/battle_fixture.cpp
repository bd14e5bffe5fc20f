/*
 * Builds a battle in three layers, each calling the one before: fill and start a game state, wrap
 * it with its clock, then set a troop up on it.
 */
#include "support/battle/battle_fixture.hpp"

#include <utility>

#include "lcf/propagate.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::test {

runtime::RuntimeResult<void> start_battle_game(runtime::GameState& state, std::int32_t engine_flags) {
  state.engine_flags = engine_flags;
  state.database = battle_database();
  state.map_tree = state_game_tree();
  // An error here leaves the database and map tree already replaced in the caller's state.
  CORVALEN_RETURN_IF_ERROR(state.reset_game_data());
  return state.new_game(state_game_map(1));
}

ClockedState started_battle_game(std::int32_t engine_flags) {
  ClockedState made = clocked_state();
  if (!start_battle_game(*made.state, engine_flags)) made.state.reset();
  return made;
}

BattleFixture set_up_battle(std::int32_t engine_flags, std::int32_t troop_id) {
  BattleFixture fixture{started_battle_game(engine_flags), {}, nullptr};
  // game() dereferences the state, so a failed start returns first, with a null interpreter.
  if (!fixture.clocked.state) return fixture;
  battle::BattleSetup setup;
  setup.troop_id = troop_id;
  setup.escape_allowed = true;
  fixture.interpreter =
      std::make_unique<interpreter::Interpreter>(fixture.battle.setup(setup, fixture.game()));
  return fixture;
}

}  // namespace corvalen::test
