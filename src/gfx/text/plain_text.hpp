// Text painted in one plain colour, line feeds included: the overlays'
// way of drawing (notification lines, the frame-rate text).
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/text/font.hpp"

namespace corvalen::gfx {

// Paints every character with `Font::draw_glyph`, the pen starting at
// (x, y). A line feed moves the pen down by the last painted glyph's line
// height (the font's size when that is 0) and back to x; other code
// points below 32 and 127 paint nothing.
void draw_plain_text(Bitmap& destination, const Font& font, std::int32_t x, std::int32_t y, Pixel colour,
                     std::string_view text);

}  // namespace corvalen::gfx
