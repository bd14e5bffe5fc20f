// What the transformed blits share: the saturating floor of their
// floating-point mappings, whether a row draws at all, and the composition
// once a destination pixel has found its source pixel.
#pragma once

#include <cmath>
#include <cstdint>

#include "gfx/bitmap/bitmap.hpp"
#include "lcf/arith.hpp"

namespace corvalen::gfx::detail {

// floor(value) as an i32, saturating, NaN as 0.
inline std::int32_t floor_to_int(double value) { return lcf::saturating_cast<std::int32_t>(std::floor(value)); }

// A row at or below opacity 0 draws nothing, except in `Copy`, which
// writes it with alpha 0.
constexpr bool row_draws(std::int32_t row_opacity, BlitMode mode) {
  return row_opacity > 0 || mode == BlitMode::Copy;
}

inline void draw_pixel(Pixel& destination, Pixel source, std::int32_t row_opacity, BlitMode mode) {
  destination = compose(mode, source, effective_alpha(source, row_opacity), destination);
}

// Pointer to row y of a bitmap; y lies inside it.
inline Pixel* row_at(Bitmap& bitmap, std::int64_t y) { return bitmap.row(static_cast<std::uint32_t>(y)).data(); }
inline const Pixel* row_at(const Bitmap& bitmap, std::int64_t y) {
  return bitmap.row(static_cast<std::uint32_t>(y)).data();
}

}  // namespace corvalen::gfx::detail
