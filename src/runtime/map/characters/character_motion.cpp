/*
 * Advances the flash, the standing counter and the animation of one character by a frame, changing
 * its record in place. The stop count links the parts: 0 means the character is moving, and a
 * larger value lets the animation settle on a resting frame. Quarter turns and animation frames
 * both cycle through four values, so they share one helper.
 */
#include "runtime/map/characters/character_motion.hpp"

#include <limits>

#include "lcf/save/save_system.hpp"
#include "runtime/map/map_update_context.hpp"

namespace corvalen::runtime {

namespace {

constexpr std::int32_t kStandingFrame = 1;

bool steps_while_standing(std::int32_t animation_type) {
  return animation_type == page_animation::kContinuous || animation_type == page_animation::kContinuousFixedFacing;
}

}  // namespace

bool page_movement_frozen(const MapUpdateContext& context) {
  return context.busy && context.system.message_continue_events == 0;
}

void decay_flash(GameCharacter& character) {
  if (character.flash_current_level <= 0.0) return;
  if (character.flash_time_left > 0) {
    // Dividing by the time left before lowering it makes the steps equal: level 30 with 3 frames
    // left goes to 20, 10 and 0.
    character.flash_current_level -= character.flash_current_level / character.flash_time_left;
    --character.flash_time_left;
    // Clears what rounding may leave over.
    if (character.flash_time_left == 0) character.flash_current_level = 0.0;
  } else {
    character.flash_current_level = 0.0;
    character.flash_time_left = 0;
  }
}

std::int32_t turned(std::int32_t direction, std::int32_t quarter_turns) {
  // Adding 4 offsets a negative remainder as long as quarter_turns is not negative: direction -1
  // turned by 1 gives (-1 + 4 + 1) % 4 = 0.
  return (direction % 4 + 4 + quarter_turns % 4) % 4;
}

void count_up(std::int32_t& counter) {
  if (counter < std::numeric_limits<std::int32_t>::max()) ++counter;
}

void count_standing_frame(GameCharacter& character, bool frozen) {
  // A count of 0 grows even when paused or frozen, because animate_character() takes 0 for
  // walking.
  if (character.stop_count == 0 || character.move_route_overwrite || (!frozen && !character.pause)) {
    count_up(character.stop_count);
  }
}

void animate_character(GameCharacter& character) {
  // Tested before the pause, so a paused spinner keeps turning.
  if (character.animation_type == page_animation::kSpin) {
    count_up(character.anim_count);
    if (character.anim_count >= spin_period(character.move_speed)) {
      character.facing = turned(character.facing, 1);
      character.anim_count = 0;
    }
    return;
  }
  if (character.anim_paused != 0 || character.jumping) {
    character.anim_count = 0;
    if (character.animation_type != page_animation::kFixedGraphic) character.anim_frame = kStandingFrame;
    return;
  }
  const std::int32_t type = character.animation_type;
  if (type == page_animation::kFixedGraphic || type == page_animation::kNoStep) return;

  const std::int32_t walk_period = walk_frame_period(character.move_speed);
  const std::int32_t stand_period = stand_frame_period(character.move_speed);
  const bool resting_frame = character.anim_frame == 1 || character.anim_frame == 3;
  // Stops the count one short of the walk period, so the first walking frame changes the pose at
  // once. At speed 4 it waits at 5, and walking makes it 6. Frames 0 and 2 don't hold; they run on
  // to the stand period and end on a resting frame.
  const bool holds = character.stop_count > 0 && !steps_while_standing(character.animation_type) && resting_frame &&
                     character.anim_count >= walk_period - 1;
  if (!holds) count_up(character.anim_count);
  if (character.anim_count >= stand_period || (character.stop_count == 0 && character.anim_count >= walk_period)) {
    character.anim_frame = turned(character.anim_frame, 1);
    character.anim_count = 0;
  }
}

}  // namespace corvalen::runtime
