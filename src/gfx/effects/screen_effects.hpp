// What a spriteset applies to the finished frame after drawing its scene:
// the screen tone, the screen flash, and the clearing of the bands around a
// map that is smaller than the screen.
#pragma once

#include <cstdint>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/effects/tone.hpp"

namespace corvalen::gfx {

struct ScreenEffects {
  Tone tone;
  // Where the map view sits on the screen when the map is smaller than the
  // screen and does not loop: x and y are the widths of the bands left of
  // and above it. All 0 when the map fills the screen.
  PixelRect view;
  // The flash colour; its alpha is the current strength, 0 with no flash.
  Pixel flash = 0;
};

// In this order: the tone over the whole frame, the flash over the whole
// frame, then the bands cleared to 0x00000000 (the view.x leftmost and
// rightmost columns, the view.y top and bottom rows), so neither tone nor
// flash shows in them.
void apply_screen_effects(const ScreenEffects& effects, Bitmap& frame);

}  // namespace corvalen::gfx
