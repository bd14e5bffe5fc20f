// A started game of the battle database with a battle set up on it, as the
// battle scenes meet it. Free of GoogleTest.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/model/battle_state.hpp"
#include "interpreter/core/interpreter.hpp"
#include "support/battle/battle_database.hpp"
#include "support/game/state_game.hpp"

namespace corvalen::test {

struct BattleFixture {
  ClockedState clocked;
  battle::BattleState battle;
  std::unique_ptr<interpreter::Interpreter> interpreter;

  runtime::GameState& game() { return *clocked.state; }
};

// A new game of the battle database under the engine flags started in
// `state`, with no battle set up.
runtime::RuntimeResult<void> start_battle_game(runtime::GameState& state,
                                               std::int32_t engine_flags = lcf::engine_flags::kRpg2003);

// start_battle_game on a fresh clocked state; the state is null when a
// step fails.
ClockedState started_battle_game(std::int32_t engine_flags = lcf::engine_flags::kRpg2003);

// The game above with troop `troop_id` set up (condition and formation 0,
// escape allowed).
BattleFixture set_up_battle(std::int32_t engine_flags = lcf::engine_flags::kRpg2003,
                            std::int32_t troop_id = kBattleTroopId);

}  // namespace corvalen::test
