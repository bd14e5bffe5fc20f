/*
 * Fills runs of pixels by copying blocks that already hold the colour.
 */
#include "gfx/bitmap/fill_pixels.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace corvalen::gfx {

void fill_pixels(std::span<Pixel> pixels, Pixel colour) {
  if (pixels.empty()) return;
  pixels.front() = colour;
  // For 10 pixels the copies are 1, 2, 4 and 2 long; count never exceeds filled, so the two memcpy
  // ranges cannot overlap.
  for (std::size_t filled = 1; filled < pixels.size(); filled *= 2) {
    const std::size_t count = std::min(filled, pixels.size() - filled);
    std::memcpy(pixels.data() + filled, pixels.data(), count * sizeof(Pixel));
  }
}

std::vector<Pixel> filled_pixels(std::size_t count, Pixel colour) {
  std::array<Pixel, 1024> block;
  fill_pixels(block, colour);
  std::vector<Pixel> pixels;
  pixels.reserve(count);
  while (pixels.size() < count) {
    // A count of 2500 is appended as 1024, 1024 and 452 pixels.
    const std::size_t n = std::min(block.size(), count - pixels.size());
    pixels.insert(pixels.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n));
  }
  return pixels;
}

}  // namespace corvalen::gfx
