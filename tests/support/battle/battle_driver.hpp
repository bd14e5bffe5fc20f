// Drives actions through a set-up battle without a scene: each action is
// chosen, started and carried out on all its targets, hit by hit, as the
// scenes do. Free of GoogleTest: benchmarks use it too.
#pragma once

#include <cstdint>

#include "battle/model/battle_state.hpp"
#include "battle/rules/battle_action.hpp"

namespace corvalen::test {

// Starts the action and carries it out on every target.
void carry_out(battle::BattleAction& action, std::int32_t condition, runtime::GameState& game);

// `count` actions of the battlers in turn, chosen by the strategies (the
// restrictions first for enemies); a side that falls is raised again with
// full HP so the fight goes on.
void play_chosen_actions(battle::BattleState& battle, runtime::GameState& game, std::int32_t count);

}  // namespace corvalen::test
