/*
 * Checks bitmap blits in two ways: against a slow reference that decides each pixel separately,
 * and against small pictures with known results. The randomised test runs the real blit and the
 * reference on identical copies of a destination and requires equal pixels. The remaining tests
 * pin down single rules: overlap within one bitmap, the choice between copying and composing,
 * clipping, the opacity split, extreme coordinates and wrapping. Several results depend on a
 * source's transparency flag or alpha class as well as on its pixels, so it matters whether a
 * source was analysed before it is drawn.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/random_bitmaps.hpp"

namespace corvalen::gfx {
namespace {

using test::random_bitmap;
using test::SourceKind;

// The blit as its rules read, one pixel at a time: every source pixel of
// the rectangle that lands inside both bitmaps, through the path the mode,
// the opacity and the source's flags select.
void reference_blit(Bitmap& destination, std::int64_t x, std::int64_t y, const Bitmap& source, PixelRect rect,
                    Opacity opacity, BlitMode mode) {
  // These two conditions stop every mode, Copy included. That differs from a single invisible row
  // in an otherwise visible blit, which Copy still writes.
  if (source.alpha_class() == AlphaClass::Transparent || opacity.invisible()) return;
  const bool full = opacity.full();
  // Whole copying ignores the pixels' alpha. Normal gets it from either the opaque flag or the
  // Opaque class, Copy gets it from full opacity alone, and Blend never does.
  const bool whole = full && ((mode == BlitMode::Normal &&
                               (!source.transparent() || source.alpha_class() == AlphaClass::Opaque)) ||
                              mode == BlitMode::Copy);
  // With only alpha 0 and 255 in the source, keeping or replacing the pixel equals composing it:
  // Normal and Blend keep the destination at 0 and take the source at 255.
  const bool alpha_test = full && (mode == BlitMode::Normal || mode == BlitMode::Blend) &&
                          source.alpha_class() == AlphaClass::TwoLevel;
  // The counters are 64-bit, so adding them to 32-bit positions cannot overflow. A zero or
  // negative width or height runs no iterations and draws nothing.
  for (std::int64_t j = 0; j < rect.height; ++j) {
    for (std::int64_t i = 0; i < rect.width; ++i) {
      const std::int64_t sx = rect.x + i;
      const std::int64_t sy = rect.y + j;
      const std::int64_t dx = x + i;
      const std::int64_t dy = y + j;
      if (sx < 0 || sy < 0 || sx >= source.width() || sy >= source.height()) continue;
      if (dx < 0 || dy < 0 || dx >= destination.width() || dy >= destination.height()) continue;
      const Pixel s = source.pixel(sx, sy);
      const Pixel d = destination.pixel(dx, dy);
      if (whole) {
        destination.set_pixel(dx, dy, s);
      } else if (alpha_test) {
        if (alpha(s) != 0) destination.set_pixel(dx, dy, s);
      } else {
        // The row is counted from the top of the unclipped rectangle, so clipping rows away above
        // does not move the opacity split.
        const std::int32_t row_opacity = opacity.for_row(j);
        // Copy goes on at zero opacity because it replaces the pixel: the source colour is written
        // with alpha 0. The other modes leave the destination as it was.
        if (row_opacity <= 0 && mode != BlitMode::Copy) continue;
        destination.set_pixel(dx, dy, compose(mode, s, effective_alpha(s, row_opacity), d));
      }
    }
  }
}

Opacity random_opacity(std::mt19937& random, std::int32_t rows) {
  // The range runs past both ends, so opacities below 0 and above 255 are exercised too.
  std::uniform_int_distribution<std::int32_t> level(-20, 280);
  // The height may be negative, and a distribution needs its lower bound not to exceed its upper
  // one. A height of -10 gives splits from -3 to 3; the margin of 3 also puts splits outside the
  // rectangle.
  std::uniform_int_distribution<std::int32_t> split(-3, std::max(rows, 0) + 3);
  switch (random() % 4) {
    case 0: return kFullOpacity;
    case 1: return {level(random), 0, 0};
    case 2: return {255, level(random), split(random)};
    default: return {level(random), level(random), split(random)};
  }
}

TEST(BlitTest, FastPathsDrawWhatPerPixelCompositionDraws) {
  // The fixed seed repeats the same sequence of cases on each run, so a reported kind and round
  // can be reproduced. Adding or removing a draw changes all the cases after it.
  std::mt19937 random(20240611);
  for (const SourceKind kind : test::kSourceKinds) {
    for (int round = 0; round < 400; ++round) {
      const auto sw = 1 + random() % 24;
      const auto sh = 1 + random() % 24;
      const auto source = random_bitmap(kind, sw, sh, random);
      // Every other destination opaque, as a map frame is.
      const auto fast = random_bitmap(round % 2 == 0 ? SourceKind::Unanalysed : SourceKind::OpaqueWithLowAlpha, 20,
                                      16, random);
      // Opaque destinations matter because opaque rows have a separate branch-free composing form.
      // Random alpha would almost never produce a whole opaque row.
      if (round % 2 != 0) {
        for (Pixel& p : fast->pixels()) p = with_alpha(p, 255);
      }
      // The copy is taken after the alpha is forced and before anything is drawn, so both blits
      // start from the same pixels.
      const auto slow = std::make_shared<Bitmap>(*fast);
      std::uniform_int_distribution<std::int32_t> offset(-10, 30);
      // Offsets from -10 to 30 against a 20 x 16 destination and sources of at most 24 x 24 give
      // rectangles that are partly or wholly outside, empty, or negative in size.
      const PixelRect rect{offset(random), offset(random), offset(random), offset(random)};
      const std::int32_t x = offset(random);
      const std::int32_t y = offset(random);
      const Opacity opacity = random_opacity(random, rect.height);
      // Mostly the modes with fast paths, sometimes any other.
      const auto mode = static_cast<BlitMode>(random() % 4 == 0 ? random() % kBlitModeCount : random() % 3);
      fast->blit(x, y, *source, rect, opacity, mode);
      reference_blit(*slow, x, y, *source, rect, opacity, mode);
      ASSERT_TRUE(std::ranges::equal(fast->pixels(), slow->pixels()))
          << "kind " << static_cast<int>(kind) << " round " << round << " mode " << static_cast<int>(mode) << " rect "
          << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height << " at " << x << "," << y
          << " opacity " << opacity.top << "/" << opacity.bottom << "/" << opacity.split;
    }
  }
}

TEST(BlitTest, ABitmapBlittedOntoItselfCopiesOverlappingRowsWhole) {
  // Row copies of tile width and of other widths, moved by less than their
  // length in either direction.
  for (const std::int32_t width : {16, 13}) {
    // With shift 4, columns 10 to 25 go to 14 to 29, so a plain left-to-right copy would overwrite
    // column 14 before reading it. With shift -5 a right-to-left copy would fail in the same way.
    for (const std::int32_t shift : {-5, 4}) {
      auto bitmap = Bitmap::create(40, 2, false);
      for (std::uint32_t x = 0; x < 40; ++x) bitmap->set_pixel(x, 0, 0xff000000u | x);
      // The expected values come from this snapshot, because the blit overwrites part of its own
      // source. Each column holds a different value, so a misplaced pixel shows.
      const auto before = std::make_shared<Bitmap>(*bitmap);
      bitmap->blit(10 + shift, 0, *bitmap, {10, 0, width, 1}, kFullOpacity, BlitMode::Copy);
      for (std::int32_t i = 0; i < width; ++i) {
        ASSERT_EQ(bitmap->pixel(10 + shift + i, 0), before->pixel(10 + i, 0)) << width << " " << shift << " " << i;
      }
    }
  }
}

// One column of four pixels: the rows hold alpha 255, 128, 0 and 255.
std::shared_ptr<Bitmap> column_with_alpha(bool transparent) {
  auto bitmap = Bitmap::create(1, 4, transparent);
  // The pixels are written without a later analysis, so the flag passed to create is what a blit
  // goes by, even where it disagrees with these alphas.
  const Pixel pixels[] = {rgba(255, 0, 0, 255), rgba(255, 0, 0, 128), rgba(255, 0, 0, 0), rgba(0, 255, 0, 255)};
  std::ranges::copy(pixels, bitmap->pixels().begin());
  return bitmap;
}

TEST(BlitTest, NormalCopiesAnOpaqueSourceWholeAndBlendComposesIt) {
  const auto source = column_with_alpha(false);  // still flagged opaque
  const auto normal = Bitmap::create_filled(1, 4, rgba(0, 0, 255, 255));
  normal->blit(0, 0, *source, {0, 0, 1, 4}, kFullOpacity, BlitMode::Normal);
  // The source's alphas 128 and 0 arrive in the destination unchanged, which shows that nothing
  // was composed.
  EXPECT_TRUE(std::ranges::equal(normal->pixels(), source->pixels()));

  const auto blend = Bitmap::create_filled(1, 4, rgba(0, 0, 255, 255));
  blend->blit(0, 0, *source, {0, 0, 1, 4}, kFullOpacity, BlitMode::Blend);
  EXPECT_EQ(blend->pixel(0, 0), rgba(255, 0, 0, 255));
  // At alpha 128 over opaque blue the weights are 128 and 127, which sum to 255: red becomes 128
  // and blue 127.
  EXPECT_EQ(blend->pixel(0, 1), rgba(128, 0, 127, 255));
  EXPECT_EQ(blend->pixel(0, 2), rgba(0, 0, 255, 255));
}

TEST(BlitTest, TwoLevelSourceReplacesWholePixelsAndLeavesTheRest) {
  auto source = Bitmap::create(2, 1, true);
  source->set_pixel(0, 0, rgba(1, 2, 3, 0));
  source->set_pixel(1, 0, rgba(4, 5, 6, 255));
  // The class comes from this analysis, so it has to follow the pixel writes. The assertion below
  // makes sure the two-level path is the one being tested.
  source->analyze(kAnalyzeAlpha);
  ASSERT_EQ(source->alpha_class(), AlphaClass::TwoLevel);
  const auto destination = Bitmap::create_filled(2, 1, rgba(9, 9, 9, 100));
  destination->blit(0, 0, *source, {0, 0, 2, 1}, kFullOpacity, BlitMode::Normal);
  EXPECT_EQ(destination->pixel(0, 0), rgba(9, 9, 9, 100));
  EXPECT_EQ(destination->pixel(1, 0), rgba(4, 5, 6, 255));
}

// A 4 x 16 source whose row r holds the colour r + 1, opaque.
std::shared_ptr<Bitmap> numbered_rows() {
  auto bitmap = Bitmap::create(4, 16, true);
  for (std::uint32_t y = 0; y < 16; ++y) std::ranges::fill(bitmap->row(y), rgba(y + 1, 0, 0, 255));
  return bitmap;
}

TEST(BlitTest, ClippedSourceRectangleMovesTheDrawingPosition) {
  const auto source = numbered_rows();
  const auto destination = Bitmap::create(16, 16, true);
  // Column 0 of the source lands at 3 + 5 and row 0 at 2 + 4.
  destination->blit(3, 2, *source, {-5, -4, 9, 8}, kFullOpacity, BlitMode::Copy);
  // The visible part is source columns 0 to 3 and rows 0 to 3, landing on columns 8 to 11 and rows
  // 6 to 9. The checks take two opposite corners and a pixel just outside each edge.
  EXPECT_EQ(destination->pixel(7, 6), 0u);
  EXPECT_EQ(destination->pixel(8, 5), 0u);
  EXPECT_EQ(destination->pixel(8, 6), rgba(1, 0, 0, 255));
  EXPECT_EQ(destination->pixel(11, 9), rgba(4, 0, 0, 255));
  EXPECT_EQ(destination->pixel(12, 6), 0u);
  EXPECT_EQ(destination->pixel(8, 10), 0u);
}

TEST(BlitTest, TheSplitCountsRowsOfTheUnclippedRectangle) {
  const auto source = numbered_rows();
  const auto destination = Bitmap::create(4, 16, true);
  // Rows −4..−1 lie above the source: only source rows 0..5 are within the 10 top rows.
  destination->blit(0, 0, *source, {0, -4, 4, 16}, {255, 0, 10}, BlitMode::Normal);
  for (std::uint32_t y = 0; y < 6; ++y) EXPECT_EQ(destination->pixel(0, y + 4), rgba(y + 1, 0, 0, 255)) << y;
  // Had the split been counted from the first visible row, source rows 6 to 9 would also appear
  // here, at rows 10 to 13.
  for (std::uint32_t y = 10; y < 16; ++y) EXPECT_EQ(destination->pixel(0, y), 0u) << y;
}

TEST(BlitTest, InvisibleRowsAreSkippedExceptThatCopyClearsTheirAlpha) {
  const auto source = numbered_rows();
  const auto normal = Bitmap::create_filled(4, 16, rgba(0, 0, 200, 255));
  normal->blit(0, 0, *source, {0, 0, 4, 16}, {255, 0, 8}, BlitMode::Normal);
  const auto copy = Bitmap::create_filled(4, 16, rgba(0, 0, 200, 255));
  copy->blit(0, 0, *source, {0, 0, 4, 16}, {255, 0, 8}, BlitMode::Copy);
  for (std::uint32_t y = 0; y < 8; ++y) {
    EXPECT_EQ(normal->pixel(3, y), rgba(y + 1, 0, 0, 255));
    EXPECT_EQ(copy->pixel(3, y), rgba(y + 1, 0, 0, 255));
  }
  for (std::uint32_t y = 8; y < 16; ++y) {
    EXPECT_EQ(normal->pixel(3, y), rgba(0, 0, 200, 255));
    EXPECT_EQ(copy->pixel(3, y), rgba(y + 1, 0, 0, 0));
  }
}

TEST(BlitTest, TransparentOrEmptySourcesAndInvisibleOpacityDrawNothing) {
  auto clear = Bitmap::create_filled(4, 4, rgba(50, 60, 70, 0));
  clear->analyze(kAnalyzeAlpha);
  // A bitmap without pixels is classed as Transparent once analysed, so it takes the same early
  // way out as a fully clear one.
  auto empty = std::make_shared<Bitmap>();
  empty->analyze(kAnalyzeAlpha);
  EXPECT_EQ(empty->alpha_class(), AlphaClass::Transparent);
  const auto opaque = Bitmap::create_filled(4, 4, rgba(1, 1, 1, 255));
  const auto destination = Bitmap::create_filled(4, 4, rgba(9, 9, 9, 255));
  for (const BlitMode mode : {BlitMode::Normal, BlitMode::Copy, BlitMode::Xor}) {
    destination->blit(0, 0, *clear, {0, 0, 4, 4}, kFullOpacity, mode);
    destination->blit(0, 0, *empty, {0, 0, 4, 4}, kFullOpacity, mode);
    destination->blit(0, 0, *opaque, {0, 0, 4, 4}, {0, 0, 0}, mode);
    // Both levels are at or below zero, so the opacity as a whole is invisible and even Copy
    // leaves the destination alone.
    destination->blit(0, 0, *opaque, {0, 0, 4, 4}, {-3, 0, 2}, mode);
  }
  for (const Pixel p : destination->pixels()) EXPECT_EQ(p, rgba(9, 9, 9, 255));
}

TEST(BlitTest, CoordinatesAtTheLimitsOfI32NeverOverflow) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const auto source = numbered_rows();
  const auto destination = Bitmap::create(8, 8, true);
  const std::int32_t extremes[] = {kMin, kMin + 1, -1, 0, 1, kMax - 1, kMax};
  for (const std::int32_t a : extremes) {
    for (const std::int32_t b : extremes) {
      // No pixel is compared inside these loops. They exercise the clipping arithmetic, where a
      // 32-bit sum such as kMax + kMax would be undefined behaviour.
      destination->blit(a, b, *source, {a, b, kMax, kMax}, {255, 128, kMax}, BlitMode::Normal);
      destination->blit(b, a, *source, {b, a, b, a}, {128, 255, kMin}, BlitMode::Copy);
      destination->blit_wrapping(a, b, *source, {0, 0, kMax, kMax}, true, true, kFullOpacity);
    }
  }
  // A rectangle reaching from far left to past the source draws the whole source.
  const auto whole = Bitmap::create(4, 16, true);
  // Source column 0 lies 100 columns into the rectangle and lands at -100 + 100 = 0.
  whole->blit(-100, 0, *source, {-100, 0, kMax, 16}, kFullOpacity, BlitMode::Copy);
  EXPECT_TRUE(std::ranges::equal(whole->pixels(), source->pixels()));
}

TEST(BlitTest, WrappingRepeatsWhatRunsOverAtTheOppositeEdges) {
  auto source = Bitmap::create_filled(4, 4, rgba(255, 0, 0, 255));
  const auto both = Bitmap::create(8, 8, true);
  both->blit_wrapping(6, 6, *source, {0, 0, 4, 4}, true, true, kFullOpacity);
  // The image covers columns 6, 7, 0, 1 and the same rows.
  for (const std::int32_t x : {6, 7, 0, 1}) {
    for (const std::int32_t y : {6, 7, 0, 1}) EXPECT_EQ(both->pixel(x, y), rgba(255, 0, 0, 255)) << x << "," << y;
  }
  EXPECT_EQ(both->pixel(2, 2), 0u);
  EXPECT_EQ(both->pixel(5, 0), 0u);

  const auto down_only = Bitmap::create(8, 8, true);
  // The first flag wraps across columns and the second down rows. Here rows 8 and 9 reappear at 0
  // and 1, while columns 8 and 9 are cut off.
  down_only->blit_wrapping(6, 6, *source, {0, 0, 4, 4}, false, true, kFullOpacity);
  EXPECT_EQ(down_only->pixel(6, 0), rgba(255, 0, 0, 255));
  EXPECT_EQ(down_only->pixel(0, 0), 0u);
  EXPECT_EQ(down_only->pixel(0, 6), 0u);

  // Nothing runs over: no copies.
  const auto inside = Bitmap::create(8, 8, true);
  // Half opacity would reveal a repeated draw: composing the image a second time over itself would
  // raise the alpha from 128 to 192.
  inside->blit_wrapping(0, 0, *source, {0, 0, 4, 4}, true, true, {128, 128, 0});
  EXPECT_EQ(inside->pixel(3, 3), rgba(255, 0, 0, 128));
  EXPECT_EQ(inside->pixel(4, 4), 0u);
}

}  // namespace
}  // namespace corvalen::gfx
