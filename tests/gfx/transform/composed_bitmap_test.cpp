#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "gfx/coded_pattern.hpp"
#include "gfx/transform/nine_slice.hpp"
#include "gfx/transform/tile_atlas.hpp"
#include "support/base/allocation_counter.hpp"

namespace corvalen::gfx {
namespace {

using test::coded_bitmap;
using test::coded_pixel;

// A sheet whose frame block (coded pixels) sits at x 32 beside an empty one.
std::shared_ptr<Bitmap> frame_sheet() {
  auto sheet = Bitmap::create(64, 32, true);
  sheet->blit(32, 0, *coded_bitmap(32, 32), {0, 0, 32, 32}, kFullOpacity, BlitMode::Copy);
  return sheet;
}

// The block offset a frame of `size` shows at `position`: the corner
// pieces (the far one drawn last), else the tiled middle, which starts with
// the offset it would have at the frame's own origin.
std::uint32_t block_offset(std::uint32_t position, std::uint32_t size) {
  if (position + 8 >= size) return 32 + position - size;
  if (position < 8) return position;
  return 8 + position % 16;
}

TEST(NineSliceTest, PiecesAppearBySize) {
  const auto sheet = frame_sheet();
  // 16 x 16 has only corners; 16 x 40 adds the left and right edges but no
  // top, bottom or centre; smaller frames overlap their corners.
  for (const auto& [width, height] : {std::pair{16, 16}, {16, 40}, {40, 16}, {40, 40}, {56, 33}, {12, 10}, {1, 1}}) {
    SCOPED_TRACE(::testing::Message() << width << " x " << height);
    const auto frame = nine_slice(width, height, *sheet, 32);
    ASSERT_EQ(frame->width(), static_cast<std::uint32_t>(width));
    ASSERT_EQ(frame->height(), static_cast<std::uint32_t>(height));
    EXPECT_TRUE(frame->transparent());
    EXPECT_EQ(frame->alpha_class(), AlphaClass::Mixed);
    for (std::uint32_t y = 0; y < frame->height(); ++y) {
      for (std::uint32_t x = 0; x < frame->width(); ++x) {
        ASSERT_EQ(frame->pixel(x, y), coded_pixel(block_offset(x, width), block_offset(y, height))) << x << "," << y;
      }
    }
  }
}

TEST(NineSliceTest, SizesFromGameDataAreCapped) {
  const auto sheet = frame_sheet();
  const test::AllocationCounter counter;
  EXPECT_TRUE(nine_slice(70000, 70000, *sheet, 32)->empty());
  EXPECT_LT(counter.allocated_bytes(), 1024u);
  EXPECT_TRUE(nine_slice(-5, 40, *sheet, 32)->empty());
  // A block beyond the sheet leaves the frame transparent.
  const auto outside = nine_slice(40, 40, *sheet, std::numeric_limits<std::int32_t>::max());
  for (const Pixel p : outside->pixels()) ASSERT_EQ(p, 0x00000000u);
}

TEST(TileAtlasTest, ComposesQuartersIntoSlotsAndClassifiesTiles) {
  // A chipset of 4 x 2 cells of coded pixels (64 x 32), cell (1, 0) made
  // fully transparent so that the atlas has a tile of each kind.
  auto chipset = coded_bitmap(64, 32, true);
  for (std::uint32_t y = 0; y < 16; ++y) {
    for (std::uint32_t x = 16; x < 32; ++x) chipset->set_pixel(x, y, 0x00000000);
  }
  // Quarters from cells (2, 1), (0, 0), (3, 1) and (0, 1); slot (1, 1).
  const AtlasKeys keys{{0x21003101u, {1, 1}}, {0x10101010u, {0, 0}}};
  const auto atlas = build_tile_atlas(*chipset, 65, keys);
  ASSERT_EQ(atlas->width(), 1024u);
  ASSERT_EQ(atlas->height(), 32u);
  const auto at = [&](std::uint32_t x, std::uint32_t y) { return atlas->pixel(16 + x, 16 + y); };
  EXPECT_EQ(at(0, 0), coded_pixel(32, 16));    // top-left of cell (2, 1)
  EXPECT_EQ(at(7, 7), coded_pixel(39, 23));
  EXPECT_EQ(at(15, 0), coded_pixel(15, 0));    // top-right of cell (0, 0)
  EXPECT_EQ(at(0, 15), coded_pixel(48, 31));   // bottom-left of cell (3, 1)
  EXPECT_EQ(at(15, 15), coded_pixel(15, 31));  // bottom-right of cell (0, 1)
  EXPECT_EQ(atlas->tiles_across(), 64);
  EXPECT_EQ(atlas->tiles_down(), 2);
  EXPECT_EQ(atlas->tile_class(1, 1), AlphaClass::Opaque);
  EXPECT_EQ(atlas->tile_class(0, 0), AlphaClass::Transparent);
  EXPECT_EQ(atlas->alpha_class(), AlphaClass::TwoLevel);
}

TEST(TileAtlasTest, SizeFollowsTheSlotCount) {
  const auto chipset = coded_bitmap(32, 32);
  EXPECT_EQ(build_tile_atlas(*chipset, 1, {})->height(), 16u);
  EXPECT_EQ(build_tile_atlas(*chipset, 64, {})->height(), 16u);
  for (const std::int32_t none : {0, -7}) {
    const auto empty = build_tile_atlas(*chipset, none, {{0, {0, 0}}});
    EXPECT_EQ(empty->height(), 0u);
    EXPECT_TRUE(empty->tile_classes().empty());
  }
  // A slot beyond the atlas draws nothing; a huge count is capped.
  const auto small = build_tile_atlas(*chipset, 1, {{0, {0, 200}}});
  for (const Pixel p : small->pixels()) ASSERT_EQ(p, 0x00000000u);
  const test::AllocationCounter counter;
  EXPECT_TRUE(build_tile_atlas(*chipset, std::numeric_limits<std::int32_t>::max(), {})->empty());
  EXPECT_LT(counter.allocated_bytes(), 1024u);
}

}  // namespace
}  // namespace corvalen::gfx
