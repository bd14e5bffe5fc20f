/*
 * Checks the drawing calls that fill rectangles, with or without a mask, and the helpers that set
 * runs of pixels. Small bitmaps with hand-worked results cover clipping, alpha and extreme
 * coordinates. The masked draws are then compared with a pixel-by-pixel reference on random input,
 * both starting from equal copies of the destination. The last two tests vary only the length,
 * since the run helpers work in growing or fixed-size pieces and could go wrong at their edges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <span>
#include <vector>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/bitmap/fill_pixels.hpp"
#include "gfx/random_bitmaps.hpp"

namespace corvalen::gfx {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(FillTest, FillBlendSetsOpaqueColoursWholeAndComposesOthers) {
  const auto bitmap = Bitmap::create_filled(4, 4, rgba(0, 0, 255, 128));
  // A colour with alpha 0 leaves the pixels as they are.
  bitmap->fill_blend({1, 1, 2, 2}, rgba(255, 0, 0, 0));
  EXPECT_EQ(bitmap->pixel(1, 1), rgba(0, 0, 255, 128));

  bitmap->fill_blend({-5, -5, 7, 7}, rgba(10, 20, 30, 255));  // clipped to (0, 0, 2, 2)
  EXPECT_EQ(bitmap->pixel(1, 1), rgba(10, 20, 30, 255));
  EXPECT_EQ(bitmap->pixel(2, 1), rgba(0, 0, 255, 128));

  // 2 + kMax does not fit in 32 bits, so the far edge must be clipped without forming that sum in
  // an int32.
  bitmap->fill_blend({2, 2, kMax, kMax}, rgba(255, 0, 0, 128));
  // w = 127 ⊗ 128 = 64, t = 192: red 128·255 div 192, blue 64·255 div 192.
  EXPECT_EQ(bitmap->pixel(3, 3), rgba(170, 0, 85, 192));
  EXPECT_EQ(bitmap->pixel(1, 3), rgba(0, 0, 255, 128));

  const auto clear = Bitmap::create(2, 2, true);
  clear->fill_blend({0, 0, 2, 2}, rgba(1, 2, 3, 77));  // alpha 0 underneath takes the colour as it is
  EXPECT_EQ(clear->pixel(1, 1), rgba(1, 2, 3, 77));
  // This rectangle ends at kMin + kMax = -1, just short of the bitmap, so even an opaque colour
  // changes nothing.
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
  // Mask alpha 128 makes opaque white compose at 128 over black: 128 * 255 / 255 = 128 in each
  // channel.
  EXPECT_EQ(bitmap->pixel(1, 0), rgba(128, 128, 128, 255));
  EXPECT_EQ(bitmap->pixel(2, 0), rgba(0, 0, 0, 255));
  EXPECT_EQ(bitmap->pixel(3, 0), rgba(0, 0, 0, 255));
  EXPECT_EQ(bitmap->pixel(1, 1), rgba(0, 0, 0, 255));  // below the mask

  // Full mask alpha uses the colour's alpha; partial alpha multiplies it.
  const auto clear = Bitmap::create(3, 1, true);
  clear->fill_masked({0, 0, 3, 1}, *mask, 0, 0, rgba(10, 20, 30, 200));
  EXPECT_EQ(clear->pixel(0, 0), rgba(10, 20, 30, 200));
  // 200 * 128 / 255 = 100.4, which rounds to 100. The pixel underneath is clear, so the colour is
  // stored at that alpha without mixing.
  EXPECT_EQ(clear->pixel(1, 0), rgba(10, 20, 30, 100));
  EXPECT_EQ(clear->pixel(2, 0), 0u);

  // In the first call no mask pixel lies under the rectangle; in the second the rectangle itself
  // lies far outside the bitmap. Neither may draw or overflow.
  clear->fill_masked({0, 0, 3, 1}, *mask, kMin, kMax, rgba(1, 1, 1, 255));
  clear->fill_masked({kMax, kMin, kMax, kMax}, *mask, kMax, kMin, rgba(1, 1, 1, 255));
  EXPECT_EQ(clear->pixel(0, 0), rgba(10, 20, 30, 200));
}

TEST(FillTest, BlitMaskedComposesThePatternThroughTheMaskAlpha) {
  const auto mask = mask_row();
  auto pattern = Bitmap::create(4, 1, true);
  for (std::int32_t x = 0; x < 4; ++x) pattern->set_pixel(x, 0, rgba(10 * (x + 1), 0, 0, 255));
  // An alpha below 255 in the column that meets mask alpha 128 shows that the two are multiplied
  // and neither simply replaces the other.
  pattern->set_pixel(3, 0, rgba(40, 0, 0, 200));

  const auto bitmap = Bitmap::create(4, 1, true);
  // Mask column 0 and pattern column 2 lie under destination x 1.
  bitmap->blit_masked({1, 0, 3, 1}, *mask, 0, 0, *pattern, 2, 0);
  EXPECT_EQ(bitmap->pixel(0, 0), 0u);
  EXPECT_EQ(bitmap->pixel(1, 0), rgba(30, 0, 0, 255));
  EXPECT_EQ(bitmap->pixel(2, 0), rgba(40, 0, 0, 100));  // 200 ⊗ 128
  EXPECT_EQ(bitmap->pixel(3, 0), 0u);                   // mask alpha 0, pattern outside

  // The mask and pattern origins are out of reach in opposite directions, so offsets between them
  // and the rectangle exceed 32 bits. The earlier pixels must survive.
  bitmap->blit_masked({kMin, kMin, kMax, kMax}, *mask, kMax, kMin, *pattern, kMin, kMax);
  EXPECT_EQ(bitmap->pixel(1, 0), rgba(30, 0, 0, 255));
}

// The masked draws as their rules read: every destination pixel of the
// clipped rectangle, skipping mask and pattern pixels that lie outside.
void reference_masked(Bitmap& destination, PixelRect rect, const Bitmap& mask, std::int64_t mask_x,
                      std::int64_t mask_y, const Bitmap* source, std::int64_t source_x, std::int64_t source_y,
                      Pixel colour) {
  for (std::int64_t y = 0; y < destination.height(); ++y) {
    for (std::int64_t x = 0; x < destination.width(); ++x) {
      // Widening rect.x before the addition keeps the right and bottom edges exact for any 32-bit
      // rectangle. A negative width or height leaves no pixel inside.
      const bool inside = x >= rect.x && y >= rect.y && x < std::int64_t{rect.x} + rect.width &&
                          y < std::int64_t{rect.y} + rect.height;
      if (!inside) continue;
      // The mask origin belongs to the rectangle's own corner, not to the clipped one. With rect.x
      // = -3 and mask_x = 0, destination column 0 reads mask column 3.
      const std::int64_t mx = mask_x + x - rect.x;
      const std::int64_t my = mask_y + y - rect.y;
      if (mx < 0 || my < 0 || mx >= mask.width() || my >= mask.height()) continue;
      const std::uint32_t m = alpha(mask.pixel(mx, my));
      Pixel s = colour;
      // A null source means a plain colour fill. Otherwise the pattern pixel replaces the colour,
      // and positions outside the pattern stay untouched, with no tiling.
      if (source != nullptr) {
        const std::int64_t sx = source_x + x - rect.x;
        const std::int64_t sy = source_y + y - rect.y;
        if (sx < 0 || sy < 0 || sx >= source->width() || sy >= source->height()) continue;
        s = source->pixel(sx, sy);
      }
      // A fill colour of alpha 0 is skipped, whereas a pattern pixel of alpha 0 is still passed to
      // compose_over.
      if (m == 0 || (source == nullptr && alpha(s) == 0)) continue;
      // The shortcut at 255 gives the same value as the product, since a * 255 / 255 = a.
      const std::uint32_t a = m == 255 ? alpha(s) : scaled_product(alpha(s), m);
      destination.set_pixel(x, y, compose_over(s, a, destination.pixel(x, y)));
    }
  }
}

TEST(FillTest, MaskedDrawsMatchTheirRulesPixelByPixel) {
  std::mt19937 random(5);
  // The destination is 10 x 8 and masks and patterns reach at most 12 x 12, so these offsets
  // produce misses, partial overlaps and negative sizes as well as full hits.
  std::uniform_int_distribution<std::int32_t> offset(-12, 20);
  for (int round = 0; round < 300; ++round) {
    const auto mask = test::random_bitmap(test::SourceKind::Mixed, 1 + random() % 12, 1 + random() % 12, random);
    const auto source = test::random_bitmap(test::SourceKind::Mixed, 1 + random() % 12, 1 + random() % 12, random);
    const auto fast = test::random_bitmap(test::SourceKind::Unanalysed, 10, 8, random);
    const auto slow = std::make_shared<Bitmap>(*fast);
    const PixelRect rect{offset(random), offset(random), offset(random), offset(random)};
    const std::int32_t mx = offset(random);
    const std::int32_t my = offset(random);
    if (round % 2 == 0) {
      // The generator's 32 random bits fill the whole pixel, so the colour's alpha varies along
      // with its channels.
      const Pixel colour = static_cast<Pixel>(random());
      fast->fill_masked(rect, *mask, mx, my, colour);
      reference_masked(*slow, rect, *mask, mx, my, nullptr, 0, 0, colour);
    } else {
      const std::int32_t sx = offset(random);
      const std::int32_t sy = offset(random);
      fast->blit_masked(rect, *mask, mx, my, *source, sx, sy);
      reference_masked(*slow, rect, *mask, mx, my, source.get(), sx, sy, 0);
    }
    ASSERT_TRUE(std::ranges::equal(fast->pixels(), slow->pixels())) << "round " << round;
  }
}

TEST(FillTest, FillPixelsSetsEveryPixelOfTheRunAndNothingBeyond) {
  // Lengths around the doublings the fill copies by, and a screen's.
  for (const std::size_t length : {0u, 1u, 2u, 3u, 4u, 5u, 63u, 64u, 65u, 320u * 240u}) {
    SCOPED_TRACE(length);
    // One extra pixel at each end acts as a guard: the fill gets only the middle, and a write past
    // either end would change a guard. With length 0 just the two guards remain.
    std::vector<Pixel> pixels(length + 2, rgba(1, 2, 3, 4));
    fill_pixels(std::span(pixels).subspan(1, length), rgba(10, 20, 30, 255));
    EXPECT_EQ(pixels.front(), rgba(1, 2, 3, 4));
    EXPECT_EQ(pixels.back(), rgba(1, 2, 3, 4));
    EXPECT_TRUE(std::all_of(pixels.begin() + 1, pixels.end() - 1, [](Pixel p) { return p == rgba(10, 20, 30, 255); }));
  }
}

TEST(FillTest, FilledPixelsHaveTheCountAndColourAcrossBlocks) {
  // Counts around the block the pixels are appended by, and a screen's.
  for (const std::size_t count : {0u, 1u, 1023u, 1024u, 1025u, 2049u, 320u * 240u}) {
    SCOPED_TRACE(count);
    const std::vector<Pixel> pixels = filled_pixels(count, rgba(10, 20, 30, 255));
    // The count is checked separately because the colour check alone would pass on a vector that
    // is too short, or empty.
    EXPECT_EQ(pixels.size(), count);
    EXPECT_TRUE(std::ranges::all_of(pixels, [](Pixel p) { return p == rgba(10, 20, 30, 255); }));
  }
  // A new bitmap starts in its fill colour.
  const auto bitmap = Bitmap::create(1500, 3, false);
  // Created without transparency, the bitmap is opaque black throughout. Its 4500 pixels go well
  // past a single block of 1024.
  EXPECT_TRUE(std::ranges::all_of(bitmap->pixels(), [](Pixel p) { return p == rgba(0, 0, 0, 255); }));
}

}  // namespace
}  // namespace corvalen::gfx
