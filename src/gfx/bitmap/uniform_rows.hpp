// A band of whole rows that hold one colour in every pixel, as a decoder
// that filled them knows: analysing a bitmap then takes that colour's class
// for the band instead of reading each of its pixels, so a small file that
// declares a huge image costs work in proportion to the pixels it holds.
#pragma once

#include <cstdint>

#include "gfx/bitmap/pixel.hpp"

namespace corvalen::gfx {

struct UniformRows {
  // Rows first .. first + count - 1, counted from the top; none when count
  // is 0.
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  Pixel colour = 0;
};

}  // namespace corvalen::gfx
