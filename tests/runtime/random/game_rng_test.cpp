/*
 * Checks GameRng's raw 32-bit output, its ranges and its variance helper. Where the number of
 * draws matters, a second generator with the same seed runs alongside: if a call takes one draw
 * too many or too few, the closing next_u32 values disagree.
 */
#include "runtime/random/game_rng.hpp"

#include <gtest/gtest.h>

namespace corvalen::runtime {
namespace {

TEST(GameRng, PublishedSequenceForTheDefaultSeed) {
  GameRng rng;
  EXPECT_EQ(rng.next_u32(), 3499211612u);
  EXPECT_EQ(rng.next_u32(), 581869302u);
  // Two outputs are already taken and 9997 more make 9999, so the next one is the 10000th.
  for (int i = 3; i < 10000; ++i) rng.next_u32();
  EXPECT_EQ(rng.next_u32(), 4123659995u);

  rng.seed(5489);
  EXPECT_EQ(rng.next_u32(), 3499211612u);
}

TEST(GameRng, RangeRejectsBelowTheThreshold) {
  // 0..99: outputs below (2^32 - 100) mod 100 = 96 are drawn again.
  GameRng rng(1);
  GameRng raw(1);
  for (int i = 0; i < 200; ++i) {
    std::uint32_t output = raw.next_u32();
    while (output < 96) output = raw.next_u32();
    EXPECT_EQ(rng.range(0, 99), static_cast<std::int32_t>(output % 100));
  }
  EXPECT_EQ(rng.next_u32(), raw.next_u32());
}

TEST(GameRng, DegenerateAndWholeRanges) {
  GameRng rng;
  GameRng raw;
  EXPECT_EQ(rng.range(3, 3), 3);
  // A range of one value still uses up a draw.
  raw.next_u32();
  const std::uint32_t output = raw.next_u32();
  // The 2^32 possible values do not fit a 32-bit span, so the output is used whole: 0 becomes
  // -2147483648 and 4294967295 becomes 2147483647.
  EXPECT_EQ(rng.range(-2147483647 - 1, 2147483647), static_cast<std::int32_t>(output - 2147483648u));
  EXPECT_EQ(rng.next_u32(), raw.next_u32());
  // forced mode is for the callers that honour it
  rng.forced = true;
  rng.forced_value = 7;
  EXPECT_NE(rng.range(100, 200), 7);
}

TEST(GameRng, Variance) {
  GameRng rng(42);
  for (int i = 0; i < 500; ++i) {
    // The spread is 100 * 3 / 10 = 30 around the base, so 85 to 115. Below, 1 * 1 / 10 = 0 is
    // raised to 1, giving 1 or 2.
    const std::int32_t value = rng.apply_variance(100, 3, false);
    EXPECT_GE(value, 85);
    EXPECT_LE(value, 115);
    const std::int32_t small = rng.apply_variance(1, 1, false);
    EXPECT_TRUE(small == 1 || small == 2) << small;
  }
  GameRng untouched(42);
  GameRng reference(42);
  // A zero value or a zero variance returns the input without a draw.
  EXPECT_EQ(untouched.apply_variance(0, 5, false), 0);
  EXPECT_EQ(untouched.apply_variance(50, 0, true), 50);
  EXPECT_EQ(untouched.next_u32(), reference.next_u32());
  // allowed non-positive values vary too: -100 * 3 / 10 = -30 gives spread 1
  GameRng negative(42);
  const std::int32_t varied = negative.apply_variance(-100, 3, true);
  EXPECT_TRUE(varied == -100 || varied == -99) << varied;
}

}  // namespace
}  // namespace corvalen::runtime
