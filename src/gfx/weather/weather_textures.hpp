// The small bitmaps weather is drawn from, all made by code.
#pragma once

#include <memory>
#include <utility>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::gfx {

// 6 x 24: one white pixel per row, leaning one column left every 4 rows.
std::shared_ptr<Bitmap> make_rain_drop();

// 2 x 2 opaque white.
std::shared_ptr<Bitmap> make_snow_flake();

// The 16 x 16 fog and sand-fog textures, made together from one generator.
std::pair<std::shared_ptr<Bitmap>, std::shared_ptr<Bitmap>> make_fog_textures();

// 1 x 8: two pixels each of yellow, orange, red and pale yellow.
std::shared_ptr<Bitmap> make_sand_palette();

}  // namespace corvalen::gfx
