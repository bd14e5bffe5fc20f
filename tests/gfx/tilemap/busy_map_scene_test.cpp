/*
 * Builds a busy map scene from a seed, draws it and checks the finished frame. The same seed must
 * give the same pixels, whether the scene is built anew or drawn a second time, and another seed
 * must change them. One frame is compared with a golden image, and the last test checks that this
 * same seed 1 fills the scene with the things the image is meant to cover.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/base/golden.hpp"
#include "support/gfx/busy_map_scene.hpp"

namespace corvalen::gfx {
namespace {

std::vector<Pixel> draw_scene(std::uint32_t seed) {
  const auto scene = test::build_busy_map_scene(seed);
  test::draw_busy_map_scene(*scene);
  const auto pixels = scene->context.frame.pixels();
  // The pixels are copied out because the scene goes away when the function returns.
  return {pixels.begin(), pixels.end()};
}

TEST(BusyMapSceneTest, TheSeedFixesEveryPixel) {
  const auto first = draw_scene(3);
  EXPECT_EQ(first, draw_scene(3));
  EXPECT_NE(first, draw_scene(4));
}

// Drawing the same scene again gives the same frame: nothing of the last
// frame shows through, and the kept window and overlay pieces draw as new.
TEST(BusyMapSceneTest, AFrameComposedAgainIsTheSame) {
  const auto scene = test::build_busy_map_scene(1);
  test::draw_busy_map_scene(*scene);
  const auto pixels = scene->context.frame.pixels();
  // The second draw writes into the same frame, so the first result has to be copied before it.
  const std::vector<Pixel> first(pixels.begin(), pixels.end());
  test::draw_busy_map_scene(*scene);
  EXPECT_TRUE(std::ranges::equal(first, scene->context.frame.pixels()));
}

TEST(BusyMapSceneTest, ComposesTheGoldenFrame) {
  const auto frame = draw_scene(1);
  EXPECT_TRUE(test::matches_golden_image("gfx", "BusyMapFrame", test::kScreenWidth, test::kScreenHeight, frame));
}

TEST(BusyMapSceneTest, HoldsWhatABusyMapShows) {
  const auto scene = test::build_busy_map_scene(1);
  EXPECT_GT(scene->lower.water_count, 0);
  EXPECT_GT(scene->lower.autotile_count, 0);
  EXPECT_TRUE(std::ranges::any_of(scene->lower.map_data, [](std::int16_t id) { return id >= 3000 && id < 4000; }));
  EXPECT_TRUE(std::ranges::any_of(scene->upper.cells, [](TileCell c) { return c.flag == kUpperAbove; }));
  EXPECT_EQ(scene->characters.size(), 40u);
  EXPECT_EQ(scene->rain.size(), 100u);
  // A scroll that is no multiple of 16 makes the frame begin partway through a tile.
  EXPECT_NE(scene->lower.scroll_x % 16, 0);
  EXPECT_TRUE(scene->context.fps_overlay.visible);
  EXPECT_NE(scene->message.system_graphic, nullptr);
}

}  // namespace
}  // namespace corvalen::gfx
