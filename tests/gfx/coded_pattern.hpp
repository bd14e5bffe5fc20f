// Pictures for the graphics tests: sources whose pixels name their own
// position (a probe of a drawn picture tells which source pixel landed
// there), a showcase picture for goldens, and the sheet of cells that a
// golden lays its cases out in.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::test {

using gfx::Bitmap;
using gfx::Pixel;

// Red 4·x, green 4·y, blue 128 (x and y below 64), opaque.
constexpr Pixel coded_pixel(std::uint32_t x, std::uint32_t y) {
  return gfx::rgba((x * 4) & 255, (y * 4) & 255, 128, 255);
}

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

inline constexpr gfx::PixelRect kShowcaseRect{0, 0, 32, 32};

// A 32 x 32 picture whose orientation shows at a glance: a white "F" on a
// red-green gradient, a transparent top-right corner, a half-transparent
// bottom band and a soft right edge. Transparent and analysed (`Mixed`).
inline std::shared_ptr<Bitmap> showcase_pattern() {
  auto bitmap = Bitmap::create(32, 32, true);
  for (std::uint32_t y = 0; y < 32; ++y) {
    for (std::uint32_t x = 0; x < 32; ++x) {
      const bool stem = x >= 6 && x <= 10 && y >= 4 && y <= 27;
      const bool top_bar = y >= 4 && y <= 8 && x >= 6 && x <= 25;
      const bool middle_bar = y >= 14 && y <= 17 && x >= 6 && x <= 20;
      std::uint32_t a = 255;
      if (x > y + 20) a = 0;
      else if (y >= 28) a = 128;
      else if (x == 31) a = 192;
      const bool letter = stem || top_bar || middle_bar;
      const Pixel colour = letter ? gfx::rgba(255, 255, 255, a) : gfx::rgba(x * 8, y * 8, 160, a);
      bitmap->set_pixel(x, y, colour);
    }
  }
  bitmap->analyze(gfx::kAnalyzeAlpha);
  return bitmap;
}

// An opaque checkerboard of 8-pixel grey squares to draw onto.
inline std::shared_ptr<Bitmap> checker(std::uint32_t width, std::uint32_t height) {
  auto bitmap = Bitmap::create(width, height, false);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      bitmap->set_pixel(x, y, ((x / 8 + y / 8) & 1) != 0 ? 0xff606060 : 0xff909090);
    }
  }
  return bitmap;
}

// One case of a golden: draws into its cell.
using CellDraw = std::function<void(Bitmap&)>;

// One cell_size x cell_size cell per drawing, `columns` cells a row, each
// drawn onto its own checkerboard so that clipping stays inside the cell.
inline std::shared_ptr<Bitmap> cell_sheet(std::span<const CellDraw> draws,
                                          std::int32_t cell_size, std::int32_t columns) {
  const auto count = static_cast<std::int32_t>(draws.size());
  const std::int32_t rows = (count + columns - 1) / columns;
  auto sheet = Bitmap::create(static_cast<std::uint32_t>(columns * cell_size),
                              static_cast<std::uint32_t>(rows * cell_size), false);
  for (std::int32_t i = 0; i < count; ++i) {
    const auto cell = checker(static_cast<std::uint32_t>(cell_size), static_cast<std::uint32_t>(cell_size));
    draws[static_cast<std::size_t>(i)](*cell);
    sheet->blit((i % columns) * cell_size, (i / columns) * cell_size, *cell, {0, 0, cell_size, cell_size},
                gfx::kFullOpacity, gfx::BlitMode::Copy);
  }
  return sheet;
}

}  // namespace corvalen::test
