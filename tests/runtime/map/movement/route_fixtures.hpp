// Move routes written out in tests, the forced route a test puts on a
// character, and an event ready to run one.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "lcf/map/move_route.hpp"
#include "runtime/map/characters/game_character.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::test {

inline lcf::MoveCommand move_command(std::int32_t id, std::string text = {}, std::int32_t a = 0, std::int32_t b = 0,
                                     std::int32_t c = 0) {
  return lcf::MoveCommand{id, std::move(text), a, b, c};
}

// Commands given by id alone.
inline lcf::MoveRoute move_route(const std::vector<std::int32_t>& ids, bool repeat = true, bool skippable = false) {
  lcf::MoveRoute route;
  for (std::int32_t id : ids) route.move_commands.push_back(move_command(id));
  route.repeat = repeat;
  route.skippable = skippable;
  return route;
}

inline void force_route(runtime::GameCharacter& character, lcf::MoveRoute route) {
  character.move_route = std::move(route);
  character.move_route_index = 0;
  character.move_route_overwrite = true;
  character.move_route_finished = false;
}

// Loads `map` with the player at (player_x, player_y) and readies its first
// event to run a route at once: frequency 8, no wait, heading and facing
// down.
inline runtime::GameCharacter& route_ready_event(MapWorld& world, const lcf::Map& map, std::int32_t player_x,
                                                 std::int32_t player_y) {
  world.load(map, player_x, player_y);
  runtime::GameCharacter& character = world.map.events.at(0).character;
  character.move_frequency = 8;
  character.max_stop_count = 0;
  character.stop_count = 0;
  character.direction = 2;
  character.facing = 2;
  return character;
}

}  // namespace corvalen::test
