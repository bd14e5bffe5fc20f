// What the BMP reader and its run-length decoders share: the palette with
// the colour-key rule, and where a stored row lands in the image.
#pragma once

#include <array>
#include <cstdint>

#include "gfx/bitmap/pixel.hpp"
#include "gfx/bitmap/uniform_rows.hpp"

namespace corvalen::gfx {

struct BmpPalette {
  // Opaque colours; entries from `size` on are unused.
  std::array<Pixel, 256> colours{};
  std::uint32_t size = 0;
  // Index 0 is see-through.
  bool transparent = false;

  // The pixel an index stands for: its entry (opaque black past the
  // palette), with alpha 0 for index 0 when transparent.
  constexpr Pixel pixel(std::uint32_t index) const {
    if (index >= size) return rgba(0, 0, 0, 255);
    return transparent && index == 0 ? with_alpha(colours[0], 0) : colours[index];
  }
};

struct BmpRowOrder {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // Rows are stored from the top; otherwise from the bottom.
  bool top_down = false;

  // The image row of stored row `stored` (below height).
  constexpr std::uint32_t image_row(std::uint64_t stored) const {
    return static_cast<std::uint32_t>(top_down ? stored : height - 1 - stored);
  }

  // The stored rows from `stored` (at most height) to the last, which lie
  // together in the image, as a band of one colour.
  constexpr UniformRows rows_from(std::uint64_t stored, Pixel colour) const {
    const auto count = static_cast<std::uint32_t>(height - stored);
    return {top_down ? static_cast<std::uint32_t>(stored) : 0, count, colour};
  }
};

}  // namespace corvalen::gfx
