// One step of any character: the turn, the passability test (a diagonal
// needs one open L-shaped way), the start of the step, the terrain under
// the player, and an event bumping into the player.
#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/map/terrain_effects.hpp"

namespace corvalen::runtime {

namespace {

constexpr std::int32_t kCellSubSteps = 256;

// The facing after a step toward `direction`: a straight step faces it; a
// diagonal one keeps a facing that is one of its two sides and otherwise
// turns the character round.
std::int32_t facing_after_step(std::int32_t facing, std::int32_t direction) {
  if (direction < 4) return direction;
  // Up-right, down-right, down-left, up-left as vertical and horizontal sides.
  constexpr std::int32_t kVertical[] = {0, 2, 2, 0};
  constexpr std::int32_t kHorizontal[] = {1, 1, 3, 3};
  const auto diagonal = static_cast<std::size_t>(direction - 4);
  if (facing == kVertical[diagonal] || facing == kHorizontal[diagonal]) return facing;
  return (facing + 2) % 4;
}

// An event on the player's layer with an event-touch page starts when it
// walks into the player.
void bump_into_player(GameMap& map, std::size_t index) {
  GameEvent& event = map.events[index];
  GameCharacter& character = event.character;
  const CellOffset front = character.direction < 4 ? direction_offset(character.direction) : CellOffset{};
  const std::int32_t x = map.wrap_x(lcf::saturating_add(character.position_x, front.dx));
  const std::int32_t y = map.wrap_y(lcf::saturating_add(character.position_y, front.dy));
  const GamePlayer& player = map.player;
  if (x != player.position_x || y != player.position_y) return;
  const lcf::EventPage* page = event.page();
  if (character.layer != 1 || page == nullptr || page->trigger != page_trigger::kEventTouch) return;
  event.start(false, true, player.position_x, player.position_y, map.loops_x(), map.loops_y(), map.loaded_map.width,
              map.loaded_map.height);
  character.stop_count = 0;
}

}  // namespace

bool GameMap::move_character(CharacterRef ref, std::int32_t direction, MapUpdateContext& context) {
  GameCharacter* character = character_mut(ref);
  if (character == nullptr) return false;
  if (character->jumping || character->remaining_step != 0) return true;
  if (direction < 0 || direction > 7) return false;
  character->direction = direction;
  if (!character->lock_facing && character->animation_type != page_animation::kSpin) {
    character->facing = facing_after_step(character->facing, direction);
  }
  const CellOffset step = direction_offset(direction);
  const std::int32_t x = character->position_x;
  const std::int32_t y = character->position_y;
  const std::int32_t x1 = lcf::saturating_add(x, step.dx);
  const std::int32_t y1 = lcf::saturating_add(y, step.dy);
  bool passable = false;
  if (step.dx == 0 || step.dy == 0) {
    passable = is_passable(ref, x, y, x1, y1, context);
  } else {
    // Vertical then horizontal, else horizontal then vertical.
    passable = (is_passable(ref, x, y, x, y1, context) && is_passable(ref, x, y1, x1, y1, context)) ||
               (is_passable(ref, x, y, x1, y, context) && is_passable(ref, x1, y, x1, y1, context));
  }
  if (!passable) {
    if (ref.is_event() && !context.busy) bump_into_player(*this, ref.event_index());
    return false;
  }
  character->position_x = wrap_x(x1);
  character->position_y = wrap_y(y1);
  character->remaining_step = kCellSubSteps;
  if (ref.is_player() && player.vehicle != static_cast<std::int32_t>(VehicleKind::Airship)) {
    apply_terrain_effects(*this, context);
  }
  return true;
}

}  // namespace corvalen::runtime
