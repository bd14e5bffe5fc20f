/*
 * Turns positions and turn commands into one of the four straight directions: 0 up, 1 right, 2
 * down, 3 left. Nothing is stored on the character; callers apply the result themselves, and only
 * the random turns draw from the generator.
 */
#include "runtime/map/movement/route_directions.hpp"

#include <cstdlib>

#include "runtime/map/characters/character_motion.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/map/movement/route_commands.hpp"
#include "runtime/random/game_rng.hpp"

namespace corvalen::runtime {

std::int32_t direction_to_player(const GameMap& map, const GameCharacter& character, bool toward) {
  // The offset runs from player to character, so a positive dx means the player is to the left.
  const std::int64_t dx =
      near_offset(std::int64_t{character.position_x} - map.player.position_x, map.loops_x(), map.loaded_map.width);
  const std::int64_t dy =
      near_offset(std::int64_t{character.position_y} - map.player.position_y, map.loops_y(), map.loaded_map.height);
  if (std::abs(dx) > std::abs(dy)) {
    const bool player_to_the_left = dx > 0;
    // With the character at x 5 and the player at x 2 in the same row, dx is 3: toward gives 3,
    // away gives 1.
    return player_to_the_left == toward ? 3 : 1;
  }
  const bool player_above = dy > 0;
  return player_above == toward ? 0 : 2;
}

std::int32_t turn_direction(const GameMap& map, const GameCharacter& character, std::int32_t command_id,
                            std::int32_t direction, GameRng& rng) {
  using namespace move_command;
  switch (command_id) {
    case kFaceUp:
    case kFaceRight:
    case kFaceDown:
    case kFaceLeft: return command_id - kFaceUp;
    case kTurnRight: return turned(direction, 1);
    // Three quarter turns to the right make one to the left.
    case kTurnLeft: return turned(direction, 3);
    case kTurnBack: return turned(direction, 2);
    case kTurnRightOrLeft: return turned(direction, rng.range(0, 1) == 1 ? 1 : 3);
    case kFaceRandom: return rng.range(0, 3);
    case kFacePlayer: return direction_to_player(map, character, true);
    case kFaceAwayFromPlayer: return direction_to_player(map, character, false);
    default: return direction;
  }
}

}  // namespace corvalen::runtime
