/*
 * Drives the per-frame character helpers directly on hand-filled GameCharacter records, with no
 * map or world behind them. The cases cover three counters that advance by one call per frame: the
 * flash that fades, the stop count that tells standing from walking, and the animation count that
 * decides when the graphic changes. The stop count feeds the animation, since a value of 0 means
 * walking and picks the shorter period. Extreme values check that counters and directions stay in
 * range instead of overflowing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "runtime/map/characters/character_motion.hpp"
#include "runtime/map/characters/game_character.hpp"

namespace corvalen::runtime {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Each frame takes off the level divided by the frames left: 30 - 30/3 = 20, 20 - 20/2 = 10, 10 -
// 10/1 = 0. The values are whole, so comparing doubles exactly is sound here. The fourth call
// shows that a finished flash stays at 0 and its time does not go negative.
TEST(CharacterMotionTest, FlashFadesByEqualSharesAndEnds) {
  GameCharacter character;
  character.flash_current_level = 30.0;
  character.flash_time_left = 3;
  std::vector<double> levels;
  for (int frame = 0; frame < 4; ++frame) {
    decay_flash(character);
    levels.push_back(character.flash_current_level);
  }
  EXPECT_EQ(levels, (std::vector<double>{20.0, 10.0, 0.0, 0.0}));
  EXPECT_EQ(character.flash_time_left, 0);

  // A level left without time ends at once, whatever the time says.
  character.flash_current_level = 12.0;
  character.flash_time_left = -4;
  decay_flash(character);
  EXPECT_EQ(character.flash_current_level, 0.0);
  EXPECT_EQ(character.flash_time_left, 0);
}

TEST(CharacterMotionTest, StandingCountGrowsUnlessPausedOrFrozen) {
  struct Case {
    std::int32_t stop_count;
    bool pause;
    bool forced_route;
    bool frozen;
    std::int32_t expected;
  };
  const Case cases[] = {
      {5, false, false, false, 6},
      {5, true, false, false, 5},   // started by a trigger: holds
      {0, true, false, false, 1},   // except from 0
      {5, true, true, false, 6},    // or while a forced route runs
      {5, false, false, true, 5},   // pages frozen while busy
      {5, false, true, true, 6},
      {kMax, false, false, false, kMax},  // saturates
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stop " << c.stop_count << " pause " << c.pause << " forced " << c.forced_route
                                    << " frozen " << c.frozen);
    GameCharacter character;
    character.stop_count = c.stop_count;
    character.pause = c.pause;
    // A running forced route wins over both the pause and the frozen pages, which is why both rows
    // that combine them still grow from 5 to 6.
    character.move_route_overwrite = c.forced_route;
    count_standing_frame(character, c.frozen);
    EXPECT_EQ(character.stop_count, c.expected);
  }
}

TEST(CharacterMotionTest, StandingCharacterReturnsToARestingFrameAndHolds) {
  GameCharacter character;
  character.move_speed = 4;  // walk period 6, stand-still period 8
  character.anim_frame = 2;
  // Any stop count other than 0 means standing, so the period of 8 applies here and not the walk
  // period of 6.
  character.stop_count = 5;
  std::vector<std::int32_t> frames;
  for (int frame = 0; frame < 20; ++frame) {
    animate_character(character);
    frames.push_back(character.anim_frame);
  }
  // Frame 2 is not a resting frame: it changes after 8 frames and then
  // holds on 3.
  EXPECT_EQ(frames[6], 2);
  EXPECT_EQ(frames[7], 3);
  EXPECT_EQ(frames.back(), 3);
  // Twelve more frames pass after the change, yet the count rests at 5, one short of the walk
  // period of 6, instead of running on.
  EXPECT_EQ(character.anim_count, 5);
}

TEST(CharacterMotionTest, WalkingAndContinuousCharactersKeepStepping) {
  struct Case {
    std::int32_t animation_type;
    std::int32_t stop_count;
    std::int32_t frames_per_change;
  };
  // Walking (stop count 0) changes every walk period; a standing
  // continuous stepper every stand-still period.
  for (const Case& c : {Case{0, 0, 6}, Case{1, 7, 8}, Case{3, 7, 8}}) {
    SCOPED_TRACE(testing::Message() << "type " << c.animation_type);
    GameCharacter character;
    character.move_speed = 4;
    character.animation_type = c.animation_type;
    character.stop_count = c.stop_count;
    // Runs one frame less than the period, so the checks below pin the change to the exact frame
    // on which it is due.
    for (int frame = 1; frame < c.frames_per_change; ++frame) animate_character(character);
    EXPECT_EQ(character.anim_frame, 1);
    animate_character(character);
    EXPECT_EQ(character.anim_frame, 2);
    EXPECT_EQ(character.anim_count, 0);
  }
}

TEST(CharacterMotionTest, PausedJumpingAndFixedGraphicsHoldTheirFrame) {
  GameCharacter paused;
  paused.anim_paused = 1;
  paused.anim_frame = 3;
  paused.anim_count = 4;
  animate_character(paused);
  // A paused animation does not keep frame 3: it goes back to the resting frame 1 and drops the
  // partial count.
  EXPECT_EQ(paused.anim_frame, 1);
  EXPECT_EQ(paused.anim_count, 0);

  GameCharacter fixed_jumper;
  fixed_jumper.animation_type = 4;
  fixed_jumper.jumping = true;
  fixed_jumper.anim_frame = 3;
  animate_character(fixed_jumper);
  EXPECT_EQ(fixed_jumper.anim_frame, 3);

  GameCharacter never_steps;
  never_steps.animation_type = 6;
  never_steps.anim_count = 2;
  // Thirty frames outlast the longest period in the speed tables, 16, so a graphic that could step
  // would have changed by now.
  for (int frame = 0; frame < 30; ++frame) animate_character(never_steps);
  EXPECT_EQ(never_steps.anim_frame, 1);
  EXPECT_EQ(never_steps.anim_count, 2);
}

TEST(CharacterMotionTest, AnimationCountSaturatesAndTurnsStayInRange) {
  GameCharacter character;
  character.animation_type = 1;
  character.move_speed = 4;
  // Adding 1 to this count would overflow. It has to count as past the period, so the change
  // happens at once; the frame, 3 modulo 4, then moves on to 0.
  character.anim_count = kMax;
  character.anim_frame = kMax;
  animate_character(character);
  EXPECT_EQ(character.anim_count, 0);
  EXPECT_EQ(character.anim_frame, 0);

  // Directions 0 to 3 are quarter turns that wrap: 3 + 1 gives 0 and 1 + 2 gives 3. Out-of-range
  // input must wrap too, without signed overflow: kMax is 3 modulo 4, so one more turn gives 0.
  EXPECT_EQ(turned(3, 1), 0);
  EXPECT_EQ(turned(0, 3), 3);
  EXPECT_EQ(turned(1, 2), 3);
  EXPECT_EQ(turned(-1, 1), 0);
  EXPECT_EQ(turned(kMax, 1), 0);
}

}  // namespace
}  // namespace corvalen::runtime
