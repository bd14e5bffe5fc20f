#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::gfx {
namespace {

TEST(AnalysisTest, ClassesFollowTheAlphaValues) {
  const struct {
    std::vector<Pixel> pixels;
    AlphaClass expected;
  } cases[] = {
      {{}, AlphaClass::Transparent},
      {{0x00ffffff, 0x00000000}, AlphaClass::Transparent},
      {{0xff000000, 0xffffffff}, AlphaClass::Opaque},
      {{0xff000000, 0x00ffffff}, AlphaClass::TwoLevel},
      {{0xff000000, 0x00ffffff, 0x01000000}, AlphaClass::Mixed},
      {{0xfe000000}, AlphaClass::Mixed},
      {{0x01000000, 0xfe000000}, AlphaClass::Mixed},
      {{0xff000000, 0x80000000, 0x00000000}, AlphaClass::Mixed},
  };
  for (const auto& c : cases) EXPECT_EQ(classify_alpha(c.pixels), c.expected) << c.pixels.size();
}

TEST(AnalysisTest, TheAlphaOptionClassifiesTransparentBitmapsOnly) {
  auto transparent = Bitmap::create(2, 2, true);
  transparent->set_pixel(0, 0, 0xff000000);
  transparent->analyze(kAnalyzeAlpha);
  EXPECT_EQ(transparent->alpha_class(), AlphaClass::TwoLevel);

  // Created opaque: `Opaque` without looking, even over lower alpha.
  auto opaque = Bitmap::create(2, 2, false);
  opaque->set_pixel(0, 0, 0x80000000);
  opaque->analyze(kAnalyzeAlpha);
  EXPECT_EQ(opaque->alpha_class(), AlphaClass::Opaque);

  // Other options leave the class alone.
  auto filled = Bitmap::create_filled(2, 2, 0xff000000);
  filled->analyze(kAnalyzeTileClasses | kAnalyzeSampledColours);
  EXPECT_EQ(filled->alpha_class(), AlphaClass::Mixed);
}

TEST(AnalysisTest, TileClassesCoverWholeCellsOnly) {
  // 40 x 20: two whole cells across, one down; the rest is cut by the edges.
  auto bitmap = Bitmap::create(40, 20, true);
  for (std::uint32_t y = 0; y < 16; ++y) {
    for (std::uint32_t x = 16; x < 32; ++x) bitmap->set_pixel(x, y, x < 24 ? 0xff000000 : 0x00000000);
  }
  bitmap->set_pixel(39, 19, 0x80000000);
  bitmap->analyze(kAnalyzeTileClasses);
  EXPECT_EQ(bitmap->tiles_across(), 2);
  EXPECT_EQ(bitmap->tiles_down(), 1);
  ASSERT_EQ(bitmap->tile_classes().size(), 2u);
  EXPECT_EQ(bitmap->tile_class(0, 0), AlphaClass::Transparent);
  EXPECT_EQ(bitmap->tile_class(1, 0), AlphaClass::TwoLevel);
  EXPECT_EQ(bitmap->tile_class(2, 0), AlphaClass::Mixed);  // outside the grid
  EXPECT_EQ(bitmap->alpha_class(), AlphaClass::Mixed);     // not asked for

  bitmap->set_pixel(0, 0, 0x10000000);
  bitmap->set_pixel(16, 0, 0xff000000);
  bitmap->set_pixel(24, 0, 0xff000000);
  bitmap->analyze(kAnalyzeTileClasses | kAnalyzeAlpha);
  EXPECT_EQ(bitmap->tile_class(0, 0), AlphaClass::Mixed);
  EXPECT_EQ(bitmap->alpha_class(), AlphaClass::Mixed);

  // An opaque bitmap's cells are all `Opaque` without looking.
  auto opaque = Bitmap::create(33, 16, false);
  opaque->set_pixel(0, 0, 0);
  opaque->analyze(kAnalyzeTileClasses);
  EXPECT_EQ(opaque->tile_classes().size(), 2u);
  EXPECT_EQ(opaque->tile_class(0, 0), AlphaClass::Opaque);

  // Smaller than a cell: no grid.
  auto small = Bitmap::create(15, 40, true);
  small->analyze(kAnalyzeTileClasses);
  EXPECT_TRUE(small->tile_classes().empty());
  EXPECT_EQ(small->tiles_across(), 0);
  EXPECT_EQ(small->tiles_down(), 2);
}

TEST(AnalysisTest, AUniformBandIsClassifiedByItsColour) {
  // 32 x 48: a clear top row of cells, opaque below with one clear pixel
  // in row 16.
  auto bitmap = Bitmap::create(32, 48, true);
  for (std::uint32_t y = 16; y < 48; ++y) {
    for (std::uint32_t x = 0; x < 32; ++x) bitmap->set_pixel(x, y, 0xff000000);
  }
  bitmap->set_pixel(31, 16, 0);
  const std::uint32_t all = kAnalyzeAlpha | kAnalyzeTileClasses;
  auto unbanded = std::make_shared<Bitmap>(*bitmap);
  unbanded->analyze(all);
  const std::vector<AlphaClass> expected(unbanded->tile_classes().begin(), unbanded->tile_classes().end());
  ASSERT_EQ(expected, (std::vector<AlphaClass>{AlphaClass::Transparent, AlphaClass::Transparent, AlphaClass::Opaque,
                                               AlphaClass::TwoLevel, AlphaClass::Opaque, AlphaClass::Opaque}));

  // A true band, of whole cells or cutting them, running past the bottom
  // or empty, changes nothing.
  for (const UniformRows band : {UniformRows{17, 31, 0xff000000}, UniformRows{20, 9, 0xff000000},
                                 UniformRows{20, 100, 0xff000000}, UniformRows{0, 16, 0}, UniformRows{10, 6, 0},
                                 UniformRows{60, 10, 0x80000000}, UniformRows{16, 0, 0x80000000}}) {
    SCOPED_TRACE(testing::Message() << band.first << "+" << band.count);
    auto banded = std::make_shared<Bitmap>(*bitmap);
    banded->analyze(all, band);
    EXPECT_EQ(std::vector<AlphaClass>(banded->tile_classes().begin(), banded->tile_classes().end()), expected);
    EXPECT_EQ(banded->alpha_class(), AlphaClass::TwoLevel);
  }

  // The band's pixels are not read: a band said to be half-transparent
  // makes its cells and the bitmap `Mixed`.
  bitmap->analyze(all, UniformRows{32, 16, 0x80000000});
  EXPECT_EQ(bitmap->tile_class(0, 1), AlphaClass::Opaque);
  EXPECT_EQ(bitmap->tile_class(0, 2), AlphaClass::Mixed);
  EXPECT_EQ(bitmap->tile_class(1, 2), AlphaClass::Mixed);
  EXPECT_EQ(bitmap->alpha_class(), AlphaClass::Mixed);
}

TEST(AnalysisTest, SamplingTakesRow32AtColumns0And16WhenPresent) {
  const struct {
    std::uint32_t width;
    std::uint32_t height;
    Pixel first;
    Pixel second;
  } cases[] = {
      {17, 33, 0xff000001, 0xff000002},
      {16, 40, 0xff000001, 0},
      {40, 32, 0, 0},
      {0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    auto bitmap = Bitmap::create(c.width, c.height, true);
    bitmap->set_pixel(0, 32, 0xff000001);
    bitmap->set_pixel(16, 32, 0xff000002);
    bitmap->analyze(kAnalyzeSampledColours);
    EXPECT_EQ(bitmap->sampled_colours()[0], c.first) << c.width << "x" << c.height;
    EXPECT_EQ(bitmap->sampled_colours()[1], c.second) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace corvalen::gfx
