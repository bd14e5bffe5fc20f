/*
 * Checks the generated map scene used for graphics tests: one seed must give the same picture each
 * time, and the scene must hold a varied load of tiles, characters and rain. Each picture is built
 * and drawn from scratch, so state carried between runs would show up as a difference.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/gfx/busy_map_scene.hpp"

namespace corvalen::gfx {
namespace {

std::shared_ptr<Bitmap> draw_scene(std::uint32_t seed) {
  const auto scene = test::build_busy_map_scene(seed);
  auto frame = Bitmap::create(test::kScreenWidth, test::kScreenHeight, false);
  test::draw_busy_map_scene(*scene, *frame);
  return frame;
}

TEST(BusyMapSceneTest, TheSeedFixesEveryPixel) {
  const auto first = draw_scene(3);
  EXPECT_TRUE(std::ranges::equal(first->pixels(), draw_scene(3)->pixels()));
  EXPECT_FALSE(std::ranges::equal(first->pixels(), draw_scene(4)->pixels()));
}

TEST(BusyMapSceneTest, HoldsWhatABusyMapShows) {
  const auto scene = test::build_busy_map_scene(1);
  EXPECT_GT(scene->lower.water_count, 0);
  EXPECT_GT(scene->lower.autotile_count, 0);
  EXPECT_TRUE(std::ranges::any_of(scene->lower.map_data, [](std::int16_t id) { return id >= 3000 && id < 4000; }));
  EXPECT_TRUE(std::ranges::any_of(scene->upper.cells, [](TileCell c) { return c.flag == kUpperAbove; }));
  EXPECT_EQ(scene->characters.size(), 40u);
  EXPECT_EQ(scene->rain.size(), 100u);
  // A scroll that is no multiple of 16 keeps the scene off the simple aligned case.
  EXPECT_NE(scene->lower.scroll_x % 16, 0);
}

}  // namespace
}  // namespace corvalen::gfx
