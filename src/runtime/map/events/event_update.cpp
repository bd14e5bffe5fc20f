// The per-frame update of one map event: forced route, autorun, touch,
// page movement, then flash, motion and animation.
#include "runtime/map/characters/character_motion.hpp"
#include "runtime/map/game_map.hpp"

namespace corvalen::runtime {

namespace {

enum MoveType : std::int32_t {
  kRandom = 1,
  kVertical = 2,
  kHorizontal = 3,
  kTowardPlayer = 4,
  kAwayFromPlayer = 5,
  kOwnRoute = 6,
};

void move_by_page(GameMap& map, std::size_t index, std::int32_t move_type, MapUpdateContext& context) {
  switch (move_type) {
    case kRandom: GameEvent::move_random(map, index, context); break;
    case kVertical: GameEvent::move_back_and_forth(map, index, true, context); break;
    case kHorizontal: GameEvent::move_back_and_forth(map, index, false, context); break;
    case kTowardPlayer: GameEvent::move_toward_player(map, index, true, context); break;
    case kAwayFromPlayer: GameEvent::move_toward_player(map, index, false, context); break;
    // The false marks the page's own route; the forced one is run with true at the start of
    // update.
    case kOwnRoute: map.run_move_route(CharacterRef::event(index), false, context); break;
    default: break;
  }
}

}  // namespace

void GameEvent::update(GameMap& map, std::size_t index, MapUpdateContext& context) {
  if (index >= map.events.size()) return;
  GameEvent& event = map.events[index];
  GameCharacter& character = event.character;
  if (!character.active || character.processed || !event.active_page) return;
  // Set before any work, so a second call in the same frame returns at the test above.
  character.processed = true;
  // Read once, so the page movement and the standing count below agree even if an event starts in
  // between.
  const bool frozen = page_movement_frozen(context);

  if (is_at_rest(character)) {
    map.run_move_route(CharacterRef::event(index), true, context);
    event.check_autorun();
    // Asked again because the forced route may have just begun a step; an event in motion skips
    // the touch check and the page movement.
    if (is_at_rest(character)) {
      check_event_touch(map, index, context);
      const lcf::EventPage* page = event.page();
      // An autorun or touch that has just started the event has set its pause flag, so the event
      // does not walk off in the same frame. The stop count makes it wait between moves.
      if (page != nullptr && !character.pause && !character.move_route_overwrite &&
          character.stop_count >= character.max_stop_count && !frozen) {
        move_by_page(map, index, page->move_type, context);
      }
    }
  }

  decay_flash(character);
  // The state is tested afresh, so a step begun above advances in this same frame.
  if (character.jumping) {
    end_step(character, jump_step(character.move_speed), event.page_move_frequency);
  } else if (character.remaining_step > 0) {
    end_step(character, walk_step(character.move_speed), event.page_move_frequency);
  } else {
    count_standing_frame(character, frozen);
  }
  animate_character(character);
}

void GameEvent::check_event_touch(GameMap& map, std::size_t index, MapUpdateContext& context) {
  if (index >= map.events.size()) return;
  GameEvent& event = map.events[index];
  const lcf::EventPage* page = event.page();
  const GamePlayer& player = map.player;
  // Events on layer 1 are left out, and so is any event while the player follows a forced route.
  // Otherwise the event starts when it shares the player's cell.
  if (page == nullptr || page->trigger != page_trigger::kEventTouch || context.busy || event.character.layer == 1 ||
      player.move_route_overwrite || player.position_x != event.character.position_x ||
      player.position_y != event.character.position_y) {
    return;
  }
  // Not started by the key, but turned toward the player. On a shared cell both offsets are 0, so
  // an event free to turn faces 2, down.
  event.start(false, true, player.position_x, player.position_y, map.loops_x(), map.loops_y(),
              map.loaded_map.width, map.loaded_map.height);
  // The wait starts over even if the start was refused, for instance because the page has no
  // commands. With a wait above zero this also holds back the page movement that follows in
  // update.
  event.character.stop_count = 0;
}

}  // namespace corvalen::runtime
