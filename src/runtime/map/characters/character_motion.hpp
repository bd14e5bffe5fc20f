// The per-frame rules every standing, stepping or animating character
// shares: map events, the player and the vehicles run them in the same
// order (flash, motion, animation), so they live in one place.
#pragma once

#include <cstdint>

#include "runtime/map/characters/game_character.hpp"

namespace corvalen::runtime {

struct MapUpdateContext;

// Neither stepping nor jumping.
inline bool is_at_rest(const GameCharacter& character) {
  return !character.jumping && character.remaining_step == 0;
}

// An event runs or a message shows and the game does not let the page
// movements go on meanwhile (`message_continue_events` 0).
bool page_movement_frozen(const MapUpdateContext& context);

// The flash fades by an equal share each frame and ends at 0.
void decay_flash(GameCharacter& character);

// One frame of standing: the stop count grows when it is 0, when a forced
// route runs, or when the character is neither paused nor frozen (see
// page_movement_frozen). It saturates instead of wrapping.
void count_standing_frame(GameCharacter& character, bool frozen);

// The walking animation of a map event or the player: spinning, held
// standing frame, fixed graphics and the walk and stand-still periods.
void animate_character(GameCharacter& character);

// `direction` turned clockwise by `quarter_turns` (1 right, 2 back, 3
// left), always 0..3 even for a direction out of range.
std::int32_t turned(std::int32_t direction, std::int32_t quarter_turns);

// Adds 1 and stays at the i32 maximum: counters that grow every frame a
// character stands must not wrap however long it stands.
void count_up(std::int32_t& counter);

}  // namespace corvalen::runtime
