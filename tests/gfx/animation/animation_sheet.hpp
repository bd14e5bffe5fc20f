// A battle animation sheet for the tests: cells numbered row by row, five
// a row, each a disc of its own colour with a white notch on its right so
// that mirroring shows, on a transparent ground.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::test {

inline std::shared_ptr<gfx::Bitmap> animation_sheet(std::int32_t cell_size, std::int32_t rows) {
  auto sheet = gfx::Bitmap::create(static_cast<std::uint32_t>(5 * cell_size), static_cast<std::uint32_t>(rows * cell_size),
                                   true);
  const std::int32_t half = cell_size / 2;
  for (std::int32_t id = 0; id < 5 * rows; ++id) {
    const auto colour = gfx::rgba(static_cast<std::uint32_t>(40 + 37 * id) & 255, static_cast<std::uint32_t>(200 - 23 * id) & 255,
                                  static_cast<std::uint32_t>(90 + 61 * id) & 255, 255);
    for (std::int32_t y = 0; y < cell_size; ++y) {
      for (std::int32_t x = 0; x < cell_size; ++x) {
        const std::int32_t dx = x - half;
        const std::int32_t dy = y - half;
        const std::int32_t d2 = dx * dx + dy * dy;
        const std::int32_t r = half / 2 + (id % 5) * half / 10;
        if (d2 > r * r) continue;
        const bool notch = dx > r / 2 && dy > -r / 6 && dy < r / 6;
        sheet->set_pixel((id % 5) * cell_size + x, (id / 5) * cell_size + y,
                         notch ? 0xffffffffu : d2 > (r - 3) * (r - 3) ? gfx::with_alpha(colour, 160) : colour);
      }
    }
  }
  sheet->analyze(gfx::kAnalyzeAlpha);
  return sheet;
}

}  // namespace corvalen::test
