#include "gfx/bitmap/fill_pixels.hpp"

#include <algorithm>
#include <cstring>

namespace corvalen::gfx {

void fill_pixels(std::span<Pixel> pixels, Pixel colour) {
  if (pixels.empty()) return;
  pixels.front() = colour;
  for (std::size_t filled = 1; filled < pixels.size(); filled *= 2) {
    const std::size_t count = std::min(filled, pixels.size() - filled);
    std::memcpy(pixels.data() + filled, pixels.data(), count * sizeof(Pixel));
  }
}

}  // namespace corvalen::gfx
