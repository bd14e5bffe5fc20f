// Battle backdrops: placement of the drawn area, scrolling, the reference
// layer, the tone over the whole frame, and building one from a terrain.
#include <gtest/gtest.h>

#include <string>

#include "gfx/backdrop/backdrop.hpp"
#include "gfx/coded_pattern.hpp"
#include "gfx/image/image_cache.hpp"
#include "lcf/database/terrain.hpp"
#include "support/base/golden.hpp"
#include "support/base/temp_dir.hpp"
#include "support/image/png.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::gfx {
namespace {

constexpr Pixel kBlack = 0xFF000000;

// 320 x 240, pixel (x, y) = (x mod 256, y, x / 256).
std::shared_ptr<Bitmap> screen_layer() {
  // Red repeats after 256 columns, so blue tells the two stretches apart: columns 63 and 319 share
  // red 63 but have blue 1 and 2.
  auto layer = Bitmap::create(320, 240, false);
  for (std::uint32_t y = 0; y < 240; ++y)
    for (std::uint32_t x = 0; x < 320; ++x) layer->set_pixel(x, y, rgba(x % 256, y, x / 256 + 1, 255));
  return layer;
}

TEST(BackdropTest, NarrowLayerIsTiledIntoTheCentredArea) {
  // Either layer may be the only one set, and the placement must come out the same.
  for (const bool second_only : {false, true}) {
    SCOPED_TRACE(second_only);
    Backdrop backdrop;
    (second_only ? backdrop.layer2 : backdrop.layer1) = screen_layer();
    // Leaves 48 columns free on each side of the 416-pixel frame: 416 - 2 * 48 = 320, so the drawn
    // area is columns 48 to 367.
    backdrop.centre_offset = {48, 0};
    auto frame = Bitmap::create(416, 240, false);
    backdrop.draw(*frame);
    EXPECT_EQ(frame->pixel(48, 0), backdrop.layer1 ? backdrop.layer1->pixel(0, 0) : backdrop.layer2->pixel(0, 0));
    // The last column of the area shows layer column 319, so the picture fits exactly once.
    EXPECT_EQ(frame->pixel(367, 239), rgba(319 % 256, 239, 2, 255));
    EXPECT_EQ(frame->pixel(47, 10), kBlack);
    EXPECT_EQ(frame->pixel(368, 10), kBlack);
  }
}

TEST(BackdropTest, ScrollMovesByWholePixelsTruncatingTowardZero) {
  const auto layer = screen_layer();
  // Scroll counts 64ths of a pixel, and positive values move the picture right. -65 / 64 truncates
  // to -1 and shows column 1, where rounding down would give -2 and column 2. 65 moves one pixel
  // right, so column 319 wraps in at the left edge; 640 moves ten and shows column 310.
  for (const auto& [scroll, column] : {std::pair{-65, 1}, std::pair{-63, 0}, std::pair{65, 319}, std::pair{64 * 10, 310}}) {
    SCOPED_TRACE(scroll);
    Backdrop backdrop;
    backdrop.layer1 = layer;
    backdrop.scroll1 = {scroll, 0};
    // A zero origin leaves the scroll as the one thing that decides the column.
    backdrop.origin = {0, 0};
    auto frame = Bitmap::create(320, 240, false);
    backdrop.draw(*frame);
    EXPECT_EQ(frame->pixel(0, 5), layer->pixel(column, 5));
  }
}

TEST(BackdropTest, ToneCoversTheWholeFrame) {
  Backdrop backdrop;
  backdrop.layer1 = screen_layer();
  backdrop.centre_offset = {48, 0};
  // Red above the neutral 128 lifts even black, so the side bars outside the drawn area reveal
  // whether the tone reached them.
  backdrop.tone = {255, 128, 128, 128};
  auto frame = Bitmap::create(416, 240, false);
  backdrop.draw(*frame);
  EXPECT_GT(red(frame->pixel(0, 0)), 0u);  // outside the drawn area
  EXPECT_GT(red(frame->pixel(48, 0)), red(backdrop.layer1->pixel(0, 0)));
}

TEST(BackdropTest, TwoLayersTonedGolden) {
  Backdrop backdrop;
  backdrop.layer1 = test::coded_bitmap(64, 48);
  backdrop.layer2 = test::showcase_pattern();
  // In whole pixels the layers move by (-2, 1) and (3, -1): 70 / 64 and 200 / 64 lose their
  // remainders, so the image also covers truncation in both axes.
  backdrop.scroll1 = {-130, 70};
  backdrop.scroll2 = {200, -64};
  backdrop.origin = {4, 2};
  backdrop.centre_offset = {16, 8};
  backdrop.tone = {170, 128, 100, 90};
  auto frame = Bitmap::create(352, 256, false);
  backdrop.draw(*frame);
  EXPECT_TRUE(test::matches_golden_image("gfx", "BackdropTwoLayersToned", frame->width(), frame->height(),
                                         frame->pixels()));
}

// Terrains over a game folder with one Backdrop picture and two frames.
TEST(BackdropTerrainTest, LayersAndSpeedsComeFromTheTerrain) {
  test::TempDir dir;
  // All three files hold the same opaque pixels, so any difference between the loaded layers comes
  // from the role they are loaded for.
  const std::vector<std::uint32_t> pixels(4, 0xFF0000FF);
  const auto png = test::encode_png(test::rgba_png(2, 2, pixels)).value();
  for (const char* path : {"game/Backdrop/field.png", "game/Frame/a.png", "game/Frame/b.png"})
    dir.write(path, std::string(png.begin(), png.end()));
  vfs::GameFileSystem files;
  files.game_view = *files.root_view.open_archive_view("file://" + (dir / "game"));
  files.saves_in_game_dir = true;
  ImageCache cache(1u << 24);

  lcf::Terrain terrain;
  terrain.background_name = "field";
  // background_type still has its default here, which selects the single picture named by
  // background_name.
  Backdrop picture = Backdrop::load_for_terrain(terrain, cache, files);
  ASSERT_TRUE(picture.layer1);
  EXPECT_FALSE(picture.layer1->transparent());
  EXPECT_FALSE(picture.layer2);

  // Type 1 switches to the two frames; background_name stays set but is no longer used for layer
  // 1.
  terrain.background_type = 1;
  terrain.background_a_name = "a";
  terrain.background_a_scrollh = true;
  terrain.background_a_scrollh_speed = 3;
  // This speed has no matching scrollv flag, so it must not count: speed1 comes out as (3, 0), not
  // (3, 5).
  terrain.background_a_scrollv_speed = 5;
  terrain.background_b = true;
  terrain.background_b_name = "b";
  terrain.background_b_scrollv = true;
  terrain.background_b_scrollv_speed = -2;
  Backdrop frames = Backdrop::load_for_terrain(terrain, cache, files);
  ASSERT_TRUE(frames.layer1 && frames.layer2);
  EXPECT_FALSE(frames.layer1->transparent());
  // The second frame is loaded as transparent although its file is fully opaque, while the first
  // is loaded as opaque.
  EXPECT_TRUE(frames.layer2->transparent());
  EXPECT_EQ(frames.speed1, (LayerVector{3, 0}));
  EXPECT_EQ(frames.speed2, (LayerVector{0, -2}));
  EXPECT_TRUE(frames.tone.neutral());

  // Missing and unnamed frames stay absent, without an error.
  terrain.background_a_name = "missing";
  terrain.background_b_name = "";
  Backdrop absent = Backdrop::load_for_terrain(terrain, cache, files);
  EXPECT_FALSE(absent.layer1);
  EXPECT_FALSE(absent.layer2);
}

}  // namespace
}  // namespace corvalen::gfx
