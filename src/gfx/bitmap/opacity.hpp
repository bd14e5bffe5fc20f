// The opacity of one drawing operation: the upper rows use `top`, the rows
// from `split` on use `bottom` (how sprites draw a bush: the part of a
// character standing in tall grass). Values above 254 count as full, values
// at or below 0 as invisible.
#pragma once

#include <cstdint>

namespace corvalen::gfx {

struct Opacity {
  std::int32_t top = 255;
  std::int32_t bottom = 255;
  // Rows counted from the top of the source rectangle that use `top`.
  std::int32_t split = 0;

  // Every row uses `top`.
  constexpr bool uniform() const { return split <= 0 || top == bottom; }

  // The opacity of the row at this offset from the top of the source
  // rectangle (before clipping).
  constexpr std::int32_t for_row(std::int64_t offset) const {
    return uniform() || offset < split ? top : bottom;
  }

  // No row can show anything.
  constexpr bool invisible() const { return uniform() ? top <= 0 : top <= 0 && bottom <= 0; }

  // Every row is drawn at full opacity.
  constexpr bool full() const { return uniform() ? top >= 255 : top >= 255 && bottom >= 255; }

  friend constexpr bool operator==(const Opacity&, const Opacity&) = default;
};

inline constexpr Opacity kFullOpacity{255, 255, 0};

}  // namespace corvalen::gfx
