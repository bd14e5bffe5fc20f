/*
 * Paints the System graphic region by region on a canvas that starts out entirely in the
 * see-through colour. Each helper draws at fixed coordinates in its own part of the sheet, and
 * whatever it leaves untouched stays see-through. The same colour is handed to the final
 * conversion to an indexed PNG, so the canvas fill and that argument have to agree.
 */
#include "system_graphic.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "canvas.hpp"
#include "lettering.hpp"

namespace corvalen::tools::images {
namespace {

constexpr std::uint32_t kSeeThrough = rgb(255, 128, 0);
constexpr std::uint32_t kOutline = rgb(20, 24, 48);
constexpr std::uint32_t kWhite = rgb(240, 242, 255);

// Distance of (x, y) in a square block from the block's nearest edge.
int edge_distance(int x, int y, int size) { return std::min({x, y, size - 1 - x, size - 1 - y}); }

// The three pixels in each outer corner of a block stay see-through.
bool rounded_off(int x, int y, int size) { return std::min(x, size - 1 - x) + std::min(y, size - 1 - y) < 2; }

void background(Canvas& canvas) {
  // Halving y gives steps 0 to 15, so the 32 rows form 16 bands of two rows and the last band
  // reaches the full end colour.
  for (int y = 0; y < 32; ++y) canvas.fill(0, y, 32, 1, mix(rgb(46, 70, 160), rgb(12, 22, 80), y / 2, 15));
}

void frame(Canvas& canvas) {
  constexpr std::array<std::uint32_t, 4> kRings = {kOutline, rgb(230, 235, 250), rgb(150, 165, 210), kOutline};
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const int d = edge_distance(x, y, 32);
      // The test d < 4 also keeps the index inside kRings; the middle of the block is left
      // see-through for the arrows.
      if (d < 4 && !rounded_off(x, y, 32)) canvas.set(32 + x, y, kRings[d]);
    }
  }
  // Arrows centred in their 16 x 8 cells, rows 2 to 5.
  for (int row = 0; row < 4; ++row) {
    // The upper arrow widens from 2 pixels at x = 47 to 8 at x = 44, and the lower one narrows the
    // same way in reverse. Moving the left edge by one while the width changes by two keeps both
    // centred on the same axis.
    canvas.fill(47 - row, 10 + row, 2 + 2 * row, 1, kWhite);
    canvas.fill(44 + row, 18 + row, 8 - 2 * row, 1, kWhite);
  }
}

void cursor(Canvas& canvas, int left, std::uint32_t edge, std::uint32_t inner_edge, std::uint32_t inside) {
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Skipped corners keep the canvas's see-through colour, which gives the cursor the same
      // rounded outline as the frame.
      if (rounded_off(x, y, 32)) continue;
      const int d = edge_distance(x, y, 32);
      canvas.set(left + x, y, d == 0 ? edge : d == 1 ? inner_edge : inside);
    }
  }
}

void markers(Canvas& canvas) {
  // The width falls from 10 by two a row while the left edge moves in by one, so the triangle
  // points down.
  for (int row = 0; row < 6; ++row) canvas.fill(131 + row, 5 + row, 10 - 2 * row, 1, kWhite);  // next page
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // The sum of the two distances gives a diamond reaching 5 pixels from (8, 8), the sum of
      // squares below a small disc.
      if (std::abs(x - 8) + std::abs(y - 8) <= 5) canvas.set(144 + x, y, rgb(255, 230, 120));           // star
      if ((x - 8) * (x - 8) + (y - 8) * (y - 8) <= 10) canvas.set(128 + x, 16 + y, rgb(220, 222, 240));  // bullet
    }
  }
  // The short stroke runs down from (147, 24) to (149, 26) and the long one up from (150, 26) to
  // (155, 21); squares of 2 x 2 make the steps overlap into one line.
  for (int i = 0; i < 3; ++i) canvas.fill(147 + i, 24 + i, 2, 2, rgb(140, 230, 140));  // tick
  for (int i = 0; i < 6; ++i) canvas.fill(150 + i, 26 - i, 2, 2, rgb(140, 230, 140));
}

void sampled_squares(Canvas& canvas) {
  canvas.fill(0, 32, 16, 16, rgb(24, 34, 120));
  canvas.fill(16, 32, 16, 16, rgb(10, 10, 18));
}

void digits(Canvas& canvas) {
  // The eleventh step, k = 10, reaches the colon, which follows the digit 9 in Unicode.
  for (int k = 0; k < 11; ++k) {
    const auto glyph = gfx::builtin::glyph_table(0).find(U'0' + static_cast<char32_t>(k));
    // A character the table lacks leaves its cell see-through.
    if (glyph) draw_glyph(canvas, 32 + 8 * k + 1, 34, *glyph, rgb(245, 245, 245), 1);
  }
}

void dark_shapes(Canvas& canvas) {
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      if ((x - 8) * (x - 8) + (y - 8) * (y - 8) <= 25) canvas.set(128 + x, 32 + y, rgb(36, 40, 64));
      if (std::abs(x - 8) + std::abs(y - 8) <= 6) canvas.set(144 + x, 32 + y, rgb(48, 36, 60));
    }
  }
}

void text_colours(Canvas& canvas) {
  constexpr std::array<std::uint32_t, 20> kBases = {
      rgb(255, 255, 255), rgb(150, 200, 255), rgb(255, 160, 60),  rgb(160, 160, 168), rgb(110, 225, 110),
      rgb(250, 235, 90),  rgb(255, 120, 120),   rgb(200, 130, 245), rgb(90, 230, 235),  rgb(255, 150, 205),
      rgb(195, 245, 80),  rgb(225, 185, 120), rgb(130, 150, 255), rgb(255, 205, 165), rgb(60, 205, 175),
      rgb(205, 190, 255), rgb(245, 110, 245), rgb(170, 255, 205), rgb(255, 205, 20),  rgb(205, 218, 235),
  };
  for (int i = 0; i < 20; ++i) {
    const std::uint32_t base = kBases[i];
    const std::uint32_t top = mix(base, rgb(255, 255, 255), 1, 2);
    const std::uint32_t bottom = mix(base, rgb(0, 0, 0), 1, 4);
    // Each colour gets eight shades of two rows, y / 2 running from 0 to 7. Entry 13 lands in
    // column 3 of the second row, with its top-left corner at (48, 64).
    for (int y = 0; y < 16; ++y) canvas.fill(16 * (i % 10), 48 + 16 * (i / 10) + y, 16, 1, mix(top, bottom, y / 2, 7));
  }
}

}  // namespace

std::expected<test::PngImage, std::string> system_graphic() {
  Canvas canvas(160, 80, kSeeThrough);
  background(canvas);
  frame(canvas);
  cursor(canvas, 64, rgb(250, 250, 255), rgb(170, 190, 240), rgb(64, 96, 188));
  cursor(canvas, 96, rgb(190, 200, 240), rgb(130, 150, 210), rgb(56, 84, 170));
  markers(canvas);
  sampled_squares(canvas);
  digits(canvas);
  dark_shapes(canvas);
  text_colours(canvas);
  return canvas.to_indexed_png(kSeeThrough);
}

}  // namespace corvalen::tools::images
