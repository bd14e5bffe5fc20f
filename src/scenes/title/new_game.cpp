/*
 * Asks the game state for a new game and turns a failure into a log line, so callers get no
 * result.
 */
#include "runtime/state/game_state.hpp"
#include "scenes/title/new_game.hpp"

#include <fmt/format.h>

namespace corvalen::scenes {

void start_new_game(runtime::GameState& game) {
  if (auto started = game.new_game(); !started) {
    game.log.log(lcf::LogLevel::Error, fmt::format("Could not start a new game: {}", started.error().format_message()));
  }
}

}  // namespace corvalen::scenes
