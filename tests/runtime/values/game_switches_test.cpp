/*
 * Tests the switch store, whose ids start at 1. Writes grow it to the id written, reads outside it
 * give off, and ids below 1 or above limits::kMaxSwitchId are ignored. Its save form is a flag set
 * in which switch id n sits at index n - 1.
 */
#include "runtime/values/game_switches.hpp"

#include <gtest/gtest.h>

#include "lcf/limits.hpp"

namespace corvalen::runtime {
namespace {

TEST(GameSwitches, GrowsToTheWrittenIdAndReadsOffOutside) {
  GameSwitches switches;
  EXPECT_TRUE(switches.set(130, true));
  EXPECT_EQ(switches.size(), 130u);
  EXPECT_TRUE(switches.get(130));
  EXPECT_FALSE(switches.get(131));
  EXPECT_FALSE(switches.get(129));
  EXPECT_FALSE(switches.get(0));
  // Eight flags fit a byte: 16 bytes hold 128, and the last two need a 17th.
  EXPECT_EQ(switches.to_save().packed().size(), 17u);  // 130 flags
  EXPECT_FALSE(switches.toggle(0));
  EXPECT_FALSE(switches.set(-4, true));
  EXPECT_EQ(switches.size(), 130u);
  // toggle returns the new state: 130 was on and goes off, while 140 lies outside, counts as off,
  // and so grows the store and turns on.
  EXPECT_FALSE(switches.toggle(130));
  EXPECT_TRUE(switches.toggle(140));
  EXPECT_EQ(switches.size(), 140u);
}

TEST(GameSwitches, RangesGrowToTheirLastIdEvenWhenEmpty) {
  GameSwitches switches;
  switches.set_range(0, 3, true);
  EXPECT_EQ(switches.size(), 3u);
  EXPECT_TRUE(switches.get(1) && switches.get(2) && switches.get(3));

  GameSwitches reversed;
  // The range ends before it starts, so no switch is set, yet the store grows to the last id, 4.
  reversed.set_range(5, 4, true);
  EXPECT_EQ(reversed.size(), 4u);
  for (int id = 1; id <= 4; ++id) EXPECT_FALSE(reversed.get(id));

  // Switches 1 to 3 are on before this call, so 2 and 3 go off while the newly added 4 and 5 turn
  // on.
  switches.toggle_range(2, 5);
  EXPECT_TRUE(switches.get(1));
  EXPECT_FALSE(switches.get(2));
  EXPECT_FALSE(switches.get(3));
  EXPECT_TRUE(switches.get(4));
  EXPECT_TRUE(switches.get(5));
}

TEST(GameSwitches, CapIgnoresWritesAboveAndBoundsRanges) {
  GameSwitches switches;
  EXPECT_FALSE(switches.set(limits::kMaxSwitchId + 1, true));
  EXPECT_EQ(switches.size(), 0u);
  EXPECT_TRUE(switches.set(limits::kMaxSwitchId, true));
  EXPECT_TRUE(switches.get(limits::kMaxSwitchId));

  GameSwitches whole;
  // The largest span of ids has to be cut to 1 up to the cap before it is walked; a 32-bit counter
  // could not step past 2147483647.
  whole.set_range(-2147483647 - 1, 2147483647, true);
  EXPECT_EQ(whole.size(), static_cast<std::uint64_t>(limits::kMaxSwitchId));
  EXPECT_TRUE(whole.get(1));
  EXPECT_TRUE(whole.get(limits::kMaxSwitchId));
}

TEST(GameSwitches, SaveRoundTripKeepsLengthAndFlags) {
  GameSwitches switches;
  switches.set(3, true);
  switches.set(70, true);
  // Writing off still grows the store, so the saved length is 71 and not 70.
  switches.set(71, false);
  const lcf::FlagSet saved = switches.to_save();
  ASSERT_EQ(saved.size(), 71u);
  EXPECT_TRUE(saved.get(2));
  EXPECT_TRUE(saved.get(69));

  GameSwitches loaded;
  loaded.set(500, true);
  // A load replaces the store, including its length, so switch 500 is gone.
  loaded.load_save(saved);
  EXPECT_EQ(loaded.size(), 71u);
  EXPECT_EQ(loaded.to_save(), saved);
  EXPECT_FALSE(loaded.get(500));

  lcf::FlagSet huge(static_cast<std::size_t>(limits::kMaxSwitchId) + 10);
  huge.set(limits::kMaxSwitchId - 1, true);
  // This index belongs to an id above the cap and is cut off, while the flag set before it is the
  // last id allowed.
  huge.set(limits::kMaxSwitchId + 5, true);
  loaded.load_save(huge);
  EXPECT_EQ(loaded.size(), static_cast<std::uint64_t>(limits::kMaxSwitchId));
  EXPECT_TRUE(loaded.get(limits::kMaxSwitchId));
}

}  // namespace
}  // namespace corvalen::runtime
