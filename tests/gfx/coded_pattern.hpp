// Source pictures whose pixels name their own position, so that a probe of
// a drawn picture tells which source pixel landed there.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/bitmap.hpp"

namespace corvalen::test {

using gfx::Bitmap;
using gfx::Pixel;

// Red 4·x, green 4·y, blue 128 (x and y below 64), opaque.
constexpr Pixel coded_pixel(std::uint32_t x, std::uint32_t y) { return gfx::rgba((x * 4) & 255, (y * 4) & 255, 128, 255); }

// The source column and row a coded pixel came from.
constexpr std::uint32_t coded_x(Pixel p) { return gfx::red(p) / 4; }
constexpr std::uint32_t coded_y(Pixel p) { return gfx::green(p) / 4; }

// A width x height bitmap of coded pixels. An opaque one is created opaque;
// a transparent one is analysed, so it is `Opaque` by class.
inline std::shared_ptr<Bitmap> coded_bitmap(std::uint32_t width, std::uint32_t height, bool transparent = false) {
  auto bitmap = Bitmap::create(width, height, transparent);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) bitmap->set_pixel(x, y, coded_pixel(x, y));
  }
  if (transparent) bitmap->analyze(gfx::kAnalyzeAlpha);
  return bitmap;
}

}  // namespace corvalen::test
