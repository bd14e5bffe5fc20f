#include "player/player.hpp"

namespace corvalen::player {

PlayerResult<std::string> Player::save_game(std::int32_t) {
  return std::unexpected(PlayerError::platform("Saving is not available yet"));
}

PlayerResult<void> Player::load_game(std::string_view) {
  return std::unexpected(PlayerError::platform("Loading is not available yet"));
}

}  // namespace corvalen::player
