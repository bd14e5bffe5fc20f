// A chipset for tilemap tests whose every pixel names where it came from:
// the 16 x 16 cell (column, row), the 8 x 8 quarter of that cell and the
// position inside the quarter. A probe of a drawn map tells which quarter
// of which cell landed at each place.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::test {

// The 30 x 16 cells a chipset's tiles lie in.
inline constexpr std::uint32_t kChipsetWidth = 480;
inline constexpr std::uint32_t kChipsetHeight = 256;

// Where a coded pixel came from. Quarters are numbered 0 top-left,
// 1 top-right, 2 bottom-left, 3 bottom-right.
struct CodedSource {
  std::int32_t column = 0;
  std::int32_t row = 0;
  std::int32_t quarter = 0;
  std::int32_t x = 0;  // 0..7 inside the quarter
  std::int32_t y = 0;

  friend constexpr bool operator==(const CodedSource&, const CodedSource&) = default;
};

// Red 8·column + x, green 16·row + y, blue 32 + 64·quarter.
constexpr gfx::Pixel chipset_pixel(const CodedSource& s) {
  return gfx::rgba(static_cast<std::uint32_t>(s.column * 8 + s.x), static_cast<std::uint32_t>(s.row * 16 + s.y),
                   static_cast<std::uint32_t>(32 + 64 * s.quarter), 255);
}

constexpr CodedSource chipset_source(gfx::Pixel p) {
  const auto r = static_cast<std::int32_t>(gfx::red(p));
  const auto g = static_cast<std::int32_t>(gfx::green(p));
  return {r / 8, g / 16, static_cast<std::int32_t>(gfx::blue(p)) / 64, r % 8, g % 16};
}

enum class UpperTiles {
  Opaque,
  // The upper tiles' cells lose every pixel whose x + y inside the quarter
  // is a multiple of 3, as real upper tiles (trees, roofs) show the ground
  // through gaps: their class is `TwoLevel`.
  TwoLevel,
};

// The 480 x 256 coded chipset, analysed for its alpha and tile classes.
std::shared_ptr<gfx::Bitmap> coded_chipset(UpperTiles upper = UpperTiles::Opaque);

}  // namespace corvalen::test
