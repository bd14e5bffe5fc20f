// The run-length forms of BMP pixel data (8-bit and 4-bit). A stream never
// fails: decoding stops at its end-of-bitmap code, at the last row, or
// where the data runs out, and pixels never written stay transparent black.
#pragma once

#include <cstdint>
#include <span>

#include "gfx/image/bmp_layout.hpp"

namespace corvalen::gfx {

// Decode the stream into `pixels` (width x height of them, all 0 on entry).
// Gives the rows after the last one the stream reached: they stay 0.
UniformRows decode_rle8(std::span<const std::uint8_t> data, const BmpPalette& palette, const BmpRowOrder& rows,
                        std::span<Pixel> pixels);
UniformRows decode_rle4(std::span<const std::uint8_t> data, const BmpPalette& palette, const BmpRowOrder& rows,
                 std::span<Pixel> pixels);

}  // namespace corvalen::gfx
