// The player's error. Every failure the player makes itself is Platform;
// Cli carries a command-line text.
#pragma once

#include <expected>
#include <string>
#include <variant>

#include "lcf/error_format.hpp"

namespace corvalen::player {

struct PlayerError {
  struct Cli {
    std::string message;
    friend bool operator==(const Cli&, const Cli&) = default;
  };
  struct Platform {
    std::string message;
    friend bool operator==(const Platform&, const Platform&) = default;
  };

  std::variant<Cli, Platform> value;

  static PlayerError platform(std::string message) { return {Platform{std::move(message)}}; }

  // "CLI parse error: {}" or "platform error: {}".
  std::string format_message() const;

  friend bool operator==(const PlayerError&, const PlayerError&) = default;
};

template <typename T>
using PlayerResult = std::expected<T, PlayerError>;

}  // namespace corvalen::player
