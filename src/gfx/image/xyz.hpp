// "XYZ1" files: a 16-bit width and height, then one zlib stream holding a
// 256-colour palette (red, green, blue) and one index per pixel, rows from
// the top.
#pragma once

#include <cstdint>
#include <span>

#include "gfx/image/decoded_image.hpp"

namespace corvalen::gfx {

// With `transparent`, index 0 is see-through. Inflating stops once the
// palette and every index are in: what follows in the stream is ignored.
ImageResult<DecodedImage> decode_xyz(std::span<const std::uint8_t> bytes, bool transparent);

}  // namespace corvalen::gfx
