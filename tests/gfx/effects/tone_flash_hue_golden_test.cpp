/*
 * Draws one sheet of tones, flashes, screen effects and hue turns and compares it with a stored
 * picture. Small factories turn parameters into draw functions, a list of these fixes the order of
 * the cells, and the sheet helper runs them. A change to the list, the cell size or the column
 * count changes the picture, so the stored one must be renewed with it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gfx/coded_pattern.hpp"
#include "gfx/effects/flash.hpp"
#include "gfx/effects/hue_shift.hpp"
#include "gfx/effects/screen_effects.hpp"
#include "gfx/effects/tone.hpp"
#include "support/base/golden.hpp"

namespace corvalen::gfx {
namespace {

constexpr std::int32_t kCell = 48;
constexpr std::int32_t kColumns = 8;

// The colour effects on the showcase pattern, one per 48 x 48 cell on a
// checkerboard: tones, flashes, hue turns and the screen effects.
std::shared_ptr<Bitmap> tone_flash_hue() {
  const auto pattern = test::showcase_pattern();
  const PixelRect all = test::kShowcaseRect;
  // Opacity 255 above the split and 96 below it, so one cell shows both strengths.
  const Opacity fading{255, 96, 16};
  using test::CellDraw;
  const auto toned = [&](Tone tone, Opacity opacity = kFullOpacity) {
    // The draw runs after this factory has returned, so tone and opacity are captured by value.
    // The pattern may be held by reference because it lives until the sheet is drawn.
    return CellDraw([=, &pattern](Bitmap& c) { apply_tone(c, 8, 8, pattern.get(), all, tone, opacity); });
  };
  const auto flashed = [&](Pixel flash, Opacity opacity = kFullOpacity) {
    return CellDraw([=, &pattern](Bitmap& c) { blit_flashed(c, 8, 8, pattern.get(), all, flash, opacity); });
  };
  const auto turned = [&](double degrees) {
    return CellDraw([=, &pattern](Bitmap& c) { blit_hue_shifted(c, 8, 8, *pattern, all, degrees); });
  };
  // Drawn first, then changed in place (the checkerboard included).
  const auto in_place = [&](std::function<void(Bitmap&)> effect) {
    return CellDraw([=, &pattern](Bitmap& c) {
      c.blit(8, 8, *pattern, all, kFullOpacity, BlitMode::Normal);
      effect(c);
    });
  };
  // 24 draws in 8 columns. The turns by -60 and 300 are the same number of steps and must look
  // alike.
  const std::vector<CellDraw> draws = {
      toned(kNeutralTone),
      toned({0, 128, 128, 128}),
      toned({255, 128, 128, 128}),
      toned({200, 150, 100, 0}),
      toned({128, 128, 128, 0}),
      toned({128, 128, 128, 255}),
      toned({40, 60, 90, 128}),
      toned({220, 210, 200, 160}, fading),
      flashed(0x80ffffff),
      flashed(0xff0000ff),
      flashed(0xc0ff8000, fading),
      flashed(0x00ffffff),
      in_place([](Bitmap& c) { blit_flashed(c, 4, 4, nullptr, {0, 0, 40, 40}, 0xa000ffff, kFullOpacity); }),
      in_place([](Bitmap& c) { apply_tone(c, 0, 0, nullptr, {0, 0, 30, 48}, {255, 40, 40, 64}, kFullOpacity); }),
      in_place([](Bitmap& c) {
        // The view leaves equal bands in a 48-pixel cell: 6 + 36 + 6 across and 4 + 40 + 4 down.
        apply_screen_effects({{60, 60, 200, 100}, {6, 4, 36, 40}, 0x60ffffff}, c);
      }),
      in_place([](Bitmap& c) { apply_screen_effects({{128, 128, 128, 0}, {}, 0}, c); }),
      turned(0),
      turned(60),
      turned(120),
      turned(180),
      turned(240),
      turned(-60),
      turned(300),
      turned(45),
  };
  return test::cell_sheet(draws, kCell, kColumns);
}

TEST(ToneFlashHueGoldenTest, ToneFlashHue) {
  const auto picture = tone_flash_hue();
  EXPECT_TRUE(test::matches_golden_image("gfx", "ToneFlashHue", picture->width(), picture->height(),
                                         picture->pixels()));
}

}  // namespace
}  // namespace corvalen::gfx
