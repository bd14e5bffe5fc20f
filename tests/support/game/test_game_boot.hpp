// The test games under tests/data/games booted into a game state.
#pragma once

#include <string_view>

namespace corvalen::runtime {
class GameState;
}  // namespace corvalen::runtime

namespace corvalen::test {

// Boots the game folder tests/data/games/`name` as the player does: its
// data, configuration, encoding and engine flags, the game folder mounted,
// then the data reset. Fails the calling test when it cannot.
void boot_test_game(runtime::GameState& state, std::string_view name);

}  // namespace corvalen::test
