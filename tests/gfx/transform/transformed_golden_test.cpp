/*
 * Renders flipped, tiled, scaled, waved, rotated and nine-sliced draws of one shared pattern onto
 * a single sheet and compares that sheet with a stored golden image. Each draw is a callable that
 * paints its own cell, so a change in one blit routine shows up in the cells that use it.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "gfx/coded_pattern.hpp"
#include "gfx/transform/nine_slice.hpp"
#include "gfx/transform/transformed_blit.hpp"
#include "support/base/golden.hpp"

namespace corvalen::gfx {
namespace {

// The coordinates in the draws are literals chosen for this size, such as the rotation point 32,
// 32 at the middle of a cell; they do not follow a change here.
constexpr std::int32_t kCell = 64;
constexpr std::int32_t kColumns = 5;

// Every transformed blit of the showcase pattern, one per 64 x 64 cell on
// a checkerboard, five cells a row.
std::shared_ptr<Bitmap> transformed_blits() {
  const auto pattern = test::showcase_pattern();
  const PixelRect all = test::kShowcaseRect;
  // Shared by one flipped, one tiled, one scaled, one waved and one rotated draw, so new values
  // alter five cells at once.
  const Opacity fading{255, 96, 16};
  using test::CellDraw;
  // The callables capture the locals above by reference, so the list must not outlive this
  // function. Fifteen draws at five a row make three rows.
  const std::vector<CellDraw> draws = {
      [&](Bitmap& c) { c.blit(16, 16, *pattern, all, kFullOpacity, BlitMode::Normal); },
      [&](Bitmap& c) { blit_flipped(c, 16, 16, *pattern, all, true, false, kFullOpacity, BlitMode::Normal); },
      [&](Bitmap& c) { blit_flipped(c, 16, 16, *pattern, all, false, true, kFullOpacity, BlitMode::Normal); },
      [&](Bitmap& c) { blit_flipped(c, 16, 16, *pattern, all, true, true, fading, BlitMode::Normal); },
      [&](Bitmap& c) { blit_flipped(c, -8, 40, *pattern, {-4, 0, 40, 32}, true, false, kFullOpacity, BlitMode::Copy); },
      [&](Bitmap& c) { blit_tiled(c, 8, 4, all, *pattern, {4, 4, 56, 56}, kFullOpacity, BlitMode::Normal); },
      [&](Bitmap& c) { blit_tiled(c, -5, -3, {4, 4, 20, 12}, *pattern, {-6, 2, 80, 60}, fading, BlitMode::Normal); },
      [&](Bitmap& c) { blit_scaled(c, {4, 10, 56, 40}, *pattern, all, kFullOpacity, BlitMode::Normal); },
      [&](Bitmap& c) {
        blit_scaled(c, {4, 4, 20, 28}, *pattern, all, kFullOpacity, BlitMode::Normal);
        blit_scaled(c, {28, 28, 50, 50}, *pattern, {8, 8, 16, 16}, fading, BlitMode::Add);
      },
      [&](Bitmap& c) { blit_waved(c, 16, 16, *pattern, all, 3, 1, 1, 0, kFullOpacity, BlitMode::Normal); },
      [&](Bitmap& c) { blit_waved(c, 4, 4, *pattern, all, 2, 1.5, 1.25, 1.0, fading, BlitMode::Normal); },
      [&](Bitmap& c) {
        blit_rotated(c, 32, 32, 16, 16, *pattern, std::numbers::pi / 6, 1, 1, all, kFullOpacity, BlitMode::Normal);
      },
      [&](Bitmap& c) {
        // A quarter turn, with 1.5 for both factors.
        blit_rotated(c, 50, 8, 0, 0, *pattern, std::numbers::pi / 2, 1.5, 1.5, all, fading, BlitMode::Normal);
      },
      [&](Bitmap& c) {
        // A negative angle with unequal factors, so a flipped sign or swapped factors would change
        // the picture.
        blit_rotated(c, 32, 32, 16, 16, *pattern, -std::numbers::pi / 4, 0.75, 1.25, all, kFullOpacity,
                     BlitMode::Multiply);
      },
      [&](Bitmap& c) {
        // Both frames are centred: 4 + 56 + 4 and 12 + 40 + 12 make 64 across, and 22 + 20 + 22
        // make 64 down. The small one is drawn second, over the large one.
        const auto frame = nine_slice(56, 56, *pattern, 0);
        const auto small = nine_slice(40, 20, *pattern, 0);
        c.blit(4, 4, *frame, {0, 0, 56, 56}, kFullOpacity, BlitMode::Normal);
        c.blit(12, 22, *small, {0, 0, 40, 20}, kFullOpacity, BlitMode::Normal);
      },
  };
  return test::cell_sheet(draws, kCell, kColumns);
}

TEST(TransformedGoldenTest, TransformedBlits) {
  // Held in a local so the pixels stay alive during the comparison.
  const auto picture = transformed_blits();
  EXPECT_TRUE(test::matches_golden_image("gfx", "TransformedBlits", picture->width(), picture->height(),
                                         picture->pixels()));
}

}  // namespace
}  // namespace corvalen::gfx
