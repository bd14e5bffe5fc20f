#include <gtest/gtest.h>

#include <limits>

#include "gfx/bitmap.hpp"

namespace corvalen::gfx {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(FillTest, FillBlendSetsOpaqueColoursWholeAndComposesOthers) {
  const auto bitmap = Bitmap::create_filled(4, 4, rgba(0, 0, 255, 128));
  bitmap->fill_blend({1, 1, 2, 2}, rgba(255, 0, 0, 0));
  EXPECT_EQ(bitmap->pixel(1, 1), rgba(0, 0, 255, 128));

  bitmap->fill_blend({-5, -5, 7, 7}, rgba(10, 20, 30, 255));  // clipped to (0, 0, 2, 2)
  EXPECT_EQ(bitmap->pixel(1, 1), rgba(10, 20, 30, 255));
  EXPECT_EQ(bitmap->pixel(2, 1), rgba(0, 0, 255, 128));

  bitmap->fill_blend({2, 2, kMax, kMax}, rgba(255, 0, 0, 128));
  // w = 127 ⊗ 128 = 64, t = 192: red 128·255 div 192, blue 64·255 div 192.
  EXPECT_EQ(bitmap->pixel(3, 3), rgba(170, 0, 85, 192));
  EXPECT_EQ(bitmap->pixel(1, 3), rgba(0, 0, 255, 128));

  const auto clear = Bitmap::create(2, 2, true);
  clear->fill_blend({0, 0, 2, 2}, rgba(1, 2, 3, 77));  // alpha 0 underneath takes the colour as it is
  EXPECT_EQ(clear->pixel(1, 1), rgba(1, 2, 3, 77));
  clear->fill_blend({kMin, kMin, kMax, kMax}, rgba(9, 9, 9, 255));
  EXPECT_EQ(clear->pixel(0, 0), rgba(1, 2, 3, 77));
}

// A 3 x 1 mask of alpha 255, 128 and 0.
std::shared_ptr<Bitmap> mask_row() {
  auto mask = Bitmap::create(3, 1, true);
  mask->set_pixel(0, 0, rgba(0, 0, 0, 255));
  mask->set_pixel(1, 0, rgba(0, 0, 0, 128));
  mask->set_pixel(2, 0, rgba(0, 0, 0, 0));
  return mask;
}

TEST(FillTest, FillMaskedComposesTheColourThroughTheMaskAlpha) {
  const auto mask = mask_row();
  const auto bitmap = Bitmap::create_filled(6, 2, rgba(0, 0, 0, 255));
  // The rectangle starts at x 1 with mask column 1 under it: mask columns 1, 2, then outside.
  bitmap->fill_masked({1, 0, 5, 2}, *mask, 1, 0, rgba(255, 255, 255, 255));
  EXPECT_EQ(bitmap->pixel(0, 0), rgba(0, 0, 0, 255));
  EXPECT_EQ(bitmap->pixel(1, 0), rgba(128, 128, 128, 255));
  EXPECT_EQ(bitmap->pixel(2, 0), rgba(0, 0, 0, 255));
  EXPECT_EQ(bitmap->pixel(3, 0), rgba(0, 0, 0, 255));
  EXPECT_EQ(bitmap->pixel(1, 1), rgba(0, 0, 0, 255));  // below the mask

  // Full mask alpha uses the colour's alpha; partial alpha multiplies it.
  const auto clear = Bitmap::create(3, 1, true);
  clear->fill_masked({0, 0, 3, 1}, *mask, 0, 0, rgba(10, 20, 30, 200));
  EXPECT_EQ(clear->pixel(0, 0), rgba(10, 20, 30, 200));
  EXPECT_EQ(clear->pixel(1, 0), rgba(10, 20, 30, 100));
  EXPECT_EQ(clear->pixel(2, 0), 0u);

  clear->fill_masked({0, 0, 3, 1}, *mask, kMin, kMax, rgba(1, 1, 1, 255));
  clear->fill_masked({kMax, kMin, kMax, kMax}, *mask, kMax, kMin, rgba(1, 1, 1, 255));
  EXPECT_EQ(clear->pixel(0, 0), rgba(10, 20, 30, 200));
}

TEST(FillTest, BlitMaskedComposesThePatternThroughTheMaskAlpha) {
  const auto mask = mask_row();
  auto pattern = Bitmap::create(4, 1, true);
  for (std::int32_t x = 0; x < 4; ++x) pattern->set_pixel(x, 0, rgba(10 * (x + 1), 0, 0, 255));
  pattern->set_pixel(3, 0, rgba(40, 0, 0, 200));

  const auto bitmap = Bitmap::create(4, 1, true);
  // Mask column 0 and pattern column 2 lie under destination x 1.
  bitmap->blit_masked({1, 0, 3, 1}, *mask, 0, 0, *pattern, 2, 0);
  EXPECT_EQ(bitmap->pixel(0, 0), 0u);
  EXPECT_EQ(bitmap->pixel(1, 0), rgba(30, 0, 0, 255));
  EXPECT_EQ(bitmap->pixel(2, 0), rgba(40, 0, 0, 100));  // 200 ⊗ 128
  EXPECT_EQ(bitmap->pixel(3, 0), 0u);                   // mask alpha 0, pattern outside

  bitmap->blit_masked({kMin, kMin, kMax, kMax}, *mask, kMax, kMin, *pattern, kMin, kMax);
  EXPECT_EQ(bitmap->pixel(1, 0), rgba(30, 0, 0, 255));
}

}  // namespace
}  // namespace corvalen::gfx
