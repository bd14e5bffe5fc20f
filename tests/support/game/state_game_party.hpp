// The small game of state_game.hpp with what the party, actor and troop
// operations need: five actors, equipment (a two-handed weapon and armour
// that keeps a battle-only state), states that stop, double and halve, a
// class, skills, attributes, and a troop of three members, the last of
// which names no enemy.
#pragma once

#include <cstdint>

#include "lcf/database/database.hpp"
#include "runtime/state/runtime_error.hpp"

namespace corvalen::runtime {
class GameState;
}  // namespace corvalen::runtime

namespace corvalen::test {

// Item ids of the party game.
namespace party_item {
inline constexpr std::int32_t kSword = 4;
inline constexpr std::int32_t kGreatsword = 5;
inline constexpr std::int32_t kShield = 6;
// Keeps the battle-only state kGuarded on its wearer.
inline constexpr std::int32_t kMail = 7;
inline constexpr std::int32_t kHelm = 8;
inline constexpr std::int32_t kRing = 9;
}  // namespace party_item

// State ids of the party game (1 is death).
namespace party_state {
inline constexpr std::int32_t kStop = 2;
inline constexpr std::int32_t kPower = 3;
inline constexpr std::int32_t kWeak = 4;
inline constexpr std::int32_t kGuarded = 5;
}  // namespace party_state

inline constexpr std::int32_t kPartyGameTroopId = 1;

lcf::Database party_game_database();

// Puts the party game into `state` and runs its data reset.
runtime::RuntimeResult<void> install_party_game(runtime::GameState& state);

// Fills the state's troop from the party game's troop, as a battle start
// does.
void start_party_game_battle(runtime::GameState& state);

}  // namespace corvalen::test
