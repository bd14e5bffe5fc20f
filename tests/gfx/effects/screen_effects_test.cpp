/*
 * Checks the effects applied to a finished frame: tone, then flash, then clearing the bands around
 * the view. The order shows in the result, as toned and flashed pixels inside a band must still
 * end at 0.
 */
#include "gfx/effects/screen_effects.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace corvalen::gfx {
namespace {

constexpr Pixel kOrange = rgba(200, 100, 50, 255);

TEST(ScreenEffectsTest, BandsAreClearedAfterToneAndFlash) {
  auto frame = Bitmap::create_filled(320, 8, kOrange);
  ScreenEffects effects;
  effects.tone = {0, 128, 128, 128};
  effects.flash = 0x80ffffff;
  effects.view = {32, 2, 256, 4};
  apply_screen_effects(effects, *frame);
  // The tone takes red from 200 to 0 before white goes over it; the other way round red would end
  // at 0.
  const Pixel inside = compose_over(0xffffffff, 128, rgba(0, 100, 50, 255));
  for (std::uint32_t y = 0; y < 8; ++y) {
    for (std::uint32_t x = 0; x < 320; ++x) {
      const bool band = x < 32 || x >= 288 || y < 2 || y >= 6;
      ASSERT_EQ(frame->pixel(x, y), band ? 0x00000000u : inside) << x << "," << y;
    }
  }
}

TEST(ScreenEffectsTest, BandsWiderThanTheFrameClearEverything) {
  struct Case {
    PixelRect view;
    std::uint32_t cleared;  // pixels of the 6 x 4 frame
  };
  // The view's x and y are the band widths on both sides, and its size plays no part. With x 2,
  // four of six columns go, 4 x 4 = 16 pixels; with x 4 the bands overlap and all 24 go.
  const Case cases[] = {{{0, 0, 0, 0}, 0},  {{0, 0, 5, 5}, 0},   {{6, 0, 0, 0}, 24},  {{4, 0, 0, 0}, 24},
                        {{2, 0, 0, 0}, 16}, {{0, 1, 0, 0}, 12},  {{0, 9, 0, 0}, 24},  {{-3, -3, 0, 0}, 0},
                        {{1, 1, 0, 0}, 16}, {{std::numeric_limits<std::int32_t>::max(), 0, 0, 0}, 24}};
  for (const Case& c : cases) {
    auto frame = Bitmap::create_filled(6, 4, kOrange);
    apply_screen_effects({kNeutralTone, c.view, 0}, *frame);
    EXPECT_EQ(std::ranges::count(frame->pixels(), Pixel{0}), c.cleared) << c.view.x << "," << c.view.y;
    EXPECT_EQ(std::ranges::count(frame->pixels(), kOrange), 24 - c.cleared);
  }
}

}  // namespace
}  // namespace corvalen::gfx
