/*
 * Compares an announced image's byte count with the cap; a count equal to the cap passes.
 */
#include "gfx/image/decoded_image.hpp"

#include "lcf/limits.hpp"

namespace corvalen::gfx {

ImageResult<void> check_decoded_size(std::uint32_t width, std::uint32_t height) {
  // Widened first: 65536 x 65536 would wrap to 0 in 32 bits.
  if (std::uint64_t{width} * height * sizeof(Pixel) > limits::kDecodedImageBytes)
    return std::unexpected(ImageError::decode(fmt::format("image too large: {}x{}", width, height)));
  return {};
}

}  // namespace corvalen::gfx
