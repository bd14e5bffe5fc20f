/*
 * Checks how scrolling the display carries the rest of the view with it. A scroll is first cut to
 * the map's edges or wrapped on a looping axis; the distance that remains then shifts the screen's
 * pan pair, the pictures locked to the map and the panorama. Display positions count 256 units a
 * cell, or 16 a pixel, and panorama offsets count 32 a pixel, which explains most expected
 * numbers. The panorama tests also cover auto-scroll, the choice between the map's and an event's
 * panorama, and the size report that places a panorama whose size was not yet known.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/base/engine_rules.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/pictures/game_pictures.hpp"
#include "runtime/screen/game_screen.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

constexpr std::int32_t k2003 = engine_flags::kRpg2003;
constexpr std::int32_t k2000 = engine_flags::kRpg2000;

// A map on a 320 x 240 screen, a picture locked to the map, one that is
// not and one locked on map layer 0.
struct ScrollWorld {
  GameMap map;
  GameScreen screen;
  GamePictures pictures;

  // Assigns the map without running setup, so the display, the pan pair and the panorama offsets
  // all start from their defaults.
  explicit ScrollWorld(std::int32_t width, std::int32_t height = 15, std::int32_t scroll_type = 0) {
    map.loaded_map = test::MapBuilder(width, height).scroll_type(scroll_type).build();
    for (std::int32_t id = 1; id <= 3; ++id) {
      GamePicture picture = GamePicture::make(id);
      // Start, current and finish begin equal, so a test can see that a scroll shifts all three
      // and not just the drawn position.
      picture.start_x = picture.current_x = picture.finish_x = 100;
      picture.start_y = picture.current_y = picture.finish_y = 50;
      picture.fixed_to_map = id != 2;
      if (id == 3) picture.map_layer = 0;
      pictures.list.push_back(picture);
    }
  }

  void scroll(std::int32_t dx, std::int32_t dy, std::int32_t flags = k2003) {
    map.scroll_by(dx, dy, screen, pictures, false, 320, 240, flags);
  }
  // Describes the panorama of the map itself; a width and height of 0 leave its size unknown until
  // set_parallax_size reports it.
  void panorama(bool loop_x, bool loop_y, std::int32_t width, std::int32_t height) {
    map.loaded_map.parallax_flag = true;
    map.loaded_map.parallax_name = "Sky";
    map.loaded_map.parallax_loop_x = loop_x;
    map.loaded_map.parallax_loop_y = loop_y;
    map.panorama_width = width;
    map.panorama_height = height;
  }
};

TEST(MapScroll, RightEdgeOfANonLoopingMapChangesNothing) {
  // Twenty cells are 5120 units, exactly the width of the screen, so there is no room to scroll.
  // The pan value of 7 is a marker that must survive untouched.
  ScrollWorld world(20);
  world.screen.pan_x = 7;
  world.scroll(16, 0);
  EXPECT_EQ(world.map.map_info.position_x, 0);
  EXPECT_EQ(world.screen.pan_x, 7);
  EXPECT_EQ(world.pictures.list[0].current_x, 100);
}

TEST(MapScroll, MovesDisplayScreenPairAndLockedPictures) {
  ScrollWorld world(40, 30);
  world.scroll(32, -8);  // y is already at the top: only x moves
  EXPECT_EQ(world.map.map_info.position_x, 32);
  EXPECT_EQ(world.map.map_info.position_y, 0);
  // The pair moves against the scroll and wraps at one screen width: 0 - 32 becomes 5088. The full
  // scroll further down adds up to 5120 by 3840, one whole screen on each axis, which brings both
  // values back to 0.
  EXPECT_EQ(world.screen.pan_x, 5120 - 32);
  EXPECT_EQ(world.screen.pan_y, 0);
  const GamePicture& locked = world.pictures.list[0];
  // 32 units at 16 a pixel move the locked picture 2 pixels to the left, from 100 to 98.
  EXPECT_DOUBLE_EQ(locked.start_x, 98);
  EXPECT_DOUBLE_EQ(locked.current_x, 98);
  EXPECT_DOUBLE_EQ(locked.finish_x, 98);
  EXPECT_DOUBLE_EQ(locked.current_y, 50);
  EXPECT_DOUBLE_EQ(world.pictures.list[1].current_x, 100);
  EXPECT_DOUBLE_EQ(world.pictures.list[2].current_x, 100);

  // Past the far edges only the distance actually scrolled counts.
  world.scroll(100000, 100000);
  // The display was at 32, so only 5088 of the 100000 units are used. The locked picture ends 320
  // pixels from where it started, the total of both scrolls.
  EXPECT_EQ(world.map.map_info.position_x, 40 * 256 - 5120);
  EXPECT_EQ(world.map.map_info.position_y, 30 * 256 - 3840);
  EXPECT_DOUBLE_EQ(world.pictures.list[0].current_x, 100 - 320);
  EXPECT_DOUBLE_EQ(world.pictures.list[0].finish_y, 50 - 240);
  EXPECT_EQ(world.screen.pan_x, 0);
  EXPECT_EQ(world.screen.pan_y, 0);
}

TEST(MapScroll, LoopingAxisKeepsTheSignOfItsRemainder) {
  ScrollWorld world(20, 15, 2);
  world.scroll(-16, 0);
  EXPECT_EQ(world.map.map_info.position_x, -16);
  EXPECT_EQ(world.screen.pan_x, 16);
  // One full turn of the map: -16 - 5120 leaves a remainder of -16, and the display is not lifted
  // into the positive range. The picture does not wrap, so it moves 1 pixel and then another 320.
  world.scroll(-20 * 256, 0);
  EXPECT_EQ(world.map.map_info.position_x, -16);
  EXPECT_DOUBLE_EQ(world.pictures.list[0].current_x, 101 + 320);
}

TEST(MapScroll, SavedDisplayAtTheLimitsSaturates) {
  ScrollWorld world(40);
  world.map.map_info.position_x = 2147483647;
  world.scroll(2147483647, 0);
  EXPECT_EQ(world.map.map_info.position_x, 40 * 256 - 5120);
  ScrollWorld looping(40, 15, 3);
  looping.map.map_info.position_y = -2147483647 - 1;
  looping.scroll(0, -2147483647 - 1);
  // Two lowest values add up to -2^32, whose remainder by 3840 is -256. The sum needs 64 bits,
  // both in this expression and in the scroll.
  EXPECT_EQ(looping.map.map_info.position_y, -((std::int64_t{1} << 32) % (15 * 256)));
}

TEST(MapPanorama, LoopingPanoramaMovesAtHalfSpeedAndWraps) {
  ScrollWorld world(40);
  world.panorama(true, false, 640, 480);
  world.scroll(8, 0);
  EXPECT_EQ(world.map.panorama_offset_x, 8);
  // The panorama is 640 * 32 = 20480 units wide, so 20476 + 8 passes its end by 4.
  world.map.panorama_offset_x = 20476;
  world.scroll(8, 0);
  EXPECT_EQ(world.map.panorama_offset_x, 4);
}

TEST(MapPanorama, AutoScrollBySpeed) {
  ScrollWorld world(20);
  world.panorama(true, true, 640, 480);
  world.map.loaded_map.parallax_auto_loop_x = true;
  // A speed stands for a power of two with its sign kept: 3 moves 8 units and -2 moves -4. From 0
  // the latter wraps to 15360 - 4.
  world.map.loaded_map.parallax_sx = 3;
  world.map.loaded_map.parallax_auto_loop_y = true;
  world.map.loaded_map.parallax_sy = -2;
  world.map.update_panorama_scroll();
  EXPECT_EQ(world.map.panorama_offset_x, 8);
  EXPECT_EQ(world.map.panorama_offset_y, 480 * 32 - 4);

  // Without auto-scroll, or without a loop, nothing moves.
  world.map.loaded_map.parallax_loop_x = false;
  // Each axis now lacks a different condition: x has auto-scroll without a loop, y a loop without
  // auto-scroll.
  world.map.loaded_map.parallax_auto_loop_y = false;
  world.map.update_panorama_scroll();
  EXPECT_EQ(world.map.panorama_offset_x, 8);
  EXPECT_EQ(world.map.panorama_offset_y, 480 * 32 - 4);

  // A speed from a save far past 8 still wraps.
  world.map.loaded_map.parallax_loop_x = true;
  world.map.loaded_map.parallax_sx = -2147483647 - 1;
  world.map.update_panorama_scroll();
  // The step is held at -2147483647, and the remainder keeps its sign, so the expected offset is
  // -12279 and not a value from 0 up.
  EXPECT_EQ(world.map.panorama_offset_x, (8 - 2147483647) % 20480);
}

TEST(MapPanorama, EventPanoramaTakesPrecedenceAndNoNameDoesNothing) {
  ScrollWorld world(40);
  world.panorama(false, false, 640, 480);
  // With no name on either the map or an event, neither the scroll nor the auto-scroll may touch
  // the offset.
  world.map.loaded_map.parallax_name.clear();
  world.map.panorama_offset_x = 5;
  world.scroll(64, 0);
  world.map.update_panorama_scroll();
  EXPECT_EQ(world.map.panorama_offset_x, 5);

  world.map.map_info.parallax_name = "Clouds";
  world.map.map_info.parallax_horz = true;
  world.map.map_info.parallax_horz_auto = true;
  // Speed 1 moves 2 units, so 5 becomes 7. The map's own loop flags are off, which shows that the
  // event's settings are the ones used.
  world.map.map_info.parallax_horz_speed = 1;
  world.map.update_panorama_scroll();
  EXPECT_EQ(world.map.panorama_offset_x, 7);
}

TEST(MapPanorama, FollowsTheDisplayOfANonLoopingMap) {
  // 640-pixel map, 480-pixel panorama: it covers its 160 spare pixels
  // over the map's 320 pixels of scroll range.
  ScrollWorld world(40, 15);
  world.panorama(false, false, 480, 240);
  world.scroll(2560, 0);
  // The display is halfway through its 5120 units, so the panorama shows half of its 160 spare
  // pixels: 80 * 32 = 2560. Scrolling back to a quarter of the way gives 40 * 32 = 1280.
  EXPECT_EQ(world.map.panorama_offset_x, 2560);
  world.scroll(-1280, 0);
  EXPECT_EQ(world.map.panorama_offset_x, 1280);

  // A display beyond the scroll range (from a save): wrapped under the
  // 2000 rules only.
  world.map.map_info.position_x = 20000;
  world.map.update_panorama_x(false, 320, k2003);
  EXPECT_EQ(world.map.panorama_offset_x, 20000);
  world.map.update_panorama_x(false, 320, k2000);
  EXPECT_EQ(world.map.panorama_offset_x, 20000 - 15360);

  // A panorama no wider than the screen, or a map that fits, stays at 0.
  world.map.panorama_width = 320;
  world.map.update_panorama_x(false, 320, k2003);
  EXPECT_EQ(world.map.panorama_offset_x, 0);
  // The panorama is taller than the screen, but 15 rows are exactly 240 pixels, so the map has no
  // vertical range to follow.
  world.map.panorama_height = 480;
  world.map.map_info.position_y = 100;
  world.map.update_panorama_y(false, 240);
  EXPECT_EQ(world.map.panorama_offset_y, 0);

  // Huge values from a save saturate instead of overflowing.
  ScrollWorld wide(20, 15);
  wide.map.loaded_map.width = 1000000;
  wide.panorama(false, false, 2147483647, 240);
  wide.map.map_info.position_x = 2147483647;
  wide.map.update_panorama_x(false, 320, k2003);
  EXPECT_EQ(wide.map.panorama_offset_x, 2147483647);
}

TEST(MapPanorama, SizeReportPlacesAPendingPanorama) {
  ScrollWorld world(20, 15, 3);
  world.panorama(true, true, 0, 0);
  // One panorama width plus 96 wraps to 96, and the negative y comes up from the far end at 15360
  // - 64. The size report does this without any scroll taking place.
  world.map.map_info.position_x = 640 * 32 + 96;
  world.map.map_info.position_y = -64;
  world.map.set_parallax_size(640, 480, false, 320, 240, k2003);
  EXPECT_EQ(world.map.panorama_width, 640);
  EXPECT_EQ(world.map.panorama_offset_x, 96);
  EXPECT_EQ(world.map.panorama_offset_y, 480 * 32 - 64);
  EXPECT_FALSE(world.map.panorama_reset_pending);

  // Later reports normalise the offsets under the 2000 rules only.
  world.map.panorama_offset_x = -100;
  world.map.set_parallax_size(640, 480, false, 320, 240, k2003);
  EXPECT_EQ(world.map.panorama_offset_x, -100);
  world.map.set_parallax_size(640, 480, false, 320, 240, k2000);
  EXPECT_EQ(world.map.panorama_offset_x, 20480 - 100);

  // A following panorama is placed by the display.
  ScrollWorld following(40, 15);
  following.panorama(false, true, 0, 0);
  following.map.map_info.position_x = 1280;
  following.map.set_parallax_size(960, 240, false, 320, 240, k2003);
  // The display is 80 pixels in, and 2560 is 80 panorama pixels as well. The 640 spare pixels
  // exceed the map's 320 pixels of range, and the panorama then moves no faster than the map.
  EXPECT_EQ(following.map.panorama_offset_x, 2560);
}

}  // namespace
}  // namespace corvalen::runtime
