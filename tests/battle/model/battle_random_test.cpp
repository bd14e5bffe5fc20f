#include "battle/model/battle_random.hpp"

#include <gtest/gtest.h>

#include <utility>

#include "runtime/random/game_rng.hpp"

namespace corvalen::battle {
namespace {

// A percent roll is the generator's draw in 0..99, whatever form computes
// it: the same seed gives the same rolls and leaves the same state.
TEST(BattleRandomTest, PercentRollsAreTheGeneratorsRangeOfAHundred) {
  for (const std::uint32_t seed : {1u, 5489u, 0xdeadbeefu}) {
    runtime::GameRng rolled(seed);
    runtime::GameRng ranged(seed);
    for (int draw = 0; draw < 2000; ++draw) ASSERT_EQ(percent_roll(rolled), ranged.range(0, 99)) << seed << " " << draw;
    EXPECT_EQ(rolled.next_u32(), ranged.next_u32()) << seed;
  }
}

TEST(BattleRandomTest, ForcedPercentRollsDrawNothing) {
  runtime::GameRng forced(7);
  runtime::GameRng untouched(7);
  forced.forced = true;
  for (const auto& [value, expected] : {std::pair{150, 99}, std::pair{-4, 0}, std::pair{42, 42}}) {
    forced.forced_value = value;
    EXPECT_EQ(percent_roll(forced), expected) << value;
  }
  EXPECT_EQ(forced.next_u32(), untouched.next_u32());
}

}  // namespace
}  // namespace corvalen::battle
