#include "gfx/bitmap/blend.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace corvalen::gfx {
namespace {

TEST(BlendTest, ScaledProductIsTheNearestIntegerForEveryPair) {
  for (std::uint32_t a = 0; a < 256; ++a) {
    for (std::uint32_t b = 0; b < 256; ++b) {
      // a·b/255 never lies halfway between two integers (255 is odd).
      const auto nearest = static_cast<std::uint32_t>(std::lround(a * b / 255.0));
      ASSERT_EQ(scaled_product(a, b), nearest) << a << " ⊗ " << b;
    }
  }
}

TEST(BlendTest, EffectiveAlphaScalesByTheClampedRowOpacity) {
  EXPECT_EQ(effective_alpha(0x80000000, 255), 0x80u);
  EXPECT_EQ(effective_alpha(0x80000000, 1000), 0x80u);  // above 254: the pixel's own alpha
  EXPECT_EQ(effective_alpha(0xff000000, 254), 254u);
  EXPECT_EQ(effective_alpha(0xff000000, 128), 128u);
  EXPECT_EQ(effective_alpha(0x80000000, 128), 64u);  // 128·128/255 = 64.25
  EXPECT_EQ(effective_alpha(0xff000000, 0), 0u);
  EXPECT_EQ(effective_alpha(0xff000000, -5), 0u);
}

TEST(BlendTest, OverAnOpaquePixelComposesAsTheGeneralFormula) {
  // The general rule: weights a and (255 - a) ⊗ 255, divided by their sum.
  // Every alpha and source value; destination values 0, 5, ..., 255.
  for (std::uint32_t a = 1; a < 255; ++a) {
    const std::uint32_t w = scaled_product(255 - a, 255);
    for (std::uint32_t sc = 0; sc < 256; ++sc) {
      for (std::uint32_t dc = 0; dc < 256; dc += 5) {
        const std::uint32_t expected = std::min((a * sc + w * dc) / (a + w), 255u);
        const Pixel got = compose_over(rgba(sc, 255 - sc, sc / 2, 9), a, rgba(dc, 255 - dc, dc / 2, 255));
        ASSERT_EQ(red(got), expected) << a << " " << sc << " " << dc;
        ASSERT_EQ(green(got), std::min((a * (255 - sc) + w * (255 - dc)) / (a + w), 255u));
        ASSERT_EQ(blue(got), std::min((a * (sc / 2) + w * (dc / 2)) / (a + w), 255u));
        ASSERT_EQ(alpha(got), std::min(a + w, 255u));
      }
    }
  }
}

struct ComposeCase {
  const char* what;
  BlitMode mode;
  Pixel source;
  std::uint32_t a;  // the effective alpha
  Pixel destination;
  Pixel expected;
};

// Expected values are worked out by hand from each mode's formula.
const ComposeCase kComposeCases[] = {
    {"Normal a=0 keeps the destination", BlitMode::Normal, rgba(1, 2, 3, 0), 0, rgba(16, 32, 64, 128),
     rgba(16, 32, 64, 128)},
    {"Normal a=255 takes the source", BlitMode::Normal, rgba(0x33, 0x22, 0x11, 255), 255, rgba(0x66, 0x55, 0x44, 128),
     rgba(0x33, 0x22, 0x11, 255)},
    {"Normal b=0 takes the source at a", BlitMode::Normal, rgba(0x33, 0x22, 0x11, 255), 128, rgba(255, 255, 255, 0),
     rgba(0x33, 0x22, 0x11, 128)},
    // w = 127 ⊗ 255 = 127, t = 255: red 128·255 div 255, blue 127·255 div 255.
    {"Normal half red over opaque blue", BlitMode::Normal, rgba(255, 0, 0, 128), 128, rgba(0, 0, 255, 255),
     rgba(128, 0, 127, 255)},
    // w = 127 ⊗ 128 = 64, t = 192: red 128·200 div 192 = 133, blue 64·100 div 192 = 33.
    {"Normal half over half", BlitMode::Normal, rgba(200, 0, 0, 128), 128, rgba(0, 0, 100, 128),
     rgba(133, 0, 33, 192)},
    {"Blend uses the same formula", BlitMode::Blend, rgba(200, 0, 0, 128), 128, rgba(0, 0, 100, 128),
     rgba(133, 0, 33, 192)},
    {"Copy replaces at a", BlitMode::Copy, rgba(0x33, 0x22, 0x11, 0x80), 0x40, rgba(1, 2, 3, 255),
     rgba(0x33, 0x22, 0x11, 0x40)},
    {"Copy a=0 writes a transparent source colour", BlitMode::Copy, rgba(9, 8, 7, 255), 0, rgba(1, 2, 3, 255),
     rgba(9, 8, 7, 0)},
    {"Xor a=0 keeps the destination", BlitMode::Xor, rgba(1, 2, 3, 0), 0, rgba(4, 5, 6, 200), rgba(4, 5, 6, 200)},
    {"Xor of two opaque pixels is empty (t=0)", BlitMode::Xor, rgba(255, 0, 0, 255), 255, rgba(0, 255, 0, 255), 0},
    {"Xor over transparent takes the source", BlitMode::Xor, rgba(255, 0, 0, 255), 255, rgba(0, 255, 0, 0),
     rgba(255, 0, 0, 255)},
    // ws = wd = 127 ⊗ 128 = 64, t = 128: red (200 + 100)·64 div 128, green 50·64 div 128.
    {"Xor half over half", BlitMode::Xor, rgba(200, 0, 0, 128), 128, rgba(100, 50, 0, 128), rgba(150, 25, 0, 128)},
    {"Add a=0 keeps the destination", BlitMode::Add, rgba(255, 255, 255, 0), 0, rgba(4, 5, 6, 7), rgba(4, 5, 6, 7)},
    {"Add of opaque white gives white", BlitMode::Add, rgba(255, 255, 255, 255), 255, rgba(16, 32, 48, 128),
     rgba(255, 255, 255, 255)},
    // 200 ⊗ 128 = 100, 100 ⊗ 128 = 50; alpha 128 + 100.
    {"Add half", BlitMode::Add, rgba(200, 100, 0, 255), 128, rgba(10, 20, 30, 100), rgba(110, 70, 30, 228)},
    {"Saturate a=0 keeps the destination", BlitMode::Saturate, rgba(1, 2, 3, 0), 0, rgba(4, 5, 6, 7),
     rgba(4, 5, 6, 7)},
    {"Saturate over transparent takes the source", BlitMode::Saturate, rgba(10, 20, 30, 255), 100,
     rgba(255, 255, 255, 0), rgba(10, 20, 30, 100)},
    {"Saturate over opaque changes nothing", BlitMode::Saturate, rgba(10, 20, 30, 255), 200, rgba(40, 50, 60, 255),
     rgba(40, 50, 60, 255)},
    // k = min(155, 200) = 155, t = 255: red 255·155 div 255, green 200·100 div 255 = 78.
    {"Saturate fills the transparency left", BlitMode::Saturate, rgba(255, 0, 0, 255), 200, rgba(0, 200, 0, 100),
     rgba(155, 78, 0, 255)},
    // Separable modes over opaque at a = 255 give the blend value V itself.
    {"Multiply a=0 keeps the destination", BlitMode::Multiply, rgba(0, 0, 0, 0), 0, rgba(4, 5, 6, 7),
     rgba(4, 5, 6, 7)},
    {"Multiply b=0 takes the source", BlitMode::Multiply, rgba(9, 8, 7, 255), 77, rgba(4, 5, 6, 0), rgba(9, 8, 7, 77)},
    // Blue: (128/255)² · 255 + 0.5 = 64.75.
    {"Multiply", BlitMode::Multiply, rgba(255, 0, 128, 255), 255, rgba(128, 200, 128, 255), rgba(128, 0, 64, 255)},
    // V = 0, channels 0 + 200 ⊗ 127 = 100; alpha 128 + 128 ⊗ 127 = 192.
    {"Multiply at half alpha mixes into the destination", BlitMode::Multiply, rgba(0, 0, 0, 255), 128,
     rgba(200, 200, 200, 128), rgba(100, 100, 100, 192)},
    // Cb just below 0.5 multiplies, just above screens: 1 − 2·(127/255) = 1/255.
    {"Overlay around Cb = 0.5", BlitMode::Overlay, rgba(0, 0, 255, 255), 255, rgba(127, 128, 64, 255),
     rgba(0, 1, 128, 255)},
    {"Darken", BlitMode::Darken, rgba(10, 200, 128, 255), 255, rgba(50, 100, 128, 255), rgba(10, 100, 128, 255)},
    {"Lighten", BlitMode::Lighten, rgba(10, 200, 128, 255), 255, rgba(50, 100, 128, 255), rgba(50, 200, 128, 255)},
    // Cs = 1 gives 1; Cs = 0 gives Cb; blue 64/127 · 255 + 0.5 = 129.004.
    {"ColorDodge", BlitMode::ColorDodge, rgba(255, 0, 128, 255), 255, rgba(10, 77, 64, 255),
     rgba(255, 77, 129, 255)},
    // Cs = 0 gives 0; Cs = 1 gives Cb; blue 1 − 63/128 = 0.5078, · 255 + 0.5 = 129.99.
    {"ColorBurn", BlitMode::ColorBurn, rgba(0, 255, 128, 255), 255, rgba(200, 90, 192, 255), rgba(0, 90, 129, 255)},
    {"Difference", BlitMode::Difference, rgba(200, 0, 255, 255), 255, rgba(50, 60, 255, 255), rgba(150, 60, 0, 255)},
    // Blue: 2 · (128/255) · (127/255) · 255 + 0.5 = 127.998.
    {"Exclusion", BlitMode::Exclusion, rgba(255, 0, 128, 255), 255, rgba(100, 100, 128, 255),
     rgba(155, 100, 127, 255)},
    // Red: Cs = 0, Cb − Cb·(1 − Cb) = 64.25/255; green Cb = 63/255 below 0.25 takes the cubic (126.75);
    // blue 64/255 above it takes √Cb (127.75).
    {"SoftLight around Cb = 0.25", BlitMode::SoftLight, rgba(0, 255, 255, 255), 255, rgba(128, 63, 64, 255),
     rgba(64, 127, 128, 255)},
    // Cs = 127/255 multiplies: 2 · 200 · 127 / 255 = 199.2; Cs = 128/255 screens: 200.2.
    {"HardLight around Cs = 0.5", BlitMode::HardLight, rgba(127, 128, 0, 255), 255, rgba(200, 200, 99, 255),
     rgba(199, 200, 0, 255)},
};

// The branch-free form for opaque destinations against `compose_over`,
// alone and through an opaque row (four pixels at a time): every alpha,
// every source and destination channel value, each channel of the pixel
// taking a different pair.
TEST(BlendTest, OverAnOpaquePixelTheBranchFreeFormsAreExact) {
  std::vector<Pixel> source(256 * 256);
  std::vector<Pixel> row(source.size());
  for (std::uint32_t a = 0; a < 256; ++a) {
    for (std::uint32_t i = 0; i < row.size(); ++i) {
      const std::uint32_t sc = i >> 8;
      const std::uint32_t dc = i & 255;
      source[i] = rgba(sc, 255 - sc, dc, a);
      row[i] = rgba(dc, sc, 255 - dc, 255);
    }
    const std::vector<Pixel> destination = row;
    compose_row(BlitMode::Normal, row, source.data(), 255);
    for (std::uint32_t i = 0; i < row.size(); ++i) {
      const Pixel expected = compose_over(source[i], a, destination[i]);
      ASSERT_EQ(compose_over_opaque(source[i], a, destination[i]), expected) << a << " " << i;
      ASSERT_EQ(row[i], expected) << a << " " << i;
    }
  }
}

TEST(BlendTest, EveryModeFollowsItsFormula) {
  for (const ComposeCase& c : kComposeCases) {
    EXPECT_EQ(compose(c.mode, c.source, c.a, c.destination), c.expected)
        << c.what << ": got 0x" << std::hex << compose(c.mode, c.source, c.a, c.destination) << ", expected 0x"
        << c.expected;
  }
}

TEST(BlendTest, TheRowComposesEachPixelAtItsEffectiveAlpha) {
  const Pixel source[] = {rgba(255, 0, 0, 255), rgba(255, 0, 0, 0), rgba(0, 255, 0, 255)};
  Pixel row[] = {rgba(0, 0, 255, 255), rgba(0, 0, 255, 255), rgba(0, 0, 0, 0)};
  compose_row(BlitMode::Normal, row, source, 128);
  EXPECT_EQ(row[0], rgba(128, 0, 127, 255));
  EXPECT_EQ(row[1], rgba(0, 0, 255, 255));
  EXPECT_EQ(row[2], rgba(0, 255, 0, 128));
}

// An opaque row takes the branch-free form: the same pixels as composing
// one at a time, for every source alpha at every row opacity (and beyond
// both ends).
TEST(BlendTest, AnOpaqueRowComposesEachPixelAtItsEffectiveAlpha) {
  std::vector<Pixel> source(256);
  for (std::uint32_t i = 0; i < 256; ++i) source[i] = rgba(i, 255 - i, (i * 7) & 255, i);
  for (const BlitMode mode : {BlitMode::Normal, BlitMode::Blend}) {
    for (std::int32_t opacity = -5; opacity <= 300; ++opacity) {
      std::vector<Pixel> row(256);
      for (std::uint32_t i = 0; i < 256; ++i) row[i] = rgba((i * 3) & 255, i / 2, 255 - i, 255);
      std::vector<Pixel> expected = row;
      for (std::size_t i = 0; i < row.size(); ++i) {
        expected[i] = compose(mode, source[i], effective_alpha(source[i], opacity), expected[i]);
      }
      compose_row(mode, row, source.data(), opacity);
      EXPECT_EQ(row, expected) << static_cast<int>(mode) << " at " << opacity;
    }
  }
}

// Rows with transparent runs of every length at either end, over opaque
// and translucent destinations, at full and partial opacity, compose like
// each pixel alone.
TEST(BlendTest, TransparentEndsOfARowAreLeftAsComposingLeavesThem) {
  constexpr std::size_t kWidth = 53;
  for (const BlitMode mode : {BlitMode::Normal, BlitMode::Blend}) {
    for (std::size_t lead = 0; lead <= kWidth; ++lead) {
      for (std::size_t trail = 0; lead + trail <= kWidth; trail += 3) {
        for (const auto& [floor_alpha, opacity] : {std::pair{255u, 255}, {255u, 200}, {90u, 200}}) {
          std::vector<Pixel> source(kWidth, rgba(9, 8, 7, 0));
          for (std::size_t i = lead; i < kWidth - trail; ++i)
            source[i] = rgba(i * 4, 200, 30, i % 5 == 0 ? 0 : (i * 37) & 255);
          std::vector<Pixel> row(kWidth);
          for (std::size_t i = 0; i < kWidth; ++i) row[i] = rgba(i, 255 - i, 60, floor_alpha);
          std::vector<Pixel> expected = row;
          for (std::size_t i = 0; i < kWidth; ++i)
            expected[i] = compose(mode, source[i], effective_alpha(source[i], opacity), expected[i]);
          compose_row(mode, row, source.data(), opacity);
          ASSERT_EQ(row, expected) << static_cast<int>(mode) << " " << lead << " " << trail << " " << floor_alpha
                                   << " " << opacity;
        }
      }
    }
  }
}

}  // namespace
}  // namespace corvalen::gfx
