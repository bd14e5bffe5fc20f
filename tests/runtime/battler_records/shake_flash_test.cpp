#include "runtime/battler_records/shake_flash.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace corvalen::runtime {
namespace {

TEST(ShakeFlash, ShakeWithOneFrameLeftEndsAtOffsetZero) {
  std::int32_t offset = 7;
  std::int32_t frames = 1;
  update_shake(offset, frames, 5, 5);
  EXPECT_EQ(offset, 0);
  EXPECT_EQ(frames, 0);
  // Without frames nothing moves.
  offset = 3;
  update_shake(offset, frames, 5, 5);
  EXPECT_EQ(offset, 3);
  EXPECT_EQ(frames, 0);
}

TEST(ShakeFlash, ShakeOffsetFollowsTheSineWithinItsStep) {
  // Strength 9, speed 9: amplitude 19, step 19 x 9 / 8 + 1 = 22.
  // frames 10: phase 10 x 44 = 440 rem 256 = 184; sin(-pi x 184 / 128) > 0.
  struct Case {
    std::int32_t previous, frames, strength, speed, expected;
  };
  const std::vector<Case> cases = {
      {0, 10, 9, 9, 18},     // phase 440 rem 256 = 184: 19 x sin(-184 pi / 128)
      {-40, 10, 9, 9, -18},  // the same swing, at most 22 from -40
      {0, 5, 1, 0, -1},      // amplitude 3 wants -2, step 0 + 1 allows -1
      {100, 3, 2, 1, 99},    // far from the swing: one pixel a frame back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.previous);
    EXPECT_EQ(shake_offset(c.previous, c.frames, c.strength, c.speed), c.expected);
  }
  // A whole shake stays within the amplitude and the step.
  std::int32_t offset = 0;
  std::int32_t frames = 60;
  for (int i = 0; i < 59; ++i) {
    const std::int32_t before = offset;
    update_shake(offset, frames, 9, 9);
    EXPECT_LE(offset - before, 22);
    EXPECT_GE(offset - before, -22);
    EXPECT_LE(offset, 19);
    EXPECT_GE(offset, -19);
  }
}

TEST(ShakeFlash, ExtremeStrengthAndSpeedMoveAtMostOneStep) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  for (std::int32_t strength : {kMin, -1, 0, kMax}) {
    for (std::int32_t speed : {kMin, 0, kMax}) {
      // The step in 64 bits, as wide as any 32-bit strength and speed need.
      const std::int64_t step = std::llabs((2 * std::int64_t{strength} + 1) * speed / 8 + 1);
      for (std::int32_t frames : {1, 2, kMax}) {
        for (std::int32_t previous : {0, kMax, kMin}) {
          SCOPED_TRACE(testing::Message() << strength << " " << speed << " " << frames << " " << previous);
          const std::int64_t moved = std::int64_t{shake_offset(previous, frames, strength, speed)} - previous;
          EXPECT_LE(std::llabs(moved), step);
        }
      }
    }
  }
}

TEST(ShakeFlash, FlashFadesOverItsFrames) {
  double level = 30;
  std::int32_t frames = 3;
  const std::vector<double> expected = {20, 10, 0};
  for (double want : expected) {
    update_flash(level, frames);
    EXPECT_DOUBLE_EQ(level, want);
  }
  EXPECT_EQ(frames, 0);

  // A level without frames ends at once; no level leaves the frames alone.
  level = 12;
  frames = -3;
  update_flash(level, frames);
  EXPECT_EQ(level, 0);
  EXPECT_EQ(frames, 0);
  frames = 5;
  update_flash(level, frames);
  EXPECT_EQ(frames, 5);
}

TEST(ShakeFlash, CombinedStepRunsBoth) {
  std::int32_t offset = 4;
  std::int32_t shake_frames = 1;
  double level = 31;
  std::int32_t flash_frames = 1;
  update_shake_and_flash(offset, shake_frames, 3, 3, level, flash_frames);
  EXPECT_EQ(offset, 0);
  EXPECT_EQ(shake_frames, 0);
  EXPECT_EQ(level, 0);
  EXPECT_EQ(flash_frames, 0);
}

}  // namespace
}  // namespace corvalen::runtime
