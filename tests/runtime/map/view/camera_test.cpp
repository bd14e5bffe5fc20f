// The view that follows the player, and the pan.
#include <gtest/gtest.h>

#include <cstdint>

#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

// A 40 x 30 map; the set-up centres the view on the player where the map
// allows (the player 9 cells from the left, 7 from the top).
struct CameraWorld : test::MapWorld {
  CameraWorld(std::int32_t x, std::int32_t y) { load(test::MapBuilder(40, 30).build(), x, y); }

  std::int32_t display_x() const { return map.map_info.position_x; }
  std::int32_t display_y() const { return map.map_info.position_y; }
  void walk(std::int32_t dir4, std::int32_t frames) {
    input.dir4 = dir4;
    for (std::int32_t i = 0; i < frames; ++i) update_characters();
    input.dir4 = 0;
  }
};

TEST(Camera, FollowsOnlyTowardTheSideThePlayerIsOffCentre) {
  struct Case {
    const char* name;
    std::int32_t x;
    std::int32_t dir4;
    std::int32_t scrolled_x;
  };
  const Case cases[] = {
      {"centred, walking right", 20, 6, 256},
      {"centred, walking left", 20, 4, -256},
      {"left of centre, walking right", 2, 6, 0},
      {"right of centre at the edge, walking right", 37, 6, 0},
      {"centred, standing", 20, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CameraWorld world(c.x, 15);
    const std::int32_t x0 = world.display_x();
    const std::int32_t y0 = world.display_y();
    world.walk(c.dir4, 8);
    EXPECT_EQ(world.display_x() - x0, c.scrolled_x);
    EXPECT_EQ(world.display_y(), y0);
  }
}

TEST(Camera, WalkingDownScrollsEveryFrameOfTheStep) {
  CameraWorld world(20, 15);
  const std::int32_t y0 = world.display_y();
  world.input.dir4 = 2;
  world.update_characters();
  EXPECT_EQ(world.display_y() - y0, 32) << "speed 4 walks 32 sub-steps a frame";
}

TEST(Camera, JumpScrollsItsWholeLengthAndEndsOnWholeCells) {
  CameraWorld world(20, 15);
  world.map.map_info.position_x += 100;  // off the cell grid before the jump
  const std::int32_t x0 = world.display_x();
  MapUpdateContext frame = world.context();
  ASSERT_TRUE(world.map.jump_to(CharacterRef::player(), 22, 15, frame));
  world.update_characters();
  EXPECT_EQ(world.display_x() - x0, 2 * 24) << "two cells at speed 4's jump step";
  for (int i = 0; i < 10 && world.map.player.jumping; ++i) world.update_characters();
  EXPECT_FALSE(world.map.player.jumping);
  EXPECT_EQ(world.display_x(), 2816 + 512);
}

TEST(Camera, PanMovesTheViewAndTheMapEdgeStopsIt) {
  CameraWorld world(2, 15);
  ASSERT_EQ(world.display_x(), 0);
  GamePlayer& player = world.map.player;
  const std::int32_t start = player.pan_current_x;

  // Toward the left edge: nothing moves, and the distance stays.
  player.pan_finish_x = start + 320;
  world.update_characters();
  EXPECT_EQ(world.display_x(), 0);
  EXPECT_EQ(player.pan_current_x, start);

  // Toward the right: pan_speed (16) a frame until the finish.
  player.pan_finish_x = start - 40;
  world.update_characters();
  EXPECT_EQ(world.display_x(), 16);
  EXPECT_EQ(player.pan_current_x, start - 16);
  world.update_characters();
  world.update_characters();
  EXPECT_EQ(world.display_x(), 40);
  EXPECT_EQ(player.pan_current_x, start - 40);
  world.update_characters();
  EXPECT_EQ(world.display_x(), 40);
}

}  // namespace
}  // namespace corvalen::runtime
