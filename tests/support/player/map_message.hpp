// A message shown on a map, for the tests and benchmarks of what reads the
// text on screen: the small game built in code, a new game on a 20 x 15
// map, a map scene over the player's stack without a fade-in, and a
// message posted to it. Free of GoogleTest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "player/player.hpp"

namespace corvalen::test {

// Aborts when the game cannot be installed. `choice_start`: the first line
// that is a choice, -1 without choices.
void show_map_message(player::Player& player, std::vector<std::string> lines, std::int32_t choice_start = -1);

}  // namespace corvalen::test
