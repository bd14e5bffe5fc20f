// The built-in System graphic: 160 x 80 pixels, 8-bit indexed, palette
// entry 0 orange for every pixel that turns see-through when the graphic is
// decoded with transparency. Regions (x, y, width, height):
//   (0, 0, 32, 32)    window background, a dark blue vertical gradient
//   (32, 0, 32, 32)   window frame, with the up arrow at (40, 8, 16, 8) and
//                     the down arrow (also the pause sign) at (40, 16, 16, 8)
//   (64, 0, 32, 32)   cursor, first blink phase; (96, 0, 32, 32) the second
//   (128, 0, 32, 32)  small markers: next-page sign, star, bullet, tick
//   (0, 32, 16, 16)   dark blue square; (16, 32, 16, 16) near-black square,
//                     the shadow colour of text
//   (32, 32, 88, 16)  digits 0 to 9 and a colon, 8 x 16 each
//   (128, 32, 32, 16) two small dark shapes
//   (0, 48, 160, 32)  twenty 16 x 16 text colours in two rows of ten, each a
//                     vertical gradient: 0 white, 1 light blue, 2 orange,
//                     3 grey, 4 green, the rest distinct
#pragma once

#include <expected>
#include <string>

#include "support/image/png.hpp"

namespace corvalen::tools::images {

std::expected<test::PngImage, std::string> system_graphic();

}  // namespace corvalen::tools::images
