#include "gfx/effects/flash.hpp"

#include <gtest/gtest.h>

#include <array>

#include "gfx/coded_pattern.hpp"

namespace corvalen::gfx {
namespace {

constexpr Pixel kWhite = 0xffffffff;
constexpr Pixel kGreen = 0xff00ff00;

TEST(FlashTest, InPlaceComposesTheColourAtTheFlashTimesEachPixelsAlpha) {
  auto bitmap = Bitmap::create(3, 1, true);
  bitmap->set_pixel(0, 0, 0xff123456);
  bitmap->set_pixel(1, 0, 0x00123456);
  bitmap->set_pixel(2, 0, 0x80000000);
  blit_flashed(*bitmap, 0, 0, nullptr, {0, 0, 3, 1}, kWhite, kFullOpacity);
  EXPECT_EQ(bitmap->pixel(0, 0), kWhite);
  EXPECT_EQ(bitmap->pixel(1, 0), 0x00123456u);
  // White at 255 ⊗ 128 = 128 over black at 128: w = 127 ⊗ 128 = 64,
  // t = 192, channels 128·255 / 192 = 170.
  EXPECT_EQ(bitmap->pixel(2, 0), 0xc0aaaaaau);

  // Clipped to the bitmap at the position, with the rectangle's size; alpha
  // 0 flashes nothing and an invisible opacity draws nothing.
  auto row = Bitmap::create_filled(3, 1, kGreen);
  blit_flashed(*row, 2, 0, nullptr, {-9, -9, 5, 5}, kWhite, kFullOpacity);
  blit_flashed(*row, 0, 0, nullptr, {0, 0, 3, 1}, 0x00ffffff, kFullOpacity);
  blit_flashed(*row, 0, 0, nullptr, {0, 0, 3, 1}, kWhite, {0, 0, 0});
  EXPECT_EQ(row->pixel(0, 0), kGreen);
  EXPECT_EQ(row->pixel(1, 0), kGreen);
  EXPECT_EQ(row->pixel(2, 0), kWhite);
}

TEST(FlashTest, WithASourceMixesTheColourByItsStrengthAndTheSourceAlpha) {
  auto source = Bitmap::create(4, 1, true);
  source->set_pixel(0, 0, 0xffff0000);  // opaque blue
  source->set_pixel(1, 0, 0x80ff0000);  // blue at 128
  source->set_pixel(2, 0, 0x00ff0000);
  source->set_pixel(3, 0, 0x01ff0000);  // blue at 1
  source->analyze(kAnalyzeAlpha);
  struct Case {
    Pixel flash;
    std::array<Pixel, 4> expected;
  };
  const Case cases[] = {
      // Opaque: k = 128, w = 127, t = 255. At 128: k = 64, w = 191 ⊗ 128
      // = 96, t = 160. At 1: k = w = 1.
      {0x800000ff, {rgba(128, 0, 127, 255), rgba(102, 0, 153, 128), 0, rgba(127, 0, 127, 1)}},
      // k = 255 takes the flash colour; at 128, k = 128 and w = 64.
      {0xff0000ff, {rgba(255, 0, 0, 255), rgba(170, 0, 85, 128), 0, rgba(127, 0, 127, 1)}},
      // At 128: k = 50, w = 103, t = 153. At 1, k = 100 ⊗ 1 = 0 keeps the colour.
      {0x640000ff, {rgba(100, 0, 155, 255), rgba(83, 0, 171, 128), 0, rgba(0, 0, 255, 1)}},
  };
  for (const Case& c : cases) {
    auto destination = Bitmap::create(4, 1, true);
    blit_flashed(*destination, 0, 0, source.get(), {0, 0, 4, 1}, c.flash, kFullOpacity);
    for (std::uint32_t x = 0; x < 4; ++x) EXPECT_EQ(destination->pixel(x, 0), c.expected[x]) << x;
  }

  // Opacity scales the flashed alpha; rows at 0 are skipped.
  auto column = test::coded_bitmap(1, 2);
  auto split = Bitmap::create_filled(1, 2, kGreen);
  blit_flashed(*split, 0, 0, column.get(), {0, 0, 1, 2}, kWhite, {128, 0, 1});
  EXPECT_EQ(split->pixel(0, 0), compose_over(kWhite, 128, kGreen));
  EXPECT_EQ(split->pixel(0, 1), kGreen);

  // A flash of alpha 0 is the plain blit, which copies an opaque-created
  // source whole.
  column->set_pixel(0, 0, 0x00000000);
  auto plain = Bitmap::create_filled(1, 2, kGreen);
  blit_flashed(*plain, 0, 0, column.get(), {0, 0, 1, 2}, 0x00ffffff, kFullOpacity);
  EXPECT_EQ(plain->pixel(0, 0), 0x00000000u);
  EXPECT_EQ(plain->pixel(0, 1), test::coded_pixel(0, 1));
}

}  // namespace
}  // namespace corvalen::gfx
