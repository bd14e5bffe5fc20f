// The built-in pictures as stored: their sizes and formats, and the layout
// the ExFont drawing, the window skin and the text colours rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "gfx/builtin/images.hpp"
#include "support/image/png.hpp"

namespace corvalen::gfx::builtin {
namespace {

// A failed decode is recorded without stopping the test, and an empty PngImage comes back. Callers
// that index into the samples therefore assert the sample count first. The error text is read only
// when the expectation fails, which is when the result holds an error.
test::PngImage decoded(std::span<const std::uint8_t> bytes) {
  auto image = test::decode_png(bytes);
  EXPECT_TRUE(image) << image.error();
  return image.value_or(test::PngImage{});
}

// Red sits in the lowest byte and blue in the third: 0xFF0080FF splits into red 255, green 128,
// blue 0. The top byte, alpha, is ignored by all four helpers.
int red(std::uint32_t c) { return static_cast<int>(c & 0xFF); }
int green(std::uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
int blue(std::uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
// The weights add up to 1000, so a grey keeps its own value and the result stays within 0..255.
// Orange 0xFF0080FF gives (76245 + 75136 + 0) / 1000 = 151.
int luminance(std::uint32_t c) { return (red(c) * 299 + green(c) * 587 + blue(c) * 114) / 1000; }

TEST(BuiltinImageTest, ImagesHaveTheirSizesAndFormats) {
  struct Case {
    std::string_view name;
    std::span<const std::uint8_t> png;
    std::uint32_t width;
    std::uint32_t height;
    test::PngColour colour;
    int bit_depth;
  };
  for (const Case& c : {Case{"ExFont", builtin_exfont_png(), 156, 48, test::PngColour::Grey, 1},
                        Case{"System", builtin_system_graphic_png(), 160, 80, test::PngColour::Indexed, 8},
                        Case{"logo", builtin_logo_png(), 320, 240, test::PngColour::Indexed, 8}}) {
    SCOPED_TRACE(c.name);
    const test::PngImage image = decoded(c.png);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.colour, c.colour);
    EXPECT_EQ(image.bit_depth, c.bit_depth);
    EXPECT_LE(image.palette.size(), 256u);
  }
}

TEST(BuiltinImageTest, ExFontSheetIsWhiteIconsOnBlackInFourRowsOfThirteen) {
  const test::PngImage sheet = decoded(builtin_exfont_png());
  ASSERT_EQ(sheet.samples.size(), 156u * 48u);
  std::set<std::vector<std::uint16_t>> icons;
  // Thirteen 12-pixel cells fill the 156 columns and four fill the 48 rows. Icon 15 is in row 15 /
  // 13 = 1 and column 15 % 13 = 2, so its cell starts at x 24, y 12.
  for (int n = 0; n < 52; ++n) {
    SCOPED_TRACE(testing::Message() << "icon " << n);
    std::vector<std::uint16_t> cell;
    for (std::uint32_t y = 0; y < 12; ++y)
      for (std::uint32_t x = 0; x < 12; ++x) cell.push_back(sheet.samples[(n / 13 * 12 + y) * 156 + n % 13 * 12 + x]);
    // At one bit a pixel a sample is 0 or 1, so counting ones counts the white pixels. Of the 144
    // in a cell, between 8 and 96 may be white.
    const auto white = std::count(cell.begin(), cell.end(), 1);
    EXPECT_GE(white, 8);
    EXPECT_GE(144 - white, 48);  // mostly background
    icons.insert(cell);
  }
  EXPECT_EQ(icons.size(), 52u);  // no icon drawn twice
}

// The colour of a pixel of the decoded System graphic.
class SystemGraphicTest : public testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so at() and index_at() can index the
  // 160 x 80 pixels without checks of their own.
  void SetUp() override {
    stored_ = decoded(builtin_system_graphic_png());
    ASSERT_EQ(stored_.samples.size(), 160u * 80u);
    rgba_ = test::to_rgba(stored_);
  }
  std::uint32_t at(int x, int y) const { return rgba_.pixels[y * 160 + x]; }
  std::uint16_t index_at(int x, int y) const { return stored_.samples[y * 160 + x]; }
  // Compares resolved colours, not palette indexes, so two entries of the same colour still count
  // as uniform.
  bool uniform(int left, int top, int w, int h) const {
    for (int y = top; y < top + h; ++y)
      for (int x = left; x < left + w; ++x)
        if (at(x, y) != at(left, top)) return false;
    return true;
  }

  test::PngImage stored_;
  test::RgbaImage rgba_;
};

TEST_F(SystemGraphicTest, SeeThroughIsOrangeEntryZeroAndTheSampledSquaresDiffer) {
  ASSERT_FALSE(stored_.palette.empty());
  // The entry itself is stored with full alpha. Being see-through therefore shows in the index,
  // and the checks below compare indexes rather than colours.
  EXPECT_EQ(stored_.palette[0], 0xFF0080FFu);  // orange
  // See-through: inside the frame beside the arrows, the corner of a
  // cursor, the cell after the colon.
  EXPECT_EQ(index_at(37, 5), 0);
  EXPECT_EQ(index_at(64, 0), 0);
  EXPECT_EQ(index_at(123, 40), 0);
  EXPECT_NE(index_at(48, 12), 0);  // the up arrow
  EXPECT_NE(index_at(80, 16), 0);  // inside the cursor

  // Once both squares are known to be uniform, the single pixels read below stand for the whole 16
  // x 16 area.
  ASSERT_TRUE(uniform(0, 32, 16, 16));
  ASSERT_TRUE(uniform(16, 32, 16, 16));
  const std::uint32_t dark_blue = at(0, 32);
  const std::uint32_t near_black = at(16, 32);
  EXPECT_NE(dark_blue, near_black);
  EXPECT_GT(blue(dark_blue), red(dark_blue) + 40);
  EXPECT_LT(std::max({red(near_black), green(near_black), blue(near_black)}), 32);
}

TEST_F(SystemGraphicTest, TextColoursAreReadableVerticalGradients) {
  int brightest_background = 0;
  // Only the leftmost column of rows 0 to 31 is sampled. Its brightest value is the bar that each
  // row of each text colour must clear by 40.
  for (int y = 0; y < 32; ++y) brightest_background = std::max(brightest_background, luminance(at(0, y)));
  std::set<std::uint32_t> middles;
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(testing::Message() << "colour " << i);
    // Two rows of ten 16 x 16 swatches start at y 48. Colour 13 has its left edge at 16 * 3 = 48
    // and its top at 48 + 16 = 64.
    const int left = 16 * (i % 10);
    const int top = 48 + 16 * (i / 10);
    for (int y = 0; y < 16; ++y) {
      // Each row must be a single colour, as the brightness checks below read only its first
      // pixel.
      ASSERT_TRUE(uniform(left, top + y, 16, 1)) << "row " << y;
      EXPECT_GE(luminance(at(left, top + y)), brightest_background + 40) << "row " << y;
      if (y > 0) {
        // Neighbouring rows may be equally bright, so a gradient can move in steps. The comparison
        // of the first and last rows after the loop rules out a flat swatch.
        EXPECT_LE(luminance(at(left, top + y)), luminance(at(left, top + y - 1))) << "row " << y;
      }
    }
    EXPECT_NE(at(left, top), at(left, top + 15));
    middles.insert(at(left, top + 8));
  }
  EXPECT_EQ(middles.size(), 20u);

  // Picks the same pixel row as the set above, the ninth of the swatch: colour 4 is read at (64,
  // 56).
  const auto middle = [this](int i) { return at(16 * (i % 10), 48 + 16 * (i / 10) + 8); };
  const std::uint32_t white = middle(0);
  EXPECT_GT(std::min({red(white), green(white), blue(white)}), 200);
  const std::uint32_t light_blue = middle(1);
  EXPECT_GT(blue(light_blue), red(light_blue) + 40);
  EXPECT_GT(red(light_blue), 100);
  const std::uint32_t orange = middle(2);
  EXPECT_GT(red(orange), green(orange) + 40);
  EXPECT_GT(green(orange), blue(orange) + 40);
  const std::uint32_t grey = middle(3);
  // A small spread between the strongest and weakest channel means a neutral tone, whatever its
  // brightness.
  EXPECT_LT(std::max({red(grey), green(grey), blue(grey)}) - std::min({red(grey), green(grey), blue(grey)}), 16);
  const std::uint32_t green_text = middle(4);
  EXPECT_GT(green(green_text), red(green_text) + 40);
  EXPECT_GT(green(green_text), blue(green_text) + 40);
}

TEST(BuiltinImageTest, LogoIsAGreenEmblemOnADarkVignetteWithTextAboveAndBelow) {
  const test::PngImage stored = decoded(builtin_logo_png());
  ASSERT_EQ(stored.samples.size(), 320u * 240u);
  // Entry 0 turns see-through under transparency; no pixel uses it.
  EXPECT_EQ(std::count(stored.samples.begin(), stored.samples.end(), 0), 0);

  const test::RgbaImage logo = test::to_rgba(stored);
  const auto at = [&logo](int x, int y) { return logo.pixels[y * 320 + x]; };
  const std::uint32_t disc = at(172, 112);
  EXPECT_GT(green(disc), red(disc) + 40);
  EXPECT_GT(green(disc), blue(disc) + 40);
  for (const auto& [x, y] : {std::pair{0, 0}, {319, 0}, {0, 239}, {319, 239}}) EXPECT_LT(luminance(at(x, y)), 16);
  EXPECT_GT(luminance(at(160, 120 - 100)), luminance(at(0, 0)));  // the vignette lightens inwards
  // Counts over the full width, with `bottom` excluded. The two calls below leave out rows 56 to
  // 167, so bright pixels of the emblem there cannot stand in for missing text.
  const auto bright_pixels = [&](int top, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < 320; ++x) count += luminance(at(x, y)) > 150 ? 1 : 0;
    return count;
  };
  EXPECT_GT(bright_pixels(0, 56), 100);     // caption above the emblem
  EXPECT_GT(bright_pixels(168, 240), 200);  // the name below it
}

}  // namespace
}  // namespace corvalen::gfx::builtin
