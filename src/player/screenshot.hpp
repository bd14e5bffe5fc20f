// Writing a frame as a PNG file: the screenshot hotkey, the automatic
// screenshots and the ones a headless Ui schedules.
#pragma once

#include <string_view>

#include "gfx/bitmap/bitmap.hpp"
#include "player/player_error.hpp"

namespace corvalen::player {

// Creates the path's missing parent folders, encodes the frame as RGBA PNG
// and replaces the file atomically: on any failure the error is returned
// ("failed to create screenshot directory: {}", "PNG encode failed: {}",
// "failed to write screenshot {}: {}") and an old file keeps its bytes.
PlayerResult<void> write_screenshot(const gfx::Bitmap& frame, std::string_view path);

}  // namespace corvalen::player
