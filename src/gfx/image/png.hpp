// PNG files, the engine's second picture format and the only one it
// writes (screenshots, pictures saved by events). Reading converts every
// colour type itself: palettes and transparency chunks are read as stored,
// never expanded by the codec, so the engine's colour key decides what is
// see-through.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gfx/image/decoded_image.hpp"

namespace corvalen::gfx {

// With `transparent`: palette index 0 and grey value 0 are see-through,
// other indexes take their tRNS alpha, and files with an alpha channel
// keep it. Without it every pixel is opaque. RGB and grey tRNS colours are
// ignored; 16-bit samples keep their high byte.
ImageResult<DecodedImage> decode_png(std::span<const std::uint8_t> bytes, bool transparent);

// A PNG file of 8-bit RGBA (`with_alpha`) or RGB samples. The pixels are
// width x height words, rows from the top.
ImageResult<std::vector<std::uint8_t>> encode_png(std::uint32_t width, std::uint32_t height,
                                                  std::span<const Pixel> pixels, bool with_alpha);

// Appends one byte per pixel of a row of 1-, 2- or 4-bit samples, the most
// significant bits first (bytes past the row read as 0); a row of 8-bit
// samples is copied, at most `pixel_count` bytes of it.
void unpack_samples(std::span<const std::uint8_t> row, std::uint32_t pixel_count, int bit_depth,
                    std::vector<std::uint8_t>& out);

}  // namespace corvalen::gfx
