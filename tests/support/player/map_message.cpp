/*
 * Installs the small game, starts a new game on a built map, pushes a map scene and then hands the
 * caller's lines to the game's message, in that order.
 */
#include "support/player/map_message.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "runtime/state/game_state.hpp"
#include "scenes/map_scene/map_scene.hpp"
#include "support/game/state_game.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::test {

void show_map_message(player::Player& player, std::vector<std::string> lines, std::int32_t choice_start) {
  runtime::GameState& game = player.game();
  auto installed = install_state_game(game);
  // Runs only if the install worked, so the check below reports whichever step failed first.
  if (installed) installed = game.new_game(MapBuilder(20, 15).build());
  if (!installed) {
    std::fprintf(stderr, "map message: %s\n", installed.error().format_message().c_str());
    std::abort();
  }
  player.scenes().push(game, std::make_unique<scenes::MapScene>(false));
  // Set after the push, so it replaces any transition the scene left behind.
  game.graphics.transition = gfx::Transition{};
  runtime::MessageContent content;
  content.lines = std::move(lines);
  content.choice_start = choice_start;
  game.message.set_lines(std::move(content), false);
}

}  // namespace corvalen::test
