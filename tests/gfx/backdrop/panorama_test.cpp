// Map panoramas: opacity, the toned copy, the horizontal extent on maps
// that do not loop, and the cleared columns beside the map.
#include <gtest/gtest.h>

#include "gfx/backdrop/panorama.hpp"
#include "gfx/coded_pattern.hpp"
#include "support/base/golden.hpp"

namespace corvalen::gfx {
namespace {

// Marks pixels that draw() left alone; cleared columns become 0 instead, so the two outcomes can
// be told apart.
constexpr Pixel kGrey = 0xFF808080;

std::shared_ptr<Bitmap> grey_frame() { return Bitmap::create_filled(320, 240, kGrey); }

Panorama coded_panorama() {
  Panorama panorama;
  // At 40 x 30 the picture is far smaller than the 320 x 240 frame, so it has to repeat in both
  // directions.
  panorama.bitmap = test::coded_bitmap(40, 30);
  panorama.loop_x = true;
  return panorama;
}

TEST(PanoramaTest, OpacityZeroDrawsAndClearsNothing) {
  Panorama panorama = coded_panorama();
  panorama.opacity = 0;
  // A looping map is never narrowed, so looping is switched off and the map made one tile wide. At
  // any visible opacity this would clear columns; at zero even that step must be skipped.
  panorama.loop_x = false;
  panorama.map_width = 1;
  auto frame = grey_frame();
  panorama.draw(*frame);
  for (const Pixel p : frame->pixels()) ASSERT_EQ(p, kGrey);
}

TEST(PanoramaTest, ScreenPixelsShowTheShiftedPattern) {
  Panorama panorama = coded_panorama();
  panorama.origin = {7, 3};
  panorama.scroll = {50, -4};
  panorama.shift = {1, 2};
  auto frame = grey_frame();
  panorama.draw(*frame);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{319, 239}, std::pair{100, 17}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    const Pixel p = frame->pixel(x, y);
    // The origin moves the picture left, scroll and shift move it right. At x = 0 this is 0 + 7 -
    // 50 - 1 = -44; the C++ remainder is -4, and adding 40 before the second remainder gives
    // column 36.
    EXPECT_EQ(test::coded_x(p), static_cast<std::uint32_t>(((x + 7 - 50 - 1) % 40 + 40) % 40));
    EXPECT_EQ(test::coded_y(p), static_cast<std::uint32_t>(((y + 3 + 4 - 2) % 30 + 30) % 30));
  }
}

TEST(PanoramaTest, TonedCopyFollowsTheTone) {
  Panorama panorama = coded_panorama();
  const Pixel plain = panorama.bitmap->pixel(0, 0);
  panorama.tone = {200, 128, 128, 128};
  // tone is a plain field, so the flag has to be set beside it; draw() builds the toned copy,
  // keeps it in cache and lowers the flag.
  panorama.tone_changed = true;
  auto frame = grey_frame();
  panorama.draw(*frame);
  const auto first_copy = panorama.cache;
  ASSERT_TRUE(first_copy);
  EXPECT_FALSE(panorama.tone_changed);
  EXPECT_GT(red(frame->pixel(0, 0)), red(plain));

  // Neutral again: the copy stays, the plain picture is drawn, and a set
  // flag stays set.
  panorama.tone = kNeutralTone;
  panorama.tone_changed = true;
  panorama.draw(*frame);
  EXPECT_EQ(frame->pixel(0, 0), plain);
  EXPECT_EQ(panorama.cache, first_copy);
  EXPECT_TRUE(panorama.tone_changed);

  // The flag is not set again here: it is still up from the neutral draw, and that makes this draw
  // replace the old copy.
  panorama.tone = {128, 128, 40, 128};
  panorama.draw(*frame);
  EXPECT_NE(panorama.cache, first_copy);
  EXPECT_LT(blue(frame->pixel(0, 0)), blue(plain));
}

TEST(PanoramaTest, NarrowMapKeepsOnlyItsColumns) {
  struct Case {
    const char* what;
    std::int32_t origin_x;
    std::int32_t view_x;
    std::int32_t map_width;
    // Columns [first_drawn, end_drawn) show the picture, [first_clear,
    // end_clear) are cleared, the rest keep the frame.
    std::int32_t first_drawn, end_drawn, first_clear, end_clear;
  };
  // A tile is 16 pixels, so 10 tiles from origin 80 end at 80 + 160 = 240. view_x counts 16ths of
  // a pixel: 16 * 100 moves the map 100 pixels left, and 20 tiles end at 320 - 100 = 220. A
  // positive origin leaves the columns to its left untouched, while an origin of -50 clears the
  // first 50.
  const Case cases[] = {
      {"centred 10-tile map", 80, 0, 10, 80, 240, 240, 320},
      {"map scrolled, its right end in view", 0, 16 * 100, 20, 0, 220, 220, 320},
      {"negative origin", -50, 0, 30, 0, 320, 0, 50},
      {"map past the right edge", 330, 0, 10, 0, 0, 0, 0},
      {"wide map", 0, 0, 40, 0, 320, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Panorama panorama = coded_panorama();
    panorama.loop_x = false;
    panorama.origin = {c.origin_x, 0};
    panorama.view_x = c.view_x;
    panorama.map_width = c.map_width;
    auto frame = grey_frame();
    panorama.draw(*frame);
    for (std::int32_t x = 0; x < 320; ++x) {
      const Pixel p = frame->pixel(x, 5);
      // Clearing is tested first because the ranges may overlap: with the negative origin, columns
      // 0 to 49 belong to both and must end up cleared.
      if (x >= c.first_clear && x < c.end_clear) {
        ASSERT_EQ(p, 0u) << x;
      } else if (x >= c.first_drawn && x < c.end_drawn) {
        ASSERT_NE(p, kGrey) << x;
        ASSERT_NE(p, 0u) << x;
      } else {
        ASSERT_EQ(p, kGrey) << x;
      }
    }
  }
}

TEST(PanoramaTest, CentredNarrowMapGolden) {
  Panorama panorama;
  panorama.bitmap = test::showcase_pattern();
  panorama.origin = {80, 6};
  panorama.map_width = 10;
  panorama.scroll = {5, 3};
  panorama.shift = {2, -1};
  // Partial opacity lets the checker show through, so the image covers blending together with
  // tone, offsets and the map's column limits.
  panorama.opacity = 200;
  panorama.tone = {128, 150, 190, 60};
  panorama.tone_changed = true;
  auto frame = test::checker(320, 240);
  panorama.draw(*frame);
  EXPECT_TRUE(test::matches_golden_image("gfx", "PanoramaCentredNarrowMap", frame->width(), frame->height(),
                                         frame->pixels()));
}

}  // namespace
}  // namespace corvalen::gfx
