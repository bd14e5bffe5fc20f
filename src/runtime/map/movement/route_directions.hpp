// The directions that movement picks for a character: toward or away from
// the player (the near way round on a looping map) and the new heading of
// a turn command. Move routes, jumps and the page movements share them.
#pragma once

#include <cstdint>

#include "runtime/map/characters/game_character.hpp"

namespace corvalen::runtime {

class GameMap;
class GameRng;

// Horizontal when the character is farther from the player across than
// along; ties go vertical. The player itself gets down (toward) or up.
std::int32_t direction_to_player(const GameMap& map, const GameCharacter& character, bool toward);

// The heading a turn command (12 to 22) gives a character heading
// `direction`: face up, right, down, left; turn right, left, back; turn
// right or left at random; face at random; face toward or away from the
// player. Other ids keep `direction`.
std::int32_t turn_direction(const GameMap& map, const GameCharacter& character, std::int32_t command_id,
                            std::int32_t direction, GameRng& rng);

}  // namespace corvalen::runtime
