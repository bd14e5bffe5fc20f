#include "scenes/windows/menu_area.hpp"

#include <algorithm>

#include "runtime/state/game_state.hpp"

namespace corvalen::scenes {

MenuOrigin menu_origin(const GameState& game) {
  return {(game.screen_width - kMenuWidth) / 2, (game.screen_height - kMenuHeight) / 2};
}

void draw_menu_screen(const GameState& game, gfx::Bitmap& frame, std::span<gfx::WindowSkin* const> windows) {
  std::ranges::fill(frame.pixels(), game.graphics.background_colour);
  for (gfx::WindowSkin* window : windows)
    if (window) gfx::draw_window_skin(*window, frame);
}

}  // namespace corvalen::scenes
