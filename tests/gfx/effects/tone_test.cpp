/*
 * Checks the colour tone from its lookup tables up to whole areas. A tone is built into one table
 * per channel and a grey factor; a pixel is first moved towards or away from its luminance by the
 * factor, then sent through the tables, and its alpha is kept. Applying a tone without a source
 * changes the bitmap in place, and with a source it draws the toned pixels like a blit. The
 * single-pixel formula is tested first because the area test takes it as its reference.
 */
#include "gfx/effects/tone.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "gfx/coded_pattern.hpp"

namespace corvalen::gfx {
namespace {

TEST(ToneTest, ChannelTablesAtTheEdgesAndOutOfRange) {
  struct Case {
    std::int32_t tint;
    std::uint32_t value;
    std::uint8_t expected;
  };
  // 128 leaves a channel alone, lower tints darken it (64 sends 100 to 50) and higher ones lift it
  // (192 sends 0 to 129). Tints outside 0 to 255 act like the nearer end.
  const Case cases[] = {
      {0, 0, 0},       {0, 255, 0},       {128, 0, 0},     {128, 100, 100}, {128, 255, 255}, {255, 0, 255},
      {255, 100, 255}, {64, 255, 128},    {64, 100, 50},   {192, 0, 129},   {192, 100, 179}, {192, 255, 255},
      {300, 0, 255},   {-5, 200, 0},      {std::numeric_limits<std::int32_t>::min(), 255, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "tint " << c.tint << " value " << c.value);
    // The same tint goes into each channel in turn, with the others left at 128, so one list of
    // cases covers all three tables.
    const ToneTable red = ToneTable::build({c.tint, 128, 128, 128});
    const ToneTable green = ToneTable::build({128, c.tint, 128, 128});
    const ToneTable blue = ToneTable::build({128, 128, c.tint, 128});
    EXPECT_EQ(red.red[c.value], c.expected);
    EXPECT_EQ(green.green[c.value], c.expected);
    EXPECT_EQ(blue.blue[c.value], c.expected);
    EXPECT_EQ(red.green[c.value], c.value);
    EXPECT_EQ(red.tables_active, c.tint != 128);
    EXPECT_FALSE(red.gray_active);
  }
}

TEST(ToneTest, GrayFactorIsUnclampedAndSaturates) {
  struct Case {
    std::int32_t gray;
    std::int32_t factor;
  };
  // 1024 stands for an unchanged saturation. Up to 128 the factor is gray times 8, so -10 gives
  // -80; above it each step adds 16, so 255 gives 1024 + 127 * 16 = 3056. The extremes stop at the
  // ends of the 32-bit range instead of wrapping.
  const Case cases[] = {{0, 0},         {64, 512},     {128, 1024},
                        {255, 3056},    {300, 3776},   {-10, -80},
                        {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()},
                        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()}};
  for (const Case& c : cases) {
    const ToneTable table = ToneTable::build({128, 128, 128, c.gray});
    EXPECT_EQ(table.gray_factor, c.factor) << c.gray;
    EXPECT_EQ(table.gray_active, c.gray != 128);
    EXPECT_FALSE(table.tables_active);
  }
}

TEST(ToneTest, PixelsAreDesaturatedThenTintedAndKeepTheirAlpha) {
  const Pixel orange = rgba(200, 100, 50, 200);
  struct Case {
    Tone tone;
    Pixel expected;
  };
  // The last case tells the order apart. Grey first gives 124 in each channel, then the tables set
  // red to 0 and blue to 255; tables first would end with 87 in all three.
  const Case cases[] = {
      {{0, 128, 128, 128}, rgba(0, 100, 50, 200)},
      {{255, 128, 128, 128}, rgba(255, 100, 50, 200)},
      // L = (19595·200 + 38470·100 + 7471·50) >> 16 = 124.
      {{128, 128, 128, 0}, rgba(124, 124, 124, 200)},
      // Factor 3776: 124 + 76·3776/1024 and so on, clamped.
      {{128, 128, 128, 300}, rgba(255, 35, 0, 200)},
      // Saturation first, then the tables.
      {{0, 128, 255, 0}, rgba(0, 124, 255, 200)},
  };
  for (const Case& c : cases) EXPECT_EQ(ToneTable::build(c.tone).apply(orange), c.expected);
  // Alpha 0 is never changed, whatever the colour.
  EXPECT_EQ(ToneTable::build({0, 0, 0, 0}).apply(0x00123456), 0x00123456u);
  // Extreme factors stay defined (UBSan).
  const auto wild = ToneTable::build({128, 128, 128, std::numeric_limits<std::int32_t>::min()}).apply(orange);
  // A factor this low times a colour difference such as 76 no longer fits 32 bits. What matters
  // here is that the alpha comes through.
  EXPECT_EQ(alpha(wild), 200u);
}

TEST(ToneTest, InPlaceTonesTheSizedRectangleAtThePosition) {
  auto bitmap = Bitmap::create_filled(4, 4, rgba(200, 100, 50, 255));
  bitmap->set_pixel(2, 2, 0x00123456);
  // The rectangle's own position is unused; its size goes to (1, 1).
  apply_tone(*bitmap, 1, 1, nullptr, {100, 100, 2, 5}, {0, 128, 128, 128}, kFullOpacity);
  for (std::uint32_t y = 0; y < 4; ++y) {
    for (std::uint32_t x = 0; x < 4; ++x) {
      // Two columns from x 1 are toned; five rows from y 1 would reach y 5 and are cut at the
      // bottom edge.
      const bool inside = x >= 1 && x <= 2 && y >= 1;
      const Pixel expected = x == 2 && y == 2 ? 0x00123456 : rgba(inside ? 0 : 200, 100, 50, 255);
      EXPECT_EQ(bitmap->pixel(x, y), expected) << x << "," << y;
    }
  }
  // The opacity plays no part in place, except that an invisible one draws
  // nothing; a neutral tone changes nothing.
  auto other = Bitmap::create_filled(2, 2, rgba(200, 100, 50, 255));
  apply_tone(*other, 0, 0, nullptr, {0, 0, 2, 2}, {0, 128, 128, 128}, {0, 0, 0});
  apply_tone(*other, 0, 0, nullptr, {0, 0, 2, 2}, kNeutralTone, kFullOpacity);
  EXPECT_EQ(other->pixel(1, 1), rgba(200, 100, 50, 255));
  // Opacity 1 still tones in full, red going from 200 straight to 0, because nothing is composed
  // in place.
  apply_tone(*other, 0, 0, nullptr, {0, 0, 2, 2}, {0, 128, 128, 128}, {1, 1, 0});
  EXPECT_EQ(other->pixel(1, 1), rgba(0, 100, 50, 255));
}

TEST(ToneTest, AreasTonedInPlaceMatchTheFormulaForEveryColourOfAGrid) {
  // Toning an area in place folds the saturation step into tables; every
  // colour of a 6-bit grid must come out as the per-pixel formula gives.
  constexpr std::uint32_t kSide = 512;  // 64^3 colours
  auto grid = Bitmap::create(kSide, kSide, true);
  const auto level = [](std::uint32_t v) { return (v << 2) | (v >> 4); };
  for (std::uint32_t i = 0; i < kSide * kSide; ++i) {
    // Six bits of the index go to each channel, so the 512 x 512 pixels hold each of the 64^3
    // colours once. Alpha runs from 1 to 255 and is never 0, as such a pixel would be left untoned
    // and test nothing.
    grid->pixels()[i] = rgba(level(i & 63), level((i >> 6) & 63), level(i >> 12), 1 + i % 255);
  }
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // The mix covers grey alone, grey with tables, factors above 1024 and below 0, both extremes,
  // and tables alone.
  for (const Tone tone : {Tone{128, 128, 128, 0}, Tone{128, 128, 128, 77}, Tone{40, 200, 128, 200},
                          Tone{0, 255, 90, 300}, Tone{128, 128, 128, -50}, Tone{300, -3, 128, kMax},
                          Tone{128, 128, 128, kMin}, Tone{90, 100, 110, 128}}) {
    SCOPED_TRACE(::testing::Message() << tone.red << " " << tone.green << " " << tone.blue << " " << tone.gray);
    // Each tone works on its own copy, since the grid must stay as it was to serve as input for
    // the expected values.
    auto toned = std::make_shared<Bitmap>(*grid);
    apply_tone(*toned, 0, 0, nullptr, {0, 0, kSide, kSide}, tone, kFullOpacity);
    const ToneTable table = ToneTable::build(tone);
    for (std::uint32_t i = 0; i < kSide * kSide; ++i) {
      ASSERT_EQ(toned->pixels()[i], table.apply(grid->pixels()[i])) << i;
    }
  }
}

TEST(ToneTest, WithASourceDrawsLikeANormalBlit) {
  // An opaque-created source holding alpha 0: the plain blit copies it.
  auto source = test::coded_bitmap(4, 4);
  source->set_pixel(0, 0, 0x00000000);
  constexpr Pixel kBack = 0xff00ff00;
  auto neutral = Bitmap::create_filled(4, 4, kBack);
  apply_tone(*neutral, 0, 0, source.get(), {0, 0, 4, 4}, kNeutralTone, kFullOpacity);
  // The zero pixel replaces the green: a neutral tone takes the plain blit, which copies this
  // source without looking at alpha.
  EXPECT_EQ(neutral->pixel(0, 0), 0x00000000u);

  // Toned pixels are composed with `Normal`; the split counts from the top
  // of the unclipped rectangle; alpha 0 draws nothing.
  auto toned = Bitmap::create_filled(4, 4, kBack);
  const Tone no_red{0, 128, 128, 128};
  // Rows -2, -1 and 0 are the three above the split, so row 0 is drawn at 255 and row 1 at 128.
  // Counted from the clipped top, row 1 would still be at 255.
  apply_tone(*toned, 0, -2, source.get(), {0, -2, 4, 6}, no_red, {255, 128, 3});
  EXPECT_EQ(toned->pixel(0, 0), kBack);
  // Red is the lowest byte of a pixel, so the mask removes it just as a red tint of 0 does.
  EXPECT_EQ(toned->pixel(1, 0), with_alpha(test::coded_pixel(1, 0) & 0xffffff00, 255));
  const Pixel half = ToneTable::build(no_red).apply(test::coded_pixel(1, 1));
  EXPECT_EQ(toned->pixel(1, 1), compose_over(half, 128, kBack));

  // A source classed `Transparent` draws nothing.
  auto empty = Bitmap::create(2, 2, true);
  empty->analyze(kAnalyzeAlpha);
  auto untouched = Bitmap::create_filled(2, 2, kBack);
  apply_tone(*untouched, 0, 0, empty.get(), {0, 0, 2, 2}, no_red, kFullOpacity);
  EXPECT_EQ(untouched->pixel(0, 0), kBack);
}

}  // namespace
}  // namespace corvalen::gfx
