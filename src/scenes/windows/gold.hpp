// The party's gold as the message box, the menus and the shop show it:
// the amount, then the currency term, right-aligned.
#pragma once

#include <cstdint>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/base.hpp"

namespace corvalen::scenes {

void draw_gold(Window& window, const runtime::GameParts& game, std::int32_t gold, std::int32_t right, std::int32_t y);
// Clears the window and draws the party's gold in it.
void refresh_gold_window(Window& window, const runtime::GameParts& game);

}  // namespace corvalen::scenes
