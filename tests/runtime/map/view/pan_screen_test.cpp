/*
 * Checks how pan_screen turns a PanTarget request into a pan target and a pan speed on a
 * GamePlayer. A test sets up a player, makes the call for a 320 by 240 pixel screen and reads back
 * the finish position and speeds. Positions count 256 units to a cell and 16 to a pixel. The last
 * argument switches the command on; with false the player must stay as it was.
 */
#include "runtime/map/view/pan_screen.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace corvalen::runtime {
namespace {

constexpr std::int32_t kWidth = 320;
constexpr std::int32_t kHeight = 240;

// Fields other than the position keep their defaults, among them the pan target (2304, 1792),
// which is 9 and 7 cells and the start of the relative cases.
GamePlayer player_at(std::int32_t x, std::int32_t y) {
  GamePlayer player;
  player.position_x = x;
  player.position_y = y;
  return player;
}

struct PanCase {
  const char* what;
  PanTarget request;
  std::int32_t finish_x;
  std::int32_t finish_y;
};

TEST(PanScreen, TargetsFromThePlayerOrFromTheCurrentTarget) {
  // Offsets are subtracted, so a positive x gives a smaller target: from the player's corner, 10 x
  // 256 - 16 x 16 = 2304. Centred from the target, x is (200 - 160) x 8 = 320 to subtract.
  const PanCase cases[] = {
      // 10 x 256 + 10 cells - 16 x 160 - 256; 8 x 256 + 8 cells (7.5 rounded
      // up) - 16 x 120 - 256.
      {"centred on the player", {.x = 160, .y = 120, .centre = true}, 2304, 1920},
      {"corner from the player", {.x = 16, .y = -8}, 2560 - 256, 2048 + 128},
      {"corner from the target", {.x = 16, .y = -8, .relative = true}, 2304 - 256, 1792 + 128},
      // The target moves by half the distance from the screen's centre, in 1/16 pixel.
      {"centred from the target", {.x = 200, .y = 100, .centre = true, .relative = true}, 2304 - 320, 1792 + 160},
  };
  for (const PanCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new player for each case, so that a relative request starts from the default target and
    // not from the previous case's result.
    GamePlayer player = player_at(10, 8);
    pan_screen(player, c.request, kWidth, kHeight, true);
    EXPECT_EQ(player.pan_finish_x, c.finish_x);
    EXPECT_EQ(player.pan_finish_y, c.finish_y);
  }
}

TEST(PanScreen, RealPositionFollowsTheStepAndTheJump) {
  GamePlayer walking = player_at(10, 8);
  walking.direction = 5;  // down-right, 64 sub-steps still to go
  walking.remaining_step = 64;
  pan_screen(walking, {}, kWidth, kHeight, true);
  // An empty request aims at the player's real position, which lies 64 units behind the cell on
  // both axes until the step ends.
  EXPECT_EQ(walking.pan_finish_x, 2560 - 64);
  EXPECT_EQ(walking.pan_finish_y, 2048 - 64);

  GamePlayer jumping = player_at(10, 8);
  jumping.jumping = true;
  jumping.begin_jump_x = 8;
  jumping.begin_jump_y = 8;
  jumping.remaining_step = 128;
  pan_screen(jumping, {}, kWidth, kHeight, true);
  // With 128 of 256 sub-steps left, half of the two-cell jump is still ahead: 2 x 128 = 256 units
  // short of cell 10. The jump keeps y at 8, so y has no such part.
  EXPECT_EQ(jumping.pan_finish_x, 2560 - 2 * 128);
  EXPECT_EQ(jumping.pan_finish_y, 2048);
}

// Speeds are magnitudes: the vertical distance is -300, yet the expected speed is 300. Per frame,
// time 4 divides by 5 frames, giving 1000 / 5 = 200 and 300 / 5 = 60.
TEST(PanScreen, SpeedByTime) {
  struct SpeedCase {
    const char* what;
    std::int32_t time;
    bool per_frame;
    double speed_x;
    double speed_y;
  };
  // A relative pan by (0, 0) keeps the target (2304 + 1000, 1792 - 300),
  // with the pan at (2304, 1792).
  const SpeedCase cases[] = {
      {"time 0 arrives in one frame", 0, false, 1000.0, 300.0},
      {"per frame over t + 1 frames", 4, true, 200.0, 60.0},
      {"fixed speed 16 t / 1000", 125, false, 2.0, 2.0},
      {"fixed speed at least 1", 10, false, 1.0, 1.0},
      {"a time of -1 counts as one frame", -1, true, 1000.0, 300.0},
      {"a time below -1 never turns the speed round", -5, true, 1000.0, 300.0},
  };
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(c.what);
    GamePlayer player;
    player.pan_finish_x = 2304 + 1000;
    player.pan_finish_y = 1792 - 300;
    pan_screen(player, {.time = c.time, .per_frame = c.per_frame, .relative = true}, kWidth, kHeight, true);
    EXPECT_EQ(player.pan_finish_x, 2304 + 1000);
    EXPECT_DOUBLE_EQ(player.maniac_horizontal_pan_speed, c.speed_x);
    EXPECT_DOUBLE_EQ(player.maniac_vertical_pan_speed, c.speed_y);
    // The smooth position starts at the current pan, not at the target, so the movement begins
    // where the screen is.
    EXPECT_DOUBLE_EQ(player.pan_smooth_x, 2304.0);
  }
}

// The default time of 0 means arrival in one frame, so a distance of 0 gives speed 0; the minimum
// of 1 for fixed speeds does not apply here.
TEST(PanScreen, TargetEqualToThePanGivesSpeedZero) {
  GamePlayer player;
  pan_screen(player, {.relative = true}, kWidth, kHeight, true);
  EXPECT_EQ(player.pan_finish_x, player.pan_current_x);
  EXPECT_DOUBLE_EQ(player.maniac_horizontal_pan_speed, 0.0);
  EXPECT_DOUBLE_EQ(player.maniac_vertical_pan_speed, 0.0);
}

TEST(PanScreen, NothingWithoutTheManiacSetting) {
  GamePlayer player = player_at(10, 8);
  // Moved off its default so that a stray copy into another field would show in the comparison of
  // the whole player.
  player.pan_current_x = 100;
  const GamePlayer before = player;
  pan_screen(player, {.x = 160, .y = 120, .time = 5, .per_frame = true, .centre = true}, kWidth, kHeight, false);
  EXPECT_EQ(player, before);
}

TEST(PanScreen, FarTargetsSaturate) {
  // Cell 2,000,000,000 times 256 is far beyond 32 bits. The request has the opposite sign and is
  // subtracted, so both parts push the same way and the result must stop at the limit, not wrap.
  GamePlayer player = player_at(2'000'000'000, -2'000'000'000);
  pan_screen(player, {.x = -2'000'000'000, .y = 2'000'000'000, .centre = true}, kWidth, kHeight, true);
  EXPECT_EQ(player.pan_finish_x, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(player.pan_finish_y, std::numeric_limits<std::int32_t>::min());
}

}  // namespace
}  // namespace corvalen::runtime
