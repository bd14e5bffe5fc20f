// Windows BMP files: core and info headers (12, 40 and longer), palette
// depths 1, 4 and 8 (8 and 4 also run-length encoded), 16 and 32 bits with
// or without bit-field masks, and 24 bits. Rows may be stored bottom-up or
// top-down. Truncated pixel data is no error: rows that are missing whole
// are filled as for a zero value (24 bits: left transparent black).
#pragma once

#include <cstdint>
#include <span>

#include "gfx/image/decoded_image.hpp"

namespace corvalen::gfx {

// With `transparent`, palette index 0 is see-through and masked alpha
// counts; without it every pixel the file holds is opaque.
ImageResult<DecodedImage> decode_bmp(std::span<const std::uint8_t> bytes, bool transparent);

}  // namespace corvalen::gfx
