// The bitmap of a picture's text window: an optional frame from a window
// skin and the lines of its description, each run in its own System
// colour, in the game's message font with its ExFont.
#pragma once

#include <memory>

#include "gfx/bitmap/bitmap.hpp"
#include "runtime/pictures/game_windows.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::scenes {

// None, with a warning in the game's log, when the window would exceed the
// decoded-image cap: the description comes from event commands and saves.
std::shared_ptr<gfx::Bitmap> render_picture_window(const runtime::GameParts& game, const runtime::GameWindow& window);

}  // namespace corvalen::scenes
