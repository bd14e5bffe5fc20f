/*
 * Centres the menu area, places windows in it and draws a menu frame from back to front.
 */
#include "scenes/windows/menu_area.hpp"

#include "gfx/bitmap/fill_pixels.hpp"
#include "gfx/context/graphics_context.hpp"
#include "scenes/windows/base.hpp"

namespace corvalen::scenes {

MenuOrigin menu_origin(const runtime::GameParts& game) {
  return {(game.screen_width - kMenuWidth) / 2, (game.screen_height - kMenuHeight) / 2};
}

void place_window(Window& window, std::int32_t x, std::int32_t y) {
  // Both ends of the move are set along with the position, so a move under way has no distance
  // left to cover.
  window.x = window.move_from_x = window.move_to_x = x;
  window.y = window.move_from_y = window.move_to_y = y;
}

void draw_menu_screen(const runtime::GameParts& game, gfx::Bitmap& frame, std::span<gfx::WindowSkin* const> windows) {
  gfx::fill_pixels(frame.pixels(), game.graphics.background_colour);
  for (gfx::WindowSkin* window : windows)
    if (window) gfx::draw_window_skin(*window, frame);
}

}  // namespace corvalen::scenes
