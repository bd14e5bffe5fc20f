// Move routes written out in tests, and the forced route a test puts on a
// character.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "lcf/map/move_route.hpp"
#include "runtime/map/game_character.hpp"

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

}  // namespace corvalen::test
