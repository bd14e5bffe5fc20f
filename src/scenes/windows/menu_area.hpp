// The screen of the menus, the shop and the engine's own screens: their
// windows lie in a 320 x 240 area centred on the screen, and their draw
// fills the whole frame with the System graphic's background colour, then
// draws the windows in a fixed order.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/window/window_skin.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::scenes {

using runtime::GameState;

inline constexpr std::int32_t kMenuWidth = 320;
inline constexpr std::int32_t kMenuHeight = 240;
// The help window across the top of a screen: one line in its frame.
inline constexpr std::int32_t kHelpHeight = 32;

// Where the area starts: negative on screens smaller than 320 x 240.
struct MenuOrigin {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
MenuOrigin menu_origin(const runtime::GameParts& game);

struct Window;
// Puts the window at (x, y) at once (no move animation from where it was).
void place_window(Window& window, std::int32_t x, std::int32_t y);

// The window when present, else null (skipped by the draw).
template <typename W>
gfx::WindowSkin* shown(std::optional<W>& window) {
  return window ? &*window : nullptr;
}

// The background fill, then every window (null ones skipped) in order.
void draw_menu_screen(const runtime::GameParts& game, gfx::Bitmap& frame, std::span<gfx::WindowSkin* const> windows);
inline void draw_menu_screen(const runtime::GameParts& game, gfx::Bitmap& frame,
                             std::initializer_list<gfx::WindowSkin*> windows) {
  draw_menu_screen(game, frame, std::span<gfx::WindowSkin* const>(windows.begin(), windows.size()));
}

}  // namespace corvalen::scenes
