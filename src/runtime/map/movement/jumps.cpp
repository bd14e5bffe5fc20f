// Jumps: the begin-jump/end-jump pair of a move route and the jump itself.
#include <cstdlib>

#include "lcf/arith.hpp"
#include "runtime/map/characters/character_motion.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/map/movement/route_commands.hpp"
#include "runtime/map/movement/route_directions.hpp"

namespace corvalen::runtime {

namespace {

// A target past a looping axis comes back onto the map; the start moves by
// the same amount so the jump covers the same distance.
void wrap_jump_axis(std::int32_t wrapped_target, std::int32_t& target, std::int32_t& start) {
  // The start is shifted first, while target still holds the unwrapped value. On a map 20 wide, a
  // jump from 18 to 22 wraps to 2: the start becomes 18 + (2 - 22) = -2, so the distance stays 4.
  start = lcf::saturating_add(start, lcf::saturating_sub(wrapped_target, target));
  target = wrapped_target;
}

}  // namespace

// Adds up the moves listed before the end-jump command and makes them one jump. False means a
// missing character or a refused jump; after a refusal command_index is already on the end-jump,
// so a skippable route goes on behind it.
bool GameMap::begin_jump(CharacterRef ref, std::size_t& command_index, const std::vector<lcf::MoveCommand>& commands,
                         MapUpdateContext& context) {
  GameCharacter* character = character_mut(ref);
  if (character == nullptr) return false;
  std::int64_t dx = 0;
  std::int64_t dy = 0;
  std::size_t index = command_index + 1;
  for (; index < commands.size() && commands[index].command_id != move_command::kEndJump; ++index) {
    const std::int32_t id = commands[index].command_id;
    if (is_step_command(id)) {
      // Nobody moves during the scan, but the direction does change, so a later forward step
      // follows it. Steps toward or away from the player are all measured from the starting cell.
      character->direction = step_command_direction(*this, *character, id, context.rng);
      const CellOffset offset = direction_offset(character->direction);
      dx += offset.dx;
      dy += offset.dy;
    } else if (id >= move_command::kFaceUp && id <= move_command::kFaceAwayFromPlayer) {
      character->direction = turn_direction(*this, *character, id, character->direction, context.rng);
    }
  }
  if (index >= commands.size()) {
    // No end: the pass ends here, without a jump.
    command_index = commands.empty() ? 0 : commands.size() - 1;
    // The runner then adds one to the index and finds the route at its end: with 5 commands, 4
    // becomes 5.
    return true;
  }
  command_index = index;
  const auto x = lcf::saturating_cast<std::int32_t>(character->position_x + dx);
  const auto y = lcf::saturating_cast<std::int32_t>(character->position_y + dy);
  if (!jump_to(ref, x, y, context)) return false;
  character->max_stop_count = base_stop_time(character->move_frequency);
  return true;
}

bool GameMap::jump_to(CharacterRef ref, std::int32_t x, std::int32_t y, MapUpdateContext& context) {
  GameCharacter* character = character_mut(ref);
  if (character == nullptr) return false;
  if (!is_at_rest(*character)) return true;
  const std::int64_t dx = std::int64_t{x} - character->position_x;
  const std::int64_t dy = std::int64_t{y} - character->position_y;
  // The longer axis decides and ties go vertical; a jump in place gives 2, but leaves the facing
  // alone.
  const std::int32_t direction = std::abs(dx) > std::abs(dy) ? (dx < 0 ? 3 : 1) : (dy < 0 ? 0 : 2);
  const bool in_place = dx == 0 && dy == 0;
  character->direction = direction;
  // Set before the passability test, which reads it to judge only the landing cell; a refusal
  // clears it again.
  character->jumping = true;
  if (!in_place && !character->lock_facing) character->facing = direction;
  if (!in_place && !is_passable(ref, character->position_x, character->position_y, x, y, context)) {
    character->jumping = false;
    return false;
  }
  std::int32_t start_x = character->position_x;
  std::int32_t start_y = character->position_y;
  if (loops_x()) wrap_jump_axis(wrap_x(x), x, start_x);
  if (loops_y()) wrap_jump_axis(wrap_y(y), y, start_y);
  character->begin_jump_x = start_x;
  character->begin_jump_y = start_y;
  character->position_x = x;
  character->position_y = y;
  character->remaining_step = 256;
  return true;
}

}  // namespace corvalen::runtime
