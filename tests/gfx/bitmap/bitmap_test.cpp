/*
 * Checks how bitmaps are created, accessed and shared. Creation sets the fill, the transparency
 * flag and a first alpha class, and turns oversized requests into empty bitmaps that other calls
 * must tolerate. The last test covers make_private(), which lets a holder write to a bitmap
 * without changing it for other owners.
 */
#include "gfx/bitmap/bitmap.hpp"

#include <gtest/gtest.h>

#include "support/base/allocation_counter.hpp"

namespace corvalen::gfx {
namespace {

TEST(BitmapTest, CreationFillsAndClassifiesByTransparency) {
  const auto transparent = Bitmap::create(3, 2, true);
  EXPECT_EQ(transparent->width(), 3u);
  EXPECT_EQ(transparent->height(), 2u);
  EXPECT_TRUE(transparent->transparent());
  // Mixed is the class before any analysis, even though each pixel here is clear; only analyze()
  // can narrow it. An opaque bitmap starts as Opaque at once.
  EXPECT_EQ(transparent->alpha_class(), AlphaClass::Mixed);
  for (const Pixel p : transparent->pixels()) EXPECT_EQ(p, 0x00000000u);

  const auto opaque = Bitmap::create(3, 2, false);
  EXPECT_FALSE(opaque->transparent());
  EXPECT_EQ(opaque->alpha_class(), AlphaClass::Opaque);
  for (const Pixel p : opaque->pixels()) EXPECT_EQ(p, 0xff000000u);
  EXPECT_TRUE(opaque->tile_classes().empty());

  // Filled bitmaps are never classified, whatever the colour.
  const auto filled = Bitmap::create_filled(2, 2, 0xff000000);
  EXPECT_TRUE(filled->transparent());
  EXPECT_EQ(filled->alpha_class(), AlphaClass::Mixed);
  for (const Pixel p : filled->pixels()) EXPECT_EQ(p, 0xff000000u);
}

TEST(BitmapTest, RequestsAboveTheImageCapAllocateNothingAndGiveAnEmptyBitmap) {
  // Must exist before the two creations so that their allocations are counted.
  const test::AllocationCounter counter;
  const auto huge = Bitmap::create(70000, 70000, true);
  const auto huge_filled = Bitmap::create_filled(70000, 70000, 0xffffffff);
  // Only the two control blocks of the shared pointers.
  EXPECT_LT(counter.allocated_bytes(), 1024u);
  for (const auto& bitmap : {huge, huge_filled}) {
    EXPECT_EQ(bitmap->width(), 0u);
    EXPECT_EQ(bitmap->height(), 0u);
    EXPECT_TRUE(bitmap->empty());
  }
  // The largest products of two u32 sizes must not wrap into an allowed size.
  EXPECT_TRUE(Bitmap::create(0xffffffff, 0xffffffff, false)->empty());
  // In 32 bits this product wraps to 0 and the one above to 1, and both would pass a simple size
  // check.
  EXPECT_TRUE(Bitmap::create(0x10000, 0x10000, false)->empty());
  // The cap itself is allowed: 64 MiB of RGBA.
  EXPECT_EQ(Bitmap::create(4096, 4096, true)->width(), 4096u);

  // An empty bitmap draws and receives nothing.
  const auto small = Bitmap::create_filled(4, 4, 0xff0000ff);
  // The empty bitmap serves once as source and once as target, with rectangles larger than its
  // zero size.
  small->blit(0, 0, *huge, {0, 0, 100, 100}, kFullOpacity, BlitMode::Copy);
  huge->blit(0, 0, *small, {0, 0, 4, 4}, kFullOpacity, BlitMode::Copy);
  for (const Pixel p : small->pixels()) EXPECT_EQ(p, 0xff0000ffu);
}

TEST(BitmapTest, PixelAccessOutsideReadsZeroAndIgnoresWrites) {
  const auto bitmap = Bitmap::create(2, 2, true);
  bitmap->set_pixel(1, 1, 0x12345678);
  bitmap->set_pixel(-1, 0, 0xffffffff);
  bitmap->set_pixel(2, 0, 0xffffffff);
  EXPECT_EQ(bitmap->pixel(1, 1), 0x12345678u);
  // Confirms that row() and pixel() agree on the layout.
  EXPECT_EQ(bitmap->row(1)[1], 0x12345678u);
  EXPECT_EQ(bitmap->pixel(2, 1), 0u);
  EXPECT_EQ(bitmap->pixel(1, -1), 0u);
  for (const Pixel p : bitmap->row(0)) EXPECT_EQ(p, 0u);
}

TEST(BitmapTest, MakePrivateCopiesOnlyWhenShared) {
  // 20 x 40 holds one whole 16-pixel cell across and two down, and reaches row 32, where colours
  // are sampled; the pixel set there gives sampled_colours()[0] a value worth comparing.
  std::shared_ptr<Bitmap> mine = Bitmap::create(20, 40, true);
  mine->set_pixel(0, 32, 0x80112233);
  mine->analyze(kAnalyzeAlpha | kAnalyzeTileClasses | kAnalyzeSampledColours);
  const Bitmap* original = mine.get();
  EXPECT_EQ(&make_private(mine), original);  // alone: written in place

  // A second owner is what forces the copy; the cache must keep both the original object and its
  // pixels.
  const std::shared_ptr<Bitmap> cache = mine;
  Bitmap& copy = make_private(mine);
  EXPECT_NE(&copy, original);
  EXPECT_EQ(cache.get(), original);
  copy.set_pixel(0, 0, 0xffffffff);
  EXPECT_EQ(cache->pixel(0, 0), 0u);
  // The copy keeps everything the analysis found.
  EXPECT_EQ(copy.alpha_class(), cache->alpha_class());
  EXPECT_EQ(copy.tiles_across(), 1);
  EXPECT_EQ(copy.tiles_down(), 2);
  EXPECT_EQ(copy.sampled_colours(), cache->sampled_colours());
  EXPECT_EQ(copy.sampled_colours()[0], 0x80112233u);
  EXPECT_EQ(copy.transparent(), cache->transparent());

  // A null pointer is accepted and yields an empty bitmap.
  std::shared_ptr<Bitmap> none;
  EXPECT_TRUE(make_private(none).empty());
}

}  // namespace
}  // namespace corvalen::gfx
