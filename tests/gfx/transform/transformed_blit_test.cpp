#include "gfx/transform/transformed_blit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "gfx/coded_pattern.hpp"
#include "gfx/random_bitmaps.hpp"

namespace corvalen::gfx {
namespace {

using test::coded_bitmap;
using test::coded_pixel;
using test::coded_x;
using test::coded_y;

constexpr Pixel kRed = 0xff0000ff;

PixelRect whole_of(const Bitmap& bitmap) {
  return {0, 0, static_cast<std::int32_t>(bitmap.width()), static_cast<std::int32_t>(bitmap.height())};
}

// A transparent source holding one pixel of alpha 128, classed `Mixed`.
std::shared_ptr<Bitmap> half_transparent_pixel() {
  auto bitmap = Bitmap::create(1, 1, true);
  bitmap->set_pixel(0, 0, 0x80ffffff);
  bitmap->analyze(kAnalyzeAlpha);
  return bitmap;
}

TEST(TransformedBlitTest, NormalResolvesByOpacityAndSourceClass) {
  const auto opaque = Bitmap::create(2, 2, false);
  const auto analysed_opaque = coded_bitmap(2, 2, true);
  const auto mixed = half_transparent_pixel();
  auto two_level = Bitmap::create(2, 1, true);
  two_level->set_pixel(0, 0, 0xffffffff);
  two_level->analyze(kAnalyzeAlpha);
  ASSERT_EQ(two_level->alpha_class(), AlphaClass::TwoLevel);

  struct Case {
    BlitMode mode;
    Opacity opacity;
    const Bitmap* source;
    BlitMode expected;
  };
  const Case cases[] = {
      {BlitMode::Normal, kFullOpacity, opaque.get(), BlitMode::Copy},
      {BlitMode::Normal, kFullOpacity, analysed_opaque.get(), BlitMode::Copy},
      {BlitMode::Normal, kFullOpacity, mixed.get(), BlitMode::Blend},
      {BlitMode::Normal, kFullOpacity, two_level.get(), BlitMode::Blend},
      {BlitMode::Normal, {254, 254, 0}, opaque.get(), BlitMode::Blend},
      {BlitMode::Normal, {255, 128, 4}, opaque.get(), BlitMode::Blend},
      {BlitMode::Normal, {128, 255, 4}, opaque.get(), BlitMode::Blend},
      // Uniform: only `top` counts.
      {BlitMode::Normal, {255, 0, 0}, opaque.get(), BlitMode::Copy},
      {BlitMode::Normal, {300, 255, 3}, opaque.get(), BlitMode::Copy},
      {BlitMode::Blend, kFullOpacity, opaque.get(), BlitMode::Blend},
      {BlitMode::Copy, {10, 10, 0}, mixed.get(), BlitMode::Copy},
      {BlitMode::Add, kFullOpacity, opaque.get(), BlitMode::Add},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(resolve_transformed_mode(c.mode, c.opacity, *c.source), c.expected)
        << static_cast<int>(c.mode) << " " << c.opacity.top << "/" << c.opacity.bottom << "/" << c.opacity.split;
  }
}

TEST(TransformedBlitTest, NormalCopiesAnOpaqueSourceWholeAndComposesOthers) {
  // An opaque-created source still holding alpha 128 is copied, alpha and all.
  auto opaque = Bitmap::create(1, 1, false);
  opaque->set_pixel(0, 0, 0x80ffffff);
  const auto mixed = half_transparent_pixel();
  for (const Bitmap* source : {opaque.get(), mixed.get()}) {
    auto flipped = Bitmap::create_filled(1, 1, kRed);
    auto tiled = Bitmap::create_filled(1, 1, kRed);
    auto scaled = Bitmap::create_filled(1, 1, kRed);
    auto rotated = Bitmap::create_filled(1, 1, kRed);
    blit_flipped(*flipped, 0, 0, *source, {0, 0, 1, 1}, true, false, kFullOpacity, BlitMode::Normal);
    blit_tiled(*tiled, 0, 0, {0, 0, 1, 1}, *source, {0, 0, 1, 1}, kFullOpacity, BlitMode::Normal);
    blit_scaled(*scaled, {0, 0, 1, 1}, *source, {0, 0, 1, 1}, kFullOpacity, BlitMode::Normal);
    blit_rotated(*rotated, 0, 0, 0, 0, *source, 0.0, 1, 1, {0, 0, 1, 1}, kFullOpacity, BlitMode::Normal);
    const Pixel composed = compose(BlitMode::Blend, 0x80ffffff, 128, kRed);
    const Pixel expected = source == opaque.get() ? 0x80ffffff : composed;
    EXPECT_EQ(flipped->pixel(0, 0), expected);
    EXPECT_EQ(tiled->pixel(0, 0), expected);
    EXPECT_EQ(scaled->pixel(0, 0), expected);
    // The rotation always composes.
    EXPECT_EQ(rotated->pixel(0, 0), composed);
  }
}

TEST(TransformedBlitTest, FlippedWithoutFlagsIsThePlainBlit) {
  // The plain blit copies an opaque-created source row by row, so its
  // alpha-0 pixel replaces the destination; a composition would keep it.
  auto source = coded_bitmap(3, 2);
  source->set_pixel(1, 0, 0x00000000);
  auto flipped = Bitmap::create_filled(4, 4, kRed);
  auto plain = Bitmap::create_filled(4, 4, kRed);
  blit_flipped(*flipped, 1, 1, *source, {0, 0, 3, 2}, false, false, kFullOpacity, BlitMode::Normal);
  plain->blit(1, 1, *source, {0, 0, 3, 2}, kFullOpacity, BlitMode::Normal);
  EXPECT_EQ(flipped->pixel(2, 1), 0x00000000u);
  EXPECT_TRUE(std::ranges::equal(flipped->pixels(), plain->pixels()));
}

TEST(TransformedBlitTest, FlippedMirrorsAndSplitsByPlacedRows) {
  const auto source = coded_bitmap(3, 8);
  auto destination = Bitmap::create(3, 8, true);
  blit_flipped(*destination, 0, 0, *source, {0, 0, 3, 8}, false, true, {255, 128, 4}, BlitMode::Normal);
  for (std::uint32_t i = 0; i < 8; ++i) {
    const Pixel p = destination->pixel(1, i);
    EXPECT_EQ(coded_y(p), 7 - i);
    EXPECT_EQ(alpha(p), i < 4 ? 255u : 128u) << "row " << i;
  }

  // A horizontal flip partly outside both bitmaps: destination x = x + j
  // takes source column rect.x + width - 1 - j; column -1 draws nothing.
  auto row = Bitmap::create(3, 1, true);
  blit_flipped(*row, -1, 0, *source, {-1, 0, 4, 1}, true, false, kFullOpacity, BlitMode::Normal);
  EXPECT_EQ(row->pixel(0, 0), coded_pixel(1, 0));
  EXPECT_EQ(row->pixel(1, 0), coded_pixel(0, 0));
  EXPECT_EQ(row->pixel(2, 0), 0x00000000u);
}

TEST(TransformedBlitTest, TiledAnchorsThePatternAtTheRectangleMovedByTheOffset) {
  const auto opaque = coded_bitmap(16, 16);
  const auto analysed = coded_bitmap(16, 16, true);
  auto mixed = coded_bitmap(16, 16, true);
  mixed->set_pixel(15, 15, 0x80000000);
  mixed->analyze(kAnalyzeAlpha);
  // Whole runs in `Copy` for the opaque sources, pixel by pixel otherwise.
  for (const Bitmap* source : {opaque.get(), analysed.get(), mixed.get()}) {
    auto destination = Bitmap::create(48, 8, true);
    blit_tiled(*destination, 8, 0, {0, 0, 16, 16}, *source, {8, 0, 32, 8}, kFullOpacity, BlitMode::Normal);
    for (std::uint32_t x = 8; x < 40; ++x) EXPECT_EQ(destination->pixel(x, 3), coded_pixel(x % 16, 3)) << x;
    EXPECT_EQ(destination->pixel(7, 0), 0x00000000u);
    EXPECT_EQ(destination->pixel(40, 0), 0x00000000u);
  }

  // A negative offset wraps; the destination rectangle's clipped part
  // keeps the anchor of the unclipped one.
  auto wrapped = Bitmap::create(8, 4, true);
  blit_tiled(*wrapped, -1, -1, {0, 0, 16, 16}, *opaque, {-2, 0, 10, 4}, kFullOpacity, BlitMode::Normal);
  EXPECT_EQ(wrapped->pixel(0, 0), coded_pixel(1, 15));
  EXPECT_EQ(wrapped->pixel(7, 1), coded_pixel(8, 0));

  // The source rectangle is clipped first: (-4, 0, 8, 2) is the 4 x 2
  // pattern at the source's corner.
  auto clipped = Bitmap::create(8, 2, true);
  blit_tiled(*clipped, 0, 0, {-4, 0, 8, 2}, *opaque, {0, 0, 8, 2}, kFullOpacity, BlitMode::Copy);
  EXPECT_EQ(clipped->pixel(5, 1), coded_pixel(1, 1));
}

TEST(TransformedBlitTest, TiledSplitsByPatternRowAndCopyWritesInvisibleRows) {
  const auto source = coded_bitmap(2, 4);
  const Opacity upper_only{255, 0, 2};
  auto copied = Bitmap::create_filled(2, 8, kRed);
  auto blended = Bitmap::create_filled(2, 8, kRed);
  blit_tiled(*copied, 0, 1, {0, 0, 2, 4}, *source, {0, 0, 2, 8}, upper_only, BlitMode::Copy);
  blit_tiled(*blended, 0, 1, {0, 0, 2, 4}, *source, {0, 0, 2, 8}, upper_only, BlitMode::Normal);
  for (std::uint32_t y = 0; y < 8; ++y) {
    const std::uint32_t pattern_row = (y + 1) % 4;
    const Pixel from = coded_pixel(1, pattern_row);
    EXPECT_EQ(copied->pixel(1, y), pattern_row < 2 ? from : with_alpha(from, 0)) << y;
    EXPECT_EQ(blended->pixel(1, y), pattern_row < 2 ? from : kRed) << y;
  }
}

// Runs of the pattern composed a row at a time draw what composing each
// pixel draws: every mode, sources of every class, opaque destinations
// (as a map frame is) and destinations of any alpha, at any opacity.
TEST(TransformedBlitTest, TiledComposesEachPixelAsThePerPixelRule) {
  std::mt19937 random(20261216);
  for (int round = 0; round < 300; ++round) {
    const auto kind = test::kSourceKinds[round % std::size(test::kSourceKinds)];
    const auto source = test::random_bitmap(kind, 1 + random() % 9, 1 + random() % 9, random);
    auto tiled = test::random_bitmap(test::SourceKind::Unanalysed, 23, 5, random);
    if (round % 2 == 0) {
      for (Pixel& p : tiled->pixels()) p = with_alpha(p, 255);
    }
    const Bitmap before = *tiled;
    const auto mode = static_cast<BlitMode>(random() % kBlitModeCount);
    const auto level = static_cast<std::int32_t>(random() % 300) - 20;
    const Opacity opacity{level, level, 0};
    const std::int32_t px = static_cast<std::int32_t>(random() % 40) - 20;
    const std::int32_t py = static_cast<std::int32_t>(random() % 40) - 20;
    blit_tiled(*tiled, px, py, whole_of(*source), *source, whole_of(before), opacity, mode);
    const BlitMode resolved = resolve_transformed_mode(mode, opacity, *source);
    const auto w = static_cast<std::int32_t>(source->width());
    const auto h = static_cast<std::int32_t>(source->height());
    for (std::int32_t y = 0; y < 5; ++y) {
      for (std::int32_t x = 0; x < 23; ++x) {
        const Pixel s = source->pixel(((x + px) % w + w) % w, ((y + py) % h + h) % h);
        Pixel expected = before.pixel(x, y);
        if (level > 0 || resolved == BlitMode::Copy) {
          expected = compose(resolved, s, effective_alpha(s, level), expected);
        }
        if (opacity.invisible()) expected = before.pixel(x, y);
        ASSERT_EQ(tiled->pixel(x, y), expected) << "round " << round << " at " << x << "," << y;
      }
    }
  }
}

TEST(TransformedBlitTest, ScaledSamplesTheSourcePixelUnderEachCentre) {
  const auto source = coded_bitmap(2, 2);
  auto doubled = Bitmap::create(4, 4, true);
  blit_scaled(*doubled, {0, 0, 4, 4}, *source, {0, 0, 2, 2}, kFullOpacity, BlitMode::Normal);
  for (std::uint32_t y = 0; y < 4; ++y) {
    for (std::uint32_t x = 0; x < 4; ++x) EXPECT_EQ(doubled->pixel(x, y), coded_pixel(x / 2, y / 2));
  }
  auto three = Bitmap::create(3, 3, true);
  blit_scaled(*three, {0, 0, 3, 3}, *source, {0, 0, 2, 2}, kFullOpacity, BlitMode::Normal);
  EXPECT_EQ(coded_x(three->pixel(0, 0)), 0u);
  EXPECT_EQ(coded_x(three->pixel(1, 0)), 1u);
  EXPECT_EQ(coded_x(three->pixel(2, 0)), 1u);

  // The split counts source rows; the destination rectangle is clipped
  // without moving the sampling, and the source rectangle is not clipped.
  auto split = Bitmap::create(4, 4, true);
  blit_scaled(*split, {-1, 0, 4, 4}, *source, {-1, 0, 2, 2}, {255, 0, 1}, BlitMode::Normal);
  EXPECT_EQ(split->pixel(0, 0), 0x00000000u);  // source column -1
  EXPECT_EQ(split->pixel(1, 1), coded_pixel(0, 0));
  EXPECT_EQ(split->pixel(1, 2), 0x00000000u);  // source row 1 at opacity 0
}

// Rows gathered and composed at once draw what sampling and composing each
// pixel draws: every mode, sources of every class, destination rectangles
// clipped and source rectangles reaching past the source, a split opacity,
// and a bitmap scaled onto itself in pixel order.
TEST(TransformedBlitTest, ScaledComposesEachPixelAsThePerPixelRule) {
  std::mt19937 random(20261217);
  const auto offset = [&](std::int32_t spread) {
    return static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(2 * spread + 1)) - spread;
  };
  for (int round = 0; round < 300; ++round) {
    const auto kind = test::kSourceKinds[round % std::size(test::kSourceKinds)];
    auto scaled = test::random_bitmap(test::SourceKind::Unanalysed, 23, 17, random);
    if (round % 2 == 0) {
      for (Pixel& p : scaled->pixels()) p = with_alpha(p, 255);
    }
    const bool onto_itself = round % 10 == 0;
    const auto source = onto_itself ? scaled : test::random_bitmap(kind, 1 + random() % 9, 1 + random() % 9, random);
    const Bitmap before = *scaled;
    const auto sw = static_cast<std::int32_t>(source->width());
    const auto sh = static_cast<std::int32_t>(source->height());
    const PixelRect from{offset(2), offset(2), sw + offset(2) + 3, sh + offset(2) + 3};
    const PixelRect to{offset(6), offset(6), 1 + static_cast<std::int32_t>(random() % 30),
                       1 + static_cast<std::int32_t>(random() % 24)};
    const auto mode = static_cast<BlitMode>(random() % kBlitModeCount);
    const Opacity opacity{static_cast<std::int32_t>(random() % 300) - 20, static_cast<std::int32_t>(random() % 256),
                          static_cast<std::int32_t>(random() % 4)};
    const BlitMode resolved = resolve_transformed_mode(mode, opacity, *source);
    blit_scaled(*scaled, to, *source, from, opacity, mode);

    Bitmap expected = before;
    const auto sample = [](std::int32_t offset, std::int32_t from_size, std::int32_t to_size) {
      return static_cast<std::int32_t>(std::floor((offset + 0.5) * (static_cast<double>(from_size) / to_size)));
    };
    for (std::int32_t y = std::max(to.y, 0); y < std::min(to.y + to.height, 17); ++y) {
      const std::int32_t row = sample(y - to.y, from.height, to.height);
      const std::int32_t level = opacity.for_row(row);
      const std::int32_t sy = from.y + row;
      if (sy < 0 || sy >= sh || (level <= 0 && resolved != BlitMode::Copy)) continue;
      for (std::int32_t x = std::max(to.x, 0); x < std::min(to.x + to.width, 23); ++x) {
        const std::int32_t sx = from.x + sample(x - to.x, from.width, to.width);
        if (sx < 0 || sx >= sw) continue;
        const Pixel s = (onto_itself ? expected : *source).pixel(sx, sy);
        expected.set_pixel(x, y, compose(resolved, s, effective_alpha(s, level), expected.pixel(x, y)));
      }
    }
    if (opacity.invisible()) expected = before;
    for (std::int32_t y = 0; y < 17; ++y)
      for (std::int32_t x = 0; x < 23; ++x)
        ASSERT_EQ(scaled->pixel(x, y), expected.pixel(x, y)) << "round " << round << " at " << x << "," << y;
  }
  // Moved along its own row, a bitmap reads the pixels it has just written.
  auto row = coded_bitmap(8, 1);
  blit_scaled(*row, {1, 0, 7, 1}, *row, {0, 0, 7, 1}, kFullOpacity, BlitMode::Copy);
  for (std::uint32_t x = 0; x < 8; ++x) EXPECT_EQ(row->pixel(x, 0), coded_pixel(0, 0)) << x;
}

TEST(TransformedBlitTest, WavedShiftsRowsBySineFromTheFirstDrawnRow) {
  const auto column = coded_bitmap(1, 16);
  auto destination = Bitmap::create(20, 16, true);
  blit_waved(*destination, 10, 0, *column, {0, 0, 1, 16}, 2, 1, 1, 0, kFullOpacity, BlitMode::Normal);
  for (std::uint32_t j = 0; j < 16; ++j) {
    const auto shift = static_cast<std::int32_t>(4 * std::sin(j * 2 * std::numbers::pi / 32));
    EXPECT_EQ(destination->pixel(10 + shift, j), coded_pixel(0, j)) << j;
  }
  EXPECT_EQ(destination->pixel(14, 8), coded_pixel(0, 8));

  // Starting above the top: the first drawn row (source row 3) is unshifted.
  auto above = Bitmap::create(20, 16, true);
  blit_waved(*above, 10, -3, *column, {0, 0, 1, 16}, 2, 1, 1, 0, kFullOpacity, BlitMode::Normal);
  EXPECT_EQ(above->pixel(10, 0), coded_pixel(0, 3));

  // The split counts source rows: zoomed twice, source row 1 covers rows
  // 2 and 3, skipped at opacity 0 but written with alpha 0 in `Copy`.
  for (const BlitMode mode : {BlitMode::Normal, BlitMode::Copy}) {
    auto split = Bitmap::create_filled(2, 4, kRed);
    blit_waved(*split, 0, 0, *column, {0, 0, 1, 2}, 1, 1, 2, 0, {255, 0, 1}, mode);
    EXPECT_EQ(split->pixel(0, 1), coded_pixel(0, 0));
    EXPECT_EQ(split->pixel(0, 2), mode == BlitMode::Copy ? with_alpha(coded_pixel(0, 1), 0) : kRed);
  }

  // Zoomed: 2 x 2 blocks, the source sampled under each centre.
  const auto square = coded_bitmap(2, 2);
  auto zoomed = Bitmap::create(5, 5, true);
  blit_waved(*zoomed, 0, 0, *square, {0, 0, 2, 2}, 1, 2.5, 2, std::numbers::pi, kFullOpacity, BlitMode::Normal);
  // Row 0: truncate(1 · 2 · 2.5 · sin(π)) = 0; row 3 is shifted by
  // truncate(5 · sin(3 · 2π / 64 + π)) = -1. The picture is 5 x 4.
  EXPECT_EQ(zoomed->pixel(0, 0), coded_pixel(0, 0));
  EXPECT_EQ(zoomed->pixel(4, 0), coded_pixel(1, 0));
  EXPECT_EQ(zoomed->pixel(3, 3), coded_pixel(1, 1));
  EXPECT_EQ(zoomed->pixel(4, 3), 0x00000000u);
  EXPECT_EQ(zoomed->pixel(0, 4), 0x00000000u);
}

TEST(TransformedBlitTest, RotatedCoversTheTurnedBoxAndSkipsInvisibleRowsInEveryMode) {
  const auto source = coded_bitmap(10, 2);
  auto destination = Bitmap::create(40, 40, true);
  blit_rotated(*destination, 20, 20, 0, 0, *source, std::numbers::pi / 2, 1, 1, {0, 0, 10, 2}, kFullOpacity,
               BlitMode::Normal);
  for (std::uint32_t y = 0; y < 40; ++y) {
    for (std::uint32_t x = 0; x < 40; ++x) {
      const bool inside = x >= 18 && x <= 19 && y >= 20 && y <= 29;
      EXPECT_EQ(alpha(destination->pixel(x, y)) != 0, inside) << x << "," << y;
    }
  }
  // Clockwise: source row 0 ends up on the right, column u at y = 20 + u.
  EXPECT_EQ(destination->pixel(19, 23), coded_pixel(3, 0));
  EXPECT_EQ(destination->pixel(18, 23), coded_pixel(3, 1));

  // Source row 1 at opacity 0 is skipped even in `Copy`.
  auto copied = Bitmap::create_filled(40, 40, kRed);
  blit_rotated(*copied, 20, 20, 0, 0, *source, std::numbers::pi / 2, 1, 1, {0, 0, 10, 2}, {255, 0, 1},
               BlitMode::Copy);
  EXPECT_EQ(copied->pixel(19, 23), coded_pixel(3, 0));
  EXPECT_EQ(copied->pixel(18, 23), kRed);

  // About an origin, zoomed: the origin lands on (x, y).
  auto zoomed = Bitmap::create(40, 40, true);
  blit_rotated(*zoomed, 20, 20, 5, 1, *source, std::numbers::pi, 2, 2, {0, 0, 10, 2}, kFullOpacity,
               BlitMode::Normal);
  EXPECT_EQ(zoomed->pixel(19, 19), coded_pixel(5, 1));
  EXPECT_EQ(zoomed->pixel(20, 20), coded_pixel(4, 0));
}

// Two destinations drawn the same way must agree.
void expect_same(const Bitmap& a, const Bitmap& b) { EXPECT_TRUE(std::ranges::equal(a.pixels(), b.pixels())); }

TEST(TransformedBlitTest, DrawTransformedPicksTheCheapestBlit) {
  auto source = coded_bitmap(5, 4);
  // Kept by the plain blit's row copy only.
  source->set_pixel(0, 0, 0x00000000);
  const PixelRect rect{0, 0, 5, 4};
  const auto fresh = [] { return Bitmap::create_filled(30, 30, kRed); };

  auto drawn = fresh(), expected = fresh();
  draw_transformed(*drawn, 10, 10, 2, 1, *source, 1, 1, 0, 0.5, rect, kFullOpacity, 0, BlitMode::Normal);
  expected->blit(8, 9, *source, rect, kFullOpacity, BlitMode::Normal);
  EXPECT_EQ(drawn->pixel(8, 9), 0x00000000u);
  expect_same(*drawn, *expected);

  drawn = fresh(), expected = fresh();
  draw_transformed(*drawn, 10, 10, 3, 1, *source, 0.5, 1, 0, 0, rect, kFullOpacity, 0, BlitMode::Normal);
  blit_scaled(*expected, {9, 9, 2, 4}, *source, rect, kFullOpacity, BlitMode::Normal);
  expect_same(*drawn, *expected);
  EXPECT_NE(drawn->pixel(10, 9), kRed);
  EXPECT_EQ(drawn->pixel(11, 9), kRed);

  // A wave wins over a rotation; its position uses truncated products.
  drawn = fresh(), expected = fresh();
  draw_transformed(*drawn, 10, 10, 3, 3, *source, 1.5, 1.5, 1.0, 0.25, rect, kFullOpacity, 2, BlitMode::Normal);
  blit_waved(*expected, 6, 6, *source, rect, 2, 1.5, 1.5, 0.25, kFullOpacity, BlitMode::Normal);
  expect_same(*drawn, *expected);

  for (const double zoom_x : {1.0, 2.0}) {
    drawn = fresh(), expected = fresh();
    draw_transformed(*drawn, 10, 10, 3, 3, *source, zoom_x, 1, 0.5, 0, rect, kFullOpacity, 0, BlitMode::Add);
    blit_rotated(*expected, 10, 10, 3, 3, *source, 0.5, zoom_x, 1, rect, kFullOpacity, BlitMode::Add);
    expect_same(*drawn, *expected);
  }

  // Zoom y alone stretches; a zoom at or below 0 draws nothing.
  drawn = fresh(), expected = fresh();
  draw_transformed(*drawn, 10, 10, 0, 3, *source, 1, 2.5, 0, 0, rect, kFullOpacity, 0, BlitMode::Normal);
  blit_scaled(*expected, {10, 3, 5, 10}, *source, rect, kFullOpacity, BlitMode::Normal);
  expect_same(*drawn, *expected);
  for (const double zoom : {0.0, -1.0}) {
    drawn = fresh();
    draw_transformed(*drawn, 10, 10, 0, 0, *source, zoom, 1, 0, 0, rect, kFullOpacity, 0, BlitMode::Normal);
    draw_transformed(*drawn, 10, 10, 0, 0, *source, 1, zoom, 0, 0, rect, kFullOpacity, 0, BlitMode::Normal);
    expect_same(*drawn, *fresh());
  }
}

TEST(TransformedBlitTest, ExtremeArgumentsDrawOnlyWhatLiesInside) {
  // Runs under the sanitizers: no overflow, no read outside either bitmap.
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const auto source = coded_bitmap(4, 4);
  auto destination = Bitmap::create(8, 8, true);
  const PixelRect huge{kMin, kMin, kMax, kMax};
  const PixelRect whole{0, 0, 4, 4};
  for (const std::int32_t at : {kMin, kMax, -3}) {
    blit_flipped(*destination, at, at, *source, huge, true, true, kFullOpacity, BlitMode::Copy);
    blit_tiled(*destination, at, at, huge, *source, {at, at, kMax, kMax}, kFullOpacity, BlitMode::Copy);
    blit_scaled(*destination, {at, at, kMax, kMax}, *source, huge, kFullOpacity, BlitMode::Normal);
    blit_waved(*destination, at, at, *source, whole, kMax, 1e9, 1e-9, kInf, kFullOpacity, BlitMode::Normal);
    blit_rotated(*destination, at, at, kMax, kMin, *source, 1, 1e300, 1e-300, huge, kFullOpacity, BlitMode::Normal);
    for (const double bad : {kNan, kInf, -kInf}) {
      blit_waved(*destination, at, at, *source, whole, 3, bad, 1, bad, kFullOpacity, BlitMode::Normal);
      blit_rotated(*destination, at, at, 0, 0, *source, bad, 1, bad, whole, kFullOpacity, BlitMode::Normal);
      draw_transformed(*destination, at, at, kMax, kMin, *source, bad, bad, bad, bad, whole, kFullOpacity, 0,
                       BlitMode::Normal);
      draw_transformed(*destination, at, at, kMin, kMax, *source, bad, 1, 0, 0, whole, kFullOpacity, kMax,
                       BlitMode::Normal);
    }
  }
  // Mirrored over the whole i32 range, the source's own columns land far
  // to the right: nothing is drawn, and nothing is visited on the way.
  auto flipped = Bitmap::create(8, 8, true);
  blit_flipped(*flipped, 0, 0, *source, {0, 0, kMax, 4}, true, false, kFullOpacity, BlitMode::Copy);
  EXPECT_EQ(flipped->pixel(0, 0), 0x00000000u);
}

}  // namespace
}  // namespace corvalen::gfx
