/*
 * Creates vehicle records, works out where characters are drawn, and closes steps and forced
 * routes. Drawing starts from the cell being entered and goes back by the remaining step; the
 * screen position then adds scroll, looping, jump arc and altitude. Finishing a step may finish
 * the forced route, which in turn restores the character's own frequency.
 */
#include <string>

#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "lcf/map/map_tree.hpp"
#include "runtime/map/characters/game_character.hpp"

namespace corvalen::runtime {

GameVehicle for_vehicle(VehicleKind kind, const lcf::Database& db, const lcf::TreeMap& tree) {
  GameVehicle record;
  record.direction = 3;
  record.facing = 3;
  const lcf::System& system = db.system;
  const lcf::Start& start = tree.start;
  const auto place = [&record](const std::string& name, std::int32_t index, std::int32_t map_id, std::int32_t x,
                               std::int32_t y) {
    record.sprite_name = name;
    record.sprite_id = index;
    record.map_id = map_id;
    record.position_x = x;
    record.position_y = y;
  };
  switch (kind) {
    case VehicleKind::Boat:
      place(system.boat_name, system.boat_index, start.boat_map_id, start.boat_x, start.boat_y);
      break;
    case VehicleKind::Ship:
      place(system.ship_name, system.ship_index, start.ship_map_id, start.ship_x, start.ship_y);
      break;
    case VehicleKind::Airship:
      place(system.airship_name, system.airship_index, start.airship_map_id, start.airship_x, start.airship_y);
      // Speed 5 walks 64 sub-steps a frame, or four frames a cell; the other kinds keep the
      // record's default speed.
      record.move_speed = 5;
      break;
    default:
      // Leaves before the kind is stored, so the record keeps its default vehicle number and
      // place.
      return record;
  }
  record.vehicle = static_cast<std::int32_t>(kind);
  return record;
}

std::int32_t jump_height(std::int32_t remaining_step) {
  // Mirrors the first half of the jump onto the second: 200 left becomes 56, and both give 56 / 8
  // + 4 = 11 pixels.
  const std::int32_t h = remaining_step > 128 ? lcf::saturating_sub(256, remaining_step) : remaining_step;
  if (h >= 104) return 16;
  if (h >= 40) return h / 8 + 4;
  return (h / 8) * 2;
}

namespace {

// One axis of drawn_x / drawn_y: `ahead` when the direction moves toward
// higher cells on this axis, `behind` when toward lower ones.
std::int64_t drawn_on_axis(const GameCharacter& character, std::int32_t cell, std::int32_t jump_start, bool ahead,
                           bool behind) {
  const std::int64_t rest = character.remaining_step;
  const std::int64_t position = std::int64_t{cell} * 256;
  if (character.jumping) {
    // The cell is already the landing cell, so the offset leads back to the start: from cell 3 to
    // cell 5 with 128 left gives 1280 - 256 = 1024, which is cell 4.
    return lcf::saturating_add(position, lcf::saturating_mul(std::int64_t{jump_start} - cell, rest));
  }
  if (rest <= 0) return position;
  // Entering cell 5 with 64 left draws at 1280 - 64 = 1216 when moving toward higher cells, and at
  // 1344 when moving toward lower ones.
  if (ahead) return position - rest;
  if (behind) return position + rest;
  return position;
}

}  // namespace

std::int64_t drawn_x(const GameCharacter& character) {
  const std::int32_t d = character.direction;
  // Directions 1, 4 and 5 have a rightward part; 3, 6 and 7 a leftward one.
  return drawn_on_axis(character, character.position_x, character.begin_jump_x, d == 1 || d == 4 || d == 5,
                       d == 3 || d == 6 || d == 7);
}

std::int64_t drawn_y(const GameCharacter& character) {
  const std::int32_t d = character.direction;
  return drawn_on_axis(character, character.position_y, character.begin_jump_y, d == 2 || d == 5 || d == 6,
                       d == 0 || d == 4 || d == 7);
}

std::int32_t screen_y(const GameVehicle& character, std::int32_t scroll_y, bool vertical_loop,
                      std::int32_t map_height) {
  // Cells, steps and the scroll all come from a save: 64 bits throughout.
  std::int64_t screen = drawn_y(character) / 16 - std::int64_t{scroll_y} / 16 + 16;
  if (character.jumping) screen -= jump_height(character.remaining_step);
  if (vertical_loop && map_height > 0) {
    const std::int64_t span = std::int64_t{map_height} * 16;
    // Floor modulo keeps the result within the map even when negative: on 20 rows, -4 becomes 316.
    // The altitude comes off afterwards, so a flying vehicle may still end above 0.
    screen = lcf::floor_mod(screen, span);
  }
  if (character.flying) {
    if (character.remaining_ascent > 0) {
      // The climb counts down from 256: with 64 left the vehicle is 12 pixels up. A descent with
      // 64 left is 4 pixels up, and level flight is 16.
      screen -= (256 - std::int64_t{character.remaining_ascent}) / 16;
    } else if (character.remaining_descent > 0) {
      screen -= character.remaining_descent >> 4;
    } else {
      screen -= 16;
    }
  }
  return lcf::saturating_cast<std::int32_t>(screen);
}

void end_forced_route(GameCharacter& character, std::int32_t own_frequency) {
  // Without a running forced route the frequency and the wait stay as they are; only the flags are
  // cleared.
  if (character.move_route_overwrite) {
    character.move_frequency = own_frequency;
    character.max_stop_count = base_stop_time(own_frequency);
  }
  character.move_route_overwrite = false;
  character.move_route_finished = false;
}

void end_step(GameCharacter& character, std::int32_t distance, std::int32_t own_frequency) {
  character.remaining_step = lcf::saturating_sub(character.remaining_step, distance);
  if (character.remaining_step <= 0) {
    character.remaining_step = 0;
    character.jumping = false;
    const auto commands = character.move_route.move_commands.size();
    // The sign is tested before the cast, which would turn a negative index into a huge one. An
    // empty route at index 0 counts as finished.
    if (character.move_route_overwrite && character.move_route_index >= 0 &&
        static_cast<std::size_t>(character.move_route_index) >= commands) {
      character.move_route_finished = true;
      character.move_route_index = 0;
      // Ending the route clears the finished flag just set, so it stays true only for a repeating
      // route, which starts over from index 0.
      if (!character.move_route.repeat) end_forced_route(character, own_frequency);
    }
  }
  // Reset on every call, even in mid-step, so that animate_character() uses the walk period.
  character.stop_count = 0;
}

}  // namespace corvalen::runtime
