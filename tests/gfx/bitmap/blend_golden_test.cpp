/*
 * Draws one picture that puts every blit mode side by side and compares it with a stored golden
 * image. For each mode a fresh gradient cell receives the same swatch, and the finished cell is
 * copied to its place in a grid. The second test changes two pixels of that picture and checks
 * what the comparison reports, so both tests need the drawing to be deterministic.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "gfx/bitmap/bitmap.hpp"
#include "support/base/golden.hpp"
#include "support/base/test_paths.hpp"

namespace corvalen::gfx {
namespace {

constexpr std::int32_t kCellWidth = 64;
constexpr std::int32_t kCellHeight = 48;

// The destination of every cell: hues running across, opaque in the upper
// half and fading to fully transparent at the bottom.
std::shared_ptr<Bitmap> gradient_cell() {
  auto cell = Bitmap::create(kCellWidth, kCellHeight, true);
  for (std::int32_t y = 0; y < kCellHeight; ++y) {
    // Row 24 gets 23 * 11 = 253 and row 47 gets 0, so the ramp stays within a byte.
    const auto a = static_cast<std::uint32_t>(y < 24 ? 255 : (kCellHeight - 1 - y) * 11);
    for (std::int32_t x = 0; x < kCellWidth; ++x) {
      const auto u = static_cast<std::uint32_t>(x * 4);
      cell->set_pixel(x, y, rgba(u, 255 - u, static_cast<std::uint32_t>(y * 5), a));
    }
  }
  return cell;
}

// The source: colours running down, alpha rising from 0 to 255 across.
std::shared_ptr<Bitmap> source_swatch() {
  auto swatch = Bitmap::create(48, 32, true);
  for (std::int32_t y = 0; y < 32; ++y) {
    for (std::int32_t x = 0; x < 48; ++x) {
      const auto v = static_cast<std::uint32_t>(y * 8);
      swatch->set_pixel(x, y, rgba(255 - v, v, 255 - v / 2, static_cast<std::uint32_t>(x * 255 / 47)));
    }
  }
  return swatch;
}

// Every mode in a 4 x 4 grid, in mode order; the lower rows of the source
// are drawn at half opacity.
std::shared_ptr<Bitmap> blend_modes_over_gradient() {
  auto picture = Bitmap::create(4 * kCellWidth, 4 * kCellHeight, true);
  const auto swatch = source_swatch();
  for (int mode = 0; mode < kBlitModeCount; ++mode) {
    auto cell = gradient_cell();
    // The opacity splits at swatch row 20, which is cell row 28, while the cell starts to fade at
    // row 24. Each mode therefore meets opaque and translucent destinations at full opacity, and
    // translucent ones at half.
    cell->blit(8, 8, *swatch, {0, 0, 48, 32}, {255, 128, 20}, static_cast<BlitMode>(mode));
    // Copy at full opacity carries the cell's alpha over unchanged. Mode 5, for example, lands at
    // (64, 48).
    picture->blit((mode % 4) * kCellWidth, (mode / 4) * kCellHeight, *cell, {0, 0, kCellWidth, kCellHeight},
                  kFullOpacity, BlitMode::Copy);
  }
  return picture;
}

TEST(BlendGoldenTest, BlendModesOverGradient) {
  const auto picture = blend_modes_over_gradient();
  EXPECT_TRUE(test::matches_golden_image("gfx", "BlendModesOverGradient", picture->width(), picture->height(),
                                         picture->pixels()));
}

TEST(BlendGoldenTest, AMismatchNamesTheFirstDifferenceAndKeepsTheActualPicture) {
  if (std::getenv("CORVALEN_UPDATE_GOLDENS") != nullptr) GTEST_SKIP() << "goldens are being rewritten";
  const auto picture = blend_modes_over_gradient();
  // Flipping a bit makes the pixel differ whatever its value was. Row 5 comes before row 100, so
  // (3, 5) is the first difference in row order.
  picture->set_pixel(3, 5, picture->pixel(3, 5) ^ 1);
  picture->set_pixel(200, 100, picture->pixel(200, 100) ^ 0x100);
  const auto result = test::matches_golden_image("gfx", "BlendModesOverGradient", picture->width(),
                                                 picture->height(), picture->pixels());
  ASSERT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("2 pixels differ, the first at (3, 5)"), std::string::npos)
      << result.message();
  EXPECT_TRUE(std::filesystem::exists(corvalen::test::golden_actual_dir() / "gfx" / "expected" /
                                      "BlendModesOverGradient.png"));
}

}  // namespace
}  // namespace corvalen::gfx
