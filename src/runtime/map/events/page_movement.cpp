// The movements an event page chooses: random, back and forth, toward or
// away from the player, with the rule for a step that failed.
#include <cstdlib>

#include "lcf/arith.hpp"
#include "runtime/map/characters/character_motion.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/map/movement/route_directions.hpp"
#include "runtime/random/game_rng.hpp"
#include "runtime/screen/game_screen.hpp"

namespace corvalen::runtime {

namespace {

// Extra frames a blocked back-and-forth mover waits before it tries the
// other way, and a blocked mover before its stop count starts over.
constexpr std::int64_t kReverseAfter = 20;
constexpr std::int64_t kGiveUpAfter = 60;

// The direction and facing a page movement started from.
struct Heading {
  std::int32_t direction;
  std::int32_t facing;
};

Heading heading_of(const GameCharacter& character) { return {character.direction, character.facing}; }

// A step that left the event standing: a started event, or one blocked
// long enough, counts its stop time again; otherwise it turns back to
// where it looked and tries again on the next frame.
void after_failed_step(GameEvent& event, Heading before) {
  GameCharacter& character = event.character;
  if (!is_at_rest(character)) return;
  if (event.starting || std::int64_t{character.stop_count} >= character.max_stop_count + kGiveUpAfter) {
    character.stop_count = 0;
    return;
  }
  character.direction = before.direction;
  if (!character.lock_facing) character.facing = before.facing;
}

bool is_on_screen(const GameMap& map, const GameCharacter& character, const MapUpdateContext& context) {
  const std::int64_t scroll_x = 16 * std::int64_t{context.screen.shake_x} + map.map_info.position_x;
  const std::int64_t scroll_y = 16 * std::int64_t{context.screen.shake_y} + map.map_info.position_y;
  std::int64_t px = drawn_x(character) / 16 - scroll_x / 16 + 16;
  std::int64_t py = drawn_y(character) / 16 - scroll_y / 16 + 16;
  if (character.jumping) py -= jump_height(character.remaining_step);
  const std::int64_t map_pixels = std::int64_t{map.loaded_map.width} * 16;
  if (map.loops_x() && map_pixels > 0) px = ((px % map_pixels) + map_pixels) % map_pixels;
  return !(px - 8 < -32 || py < -32 || px - 8 > context.screen_width + 32 || py > context.screen_height + 32);
}

bool step(GameMap& map, std::size_t index, std::int32_t direction, MapUpdateContext& context) {
  return map.move_character(CharacterRef::event(index), direction, context);
}

}  // namespace

void GameEvent::move_random(GameMap& map, std::size_t index, MapUpdateContext& context) {
  if (index >= map.events.size()) return;
  GameCharacter& character = map.events[index].character;
  const Heading before = heading_of(character);
  const std::int32_t d = character.direction;
  const std::int32_t r = context.rng.range(0, 9);
  if (r >= 8) {
    character.stop_count = context.rng.range(0, character.max_stop_count);
    return;
  }
  const std::int32_t direction = r <= 2 ? d : r <= 4 ? turned(d, 3) : r <= 6 ? turned(d, 1) : turned(d, 2);
  character.direction = direction;
  step(map, index, direction, context);
  after_failed_step(map.events[index], before);
  const std::int64_t u = context.rng.range(0, 3);
  character.max_stop_count = lcf::saturating_cast<std::int32_t>((3 + u) * base_stop_time(character.move_frequency) / 5);
}

void GameEvent::move_back_and_forth(GameMap& map, std::size_t index, bool vertical, MapUpdateContext& context) {
  if (index >= map.events.size()) return;
  GameCharacter& character = map.events[index].character;
  if (character.stop_count < character.max_stop_count) return;
  const Heading before = heading_of(character);
  const std::int32_t d = character.direction;
  const std::int32_t direction = vertical ? (d == 0 ? 0 : 2) : (d == 3 ? 3 : 1);
  if (!step(map, index, direction, context) &&
      std::int64_t{character.stop_count} >= character.max_stop_count + kReverseAfter) {
    step(map, index, turned(direction, 2), context);
  }
  after_failed_step(map.events[index], before);
  character.max_stop_count = base_stop_time(character.move_frequency);
}

void GameEvent::move_toward_player(GameMap& map, std::size_t index, bool toward, MapUpdateContext& context) {
  if (index >= map.events.size()) return;
  GameCharacter& character = map.events[index].character;
  const Heading before = heading_of(character);
  std::int32_t direction = 0;
  if (!is_on_screen(map, character, context)) {
    direction = context.rng.range(0, 3);
  } else {
    const std::int32_t r = context.rng.range(0, 9);
    if (r == 0) {
      direction = character.direction;
    } else if (r == 1) {
      direction = context.rng.range(0, 3);
    } else {
      direction = direction_to_player(map, character, toward);
    }
  }
  step(map, index, direction, context);
  after_failed_step(map.events[index], before);
  character.max_stop_count = base_stop_time(character.move_frequency);
}

}  // namespace corvalen::runtime
