// The full-screen pictures of the title and game-over screens: drawn over
// black at full opacity, copied when the picture has the screen's size and
// stretched over the whole screen when it has any other.
#pragma once

#include <memory>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/image/image_folder.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::scenes {

// Every pixel of the target opaque black.
void fill_black(gfx::Bitmap& target);

// Black, then the picture (none: black only).
void draw_screen_picture(gfx::Bitmap& target, const gfx::Bitmap* picture);

// The picture `name` of the folder, decoded without transparency; none
// for an empty name or when it fails (the image cache records a missing
// file itself).
std::shared_ptr<gfx::Bitmap> load_screen_picture(const runtime::GameParts& game, gfx::ImageFolder folder,
                                                 const std::string& name);

}  // namespace corvalen::scenes
