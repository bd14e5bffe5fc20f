#include "player/player.hpp"

namespace corvalen::player {

PlayerResult<void> Player::boot_game() {
  return std::unexpected(PlayerError::platform("Booting a game is not available yet"));
}

PlayerResult<void> Player::reset_game_data() { return {}; }

void Player::set_game_title(std::string) {}

}  // namespace corvalen::player
