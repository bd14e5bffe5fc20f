/*
 * Formats a PlayerError as text, testing for Cli first and treating the rest as Platform.
 */
#include "player/player_error.hpp"

namespace corvalen::player {

std::string PlayerError::format_message() const {
  if (const auto* cli = std::get_if<Cli>(&value)) return fmt::format("CLI parse error: {}", cli->message);
  return fmt::format("platform error: {}", std::get<Platform>(value).message);
}

}  // namespace corvalen::player
