// The rectangle of a drawing operation. Its fields come from game data and
// may lie anywhere in the i32 range; code that adds them works in 64 bits.
#pragma once

#include <cstdint>

namespace corvalen::gfx {

struct PixelRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;

  // A rectangle with a width or height below 1 covers nothing.
  constexpr bool empty() const { return width < 1 || height < 1; }

  friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace corvalen::gfx
