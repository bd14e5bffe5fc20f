// The hue rotation that recolours monsters: every pixel goes through an
// integer hue, saturation and lightness form (1536 hue steps, 256 per 60
// degrees) and back, so even a shift of 0 degrees slightly changes
// saturated colours.
#pragma once

#include <cstdint>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::gfx {

// The hue shift in 1/256 sectors for a turn in degrees, brought into
// 0..1536 (1536 acting as 0): -60 and 300 degrees give the same shift.
std::int32_t hue_steps(double degrees);

// The colour of a pixel with its hue turned by `steps` (from hue_steps);
// alpha is kept.
Pixel shift_hue(Pixel pixel, std::int32_t steps);

// Draws the source rectangle at (x, y) with every pixel's hue turned,
// clipped like `Bitmap::blit`; pixels with alpha 0 draw nothing, opaque
// ones replace the destination and the others are composed with `Normal`.
void blit_hue_shifted(Bitmap& destination, std::int32_t x, std::int32_t y, const Bitmap& source,
                      PixelRect source_rect, double degrees);

}  // namespace corvalen::gfx
