// What each format reader hands to `decode_image`, and the one size cap
// that all readers check before they allocate anything for an image.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/image/image_error.hpp"
#include "gfx/bitmap/pixel.hpp"
#include "gfx/bitmap/uniform_rows.hpp"

namespace corvalen::gfx {

struct DecodedImage {
  // width x height pixels, rows from top to bottom.
  std::vector<Pixel> pixels;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // Rows the reader filled with one colour rather than decoded (a file's
  // missing rows), which analysis need not read.
  UniformRows uniform;
};

// Fails with "image too large: {}x{}" when width x height x 4 bytes, in 64
// bits, exceed the decoded-image cap: a small file may announce any size,
// and a reader checks this before it allocates pixels or buffers.
ImageResult<void> check_decoded_size(std::uint32_t width, std::uint32_t height);

}  // namespace corvalen::gfx
