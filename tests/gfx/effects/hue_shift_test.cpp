/*
 * Checks turning the hue of pixels, from an angle in degrees to a finished blit. Degrees first
 * become whole steps, 1536 to the circle; the pixel function turns a colour by those steps and
 * keeps its alpha; the blit does both and composes the result over the destination. The tests
 * follow that path, so a failure in an early one usually explains the later ones.
 */
#include "gfx/effects/hue_shift.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "gfx/coded_pattern.hpp"

namespace corvalen::gfx {
namespace {

TEST(HueShiftTest, DegreesBecomeStepsInOneCircle) {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double degrees;
    std::int32_t steps;
  };
  // 60 degrees are 256 steps. -420 gives -1792, which wraps to 1280, yet 360 stays at 1536 instead
  // of becoming 0, so the pixel function has to accept 1536.
  const Case cases[] = {{0, 0},       {60, 256},   {120, 512},   {-60, 1280}, {300, 1280}, {360, 1536},
                        {420, 256},   {-360, 0},   {-420, 1280}, {0.1, 0},    {kNan, 0},
                        // Saturated to the i32 range first: -2^31 ≡ 1024.
                        {-1e300, 1024}, {1e300, std::numeric_limits<std::int32_t>::max() % 1536}};
  for (const Case& c : cases) EXPECT_EQ(hue_steps(c.degrees), c.steps) << c.degrees;
}

TEST(HueShiftTest, PixelsPassThroughTheIntegerHueForm) {
  struct Case {
    Pixel in;
    double degrees;
    Pixel out;
  };
  // The trip through the integer form costs a pure colour a little, 255 coming back as 253, while
  // greys return exactly.
  const Case cases[] = {
      {rgba(255, 0, 0, 255), 120, rgba(0, 253, 0, 255)},
      // Even no turn changes a saturated colour.
      {rgba(255, 0, 0, 255), 0, rgba(253, 0, 0, 255)},
      {rgba(255, 0, 0, 77), 240, rgba(0, 0, 253, 77)},
      {rgba(100, 100, 100, 255), 120, rgba(100, 100, 100, 255)},
      {rgba(255, 255, 255, 255), 200, rgba(255, 255, 255, 255)},
      {rgba(0, 0, 0, 255), 60, rgba(0, 0, 0, 255)},
  };
  for (const Case& c : cases) EXPECT_EQ(shift_hue(c.in, hue_steps(c.degrees)), c.out) << std::hex << c.in;
}

TEST(HueShiftTest, EveryColourOfASixBitGridConvertsSafely) {
  // Runs under UBSan: every branch of the hue, every sector on the way back.
  const auto level = [](std::uint32_t v) { return (v << 2) | (v >> 4); };
  for (std::uint32_t r = 0; r < 64; ++r) {
    for (std::uint32_t g = 0; g < 64; ++g) {
      for (std::uint32_t b = 0; b < 64; ++b) {
        const Pixel in = rgba(level(r), level(g), level(b), 200);
        const Pixel unturned = shift_hue(in, 0);
        // The steps lie at and next to multiples of 256, where the hue passes from one sector to
        // the next, and at the last step of the circle.
        for (const std::int32_t steps : {1, 255, 256, 767, 1280, 1535}) {
          ASSERT_EQ(alpha(shift_hue(in, steps)), 200u);
        }
        ASSERT_EQ(shift_hue(in, 1536), unturned);
        if (r == g && g == b) {
          ASSERT_EQ(unturned, in);
        }
      }
    }
  }
}

TEST(HueShiftTest, BlitComposesTurnedPixelsOverTheDestination) {
  auto source = test::coded_bitmap(4, 2, true);
  source->set_pixel(1, 0, 0x00000000);
  source->set_pixel(2, 0, rgba(255, 0, 0, 128));
  source->analyze(kAnalyzeAlpha);
  constexpr Pixel kBack = 0xff00ff00;
  auto minus = Bitmap::create_filled(5, 3, kBack);
  auto plus = Bitmap::create_filled(5, 3, kBack);
  blit_hue_shifted(*minus, 1, 1, *source, {0, 0, 4, 2}, -60);
  blit_hue_shifted(*plus, 1, 1, *source, {0, 0, 4, 2}, 300);
  EXPECT_TRUE(std::ranges::equal(minus->pixels(), plus->pixels()));
  EXPECT_EQ(minus->pixel(2, 1), kBack);
  EXPECT_EQ(minus->pixel(1, 1), shift_hue(test::coded_pixel(0, 0), 1280));
  EXPECT_EQ(minus->pixel(3, 1), compose_over(shift_hue(rgba(255, 0, 0, 128), 1280), 128, kBack));

  // Over a transparent pixel the turned pixel is written as it is; clipped
  // like the plain blit.
  auto clear = Bitmap::create(2, 1, true);
  // Starting at x -2, source columns 2 and 3 land on destination columns 0 and 1.
  blit_hue_shifted(*clear, -2, 0, *source, {0, 0, 4, 1}, 0);
  EXPECT_EQ(clear->pixel(0, 0), shift_hue(rgba(255, 0, 0, 128), 0));
  EXPECT_EQ(clear->pixel(1, 0), shift_hue(test::coded_pixel(3, 0), 0));
}

}  // namespace
}  // namespace corvalen::gfx
