// The flash: a colour mixed into the pixels that are not fully transparent,
// as sprites and battlers flash when hit. The flash colour's alpha is its
// strength.
#pragma once

#include <cstdint>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::gfx {

// With a source: draws the flashed source rectangle at (x, y) like a
// `Normal` blit with the same clipping and opacity split; source pixels
// with alpha 0 draw nothing. Without one (`source` null): composes the
// flash colour in place over the destination rectangle at (x, y) with the
// size of `source_rect`, at alpha f ⊗ b over each pixel of alpha b ≠ 0, so
// transparent pixels stay transparent; the opacity plays no part then
// beyond drawing nothing when every row is invisible. A flash of alpha 0 is
// a plain `Normal` blit with a source and nothing without.
void blit_flashed(Bitmap& destination, std::int32_t x, std::int32_t y, const Bitmap* source, PixelRect source_rect,
                  Pixel flash, Opacity opacity);

}  // namespace corvalen::gfx
