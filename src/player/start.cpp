#include "player/player.hpp"

namespace corvalen::player {

PlayerResult<BootInfo> Player::start(std::optional<std::string>) {
  return std::unexpected(PlayerError::platform("Starting a game is not available yet"));
}

void Player::start_new_game() {}

PlayerResult<void> Player::start_battle_test() { return {}; }

bool Player::set_screen_size(std::int32_t, std::int32_t) { return false; }

std::vector<std::string> Player::active_patch_names() const { return {}; }

}  // namespace corvalen::player
