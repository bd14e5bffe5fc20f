/*
 * Checks a GameStateBridge against the GameState beneath it. The tests set engine flags, settings
 * or generator state directly, call the bridge, then compare its answer or the state it changed.
 * They cover engine variant queries, settings writes, screen snapshots, log levels and random
 * numbers. Several tests change the same state in steps, so their later expectations depend on the
 * earlier ones.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/state/game_state.hpp"
#include "support/game/state_game.hpp"

namespace corvalen::interpreter {
namespace {

// Members initialise in declaration order, so the state exists before the reference and the bridge
// bind to it. GoogleTest builds a new fixture for each test, so no settings carry over between
// tests.
struct VariantFixture : ::testing::Test {
  test::ClockedState made = test::clocked_state();
  runtime::GameState& state = *made.state;
  GameStateBridge bridge{state};
};

TEST_F(VariantFixture, EngineFlagsAgainstTheVariantQueries) {
  // rpg2k, 2k legacy, 2k English, rpg2k3, 2k3 legacy, 2k3 English, English,
  // updated, 2k3 commands, 2k3e commands, extensions.
  using Answers = std::array<bool, 11>;
  struct Case {
    std::int32_t flags;
    bool rpg2k3_commands;
    std::int32_t maniac;
    Answers answers;
  };
  constexpr bool T = true, F = false;
  // The flags combine bits: 1 gives rpg2k, 2 rpg2k3, 4 updated, 8 English and 16 extensions. For
  // example, 13 is 1 + 4 + 8, so it answers rpg2k, 2k English, English and updated, but not
  // legacy, which needs bit 4 clear. The last two rows keep flags at 1 and open command sets
  // through settings alone.
  const Case cases[] = {
      {1, F, 0, {T, T, F, F, F, F, F, F, F, F, F}},
      {2, F, 0, {F, F, F, T, T, F, F, F, T, F, F}},
      {5, F, 0, {T, F, F, F, F, F, F, T, F, F, F}},
      {6, F, 0, {F, F, F, T, F, F, F, T, T, F, F}},
      {9, F, 0, {T, T, T, F, F, F, T, F, F, F, F}},
      {13, F, 0, {T, F, T, F, F, F, T, T, F, F, F}},
      {14, F, 0, {F, F, F, T, F, T, T, T, T, T, F}},
      {16, F, 0, {F, F, F, F, F, F, F, F, F, F, T}},
      {1, T, 0, {T, T, F, F, F, F, F, F, T, T, F}},
      {1, F, 1, {T, T, F, F, F, F, F, F, F, T, F}},
  };
  for (const auto& c : cases) {
    state.engine_flags = c.flags;
    state.game_config.rpg2k3_commands.value = c.rpg2k3_commands;
    state.game_config.maniac.value = c.maniac;
    const Answers answers = {bridge.is_rpg2k(),         bridge.is_rpg2k_legacy(),  bridge.is_rpg2k_english(),
                             bridge.is_rpg2k3(),        bridge.is_rpg2k3_legacy(), bridge.is_rpg2k3_english(),
                             bridge.is_english(),       bridge.is_major_updated(), bridge.has_rpg2k3_commands(),
                             bridge.has_rpg2k3e_commands(), bridge.is_cext_enabled()};
    EXPECT_EQ(answers, c.answers) << "flags " << c.flags << " 2k3 commands " << c.rpg2k3_commands << " maniac "
                                  << c.maniac;
  }
  // Maniac is still 1 from the last case, where extensions were off, so the extended setting alone
  // accounts for the change.
  state.engine_flags = 0;
  state.game_config.extended.value = true;
  EXPECT_TRUE(bridge.is_cext_enabled());
}

TEST_F(VariantFixture, FormationNeedsThe2003BattleWithRows) {
  state.engine_flags = 2;
  EXPECT_TRUE(bridge.is_formation_enabled());
  state.database.battlecommands.cext_disable_row_feature = true;
  EXPECT_FALSE(bridge.is_formation_enabled());
  state.database.battlecommands.cext_disable_row_feature = false;
  state.database.system.cext_use_rpg2k_battle_system = true;
  EXPECT_FALSE(bridge.is_formation_enabled());
  state.database.system.cext_use_rpg2k_battle_system = false;
  // With both engine bits set the 2k3 bit is not enough, and formation stays off.
  state.engine_flags = 1 | 2;
  EXPECT_FALSE(bridge.is_formation_enabled());
}

TEST_F(VariantFixture, SettingsWritesRespectLocksAndBounds) {
  auto& video = state.user_config.video;
  // 100000 leaves the limit at 60, while 0 and 99999 are both stored, so the accepted range
  // includes its two ends.
  bridge.set_fps_limit(100000);
  EXPECT_EQ(video.fps_limit.value, 60);
  bridge.set_fps_limit(0);
  EXPECT_EQ(video.fps_limit.value, 0);
  bridge.set_fps_limit(99999);
  EXPECT_EQ(video.fps_limit.value, 99999);

  const bool fullscreen = bridge.is_fullscreen();
  bridge.toggle_fullscreen();
  EXPECT_EQ(bridge.is_fullscreen(), !fullscreen);
  bridge.set_pause_when_focus_lost(true);
  EXPECT_TRUE(video.pause_when_focus_lost.value);

  // Two settings are locked and the third is disabled; each then ignores its write and keeps the
  // value set above.
  video.fullscreen.locked = true;
  video.pause_when_focus_lost.locked = true;
  video.fps_limit.enabled = false;
  bridge.toggle_fullscreen();
  bridge.set_pause_when_focus_lost(false);
  bridge.set_fps_limit(30);
  EXPECT_EQ(bridge.is_fullscreen(), !fullscreen);
  EXPECT_TRUE(video.pause_when_focus_lost.value);
  EXPECT_EQ(video.fps_limit.value, 99999);
}

TEST_F(VariantFixture, PatchSettingsAndServices) {
  state.game_config.maniac.value = 3;
  state.game_config.direct_menu.value = 12;
  state.game_config.key_patch.value = true;
  state.encoding = "932";
  EXPECT_TRUE(bridge.is_maniac_enabled());
  EXPECT_EQ(bridge.maniac_setting(), 3);
  EXPECT_EQ(bridge.direct_menu_variable(), 12);
  EXPECT_TRUE(bridge.key_patch_setting());
  EXPECT_FALSE(bridge.dynrpg_setting() || bridge.destiny_setting() || bridge.common_this_setting() ||
               bridge.pic_unlock_setting());
  EXPECT_EQ(bridge.encoding_name(), "932");
  EXPECT_EQ(bridge.screen_width(), 320);
  EXPECT_EQ(bridge.screen_height(), 240);
  EXPECT_FALSE(bridge.has_language_menu());
  // The read-only and the mutable accessor must return the same object, or edits through one would
  // be missed by the other.
  EXPECT_EQ(&bridge.database(), &bridge.database_mut());
  EXPECT_EQ(&bridge.filesystem(), &state.file_system);
  bridge.set_test_play_flag(true);
  EXPECT_TRUE(bridge.test_play_flag());
}

TEST_F(VariantFixture, SnapshotIsIndependentOfLaterDrawing) {
  state.graphics.frame = *gfx::Bitmap::create_filled(4, 3, gfx::Pixel{0xFF1E140Au});
  const gfx::Bitmap snapshot = bridge.screen_snapshot();
  // Overwrites the last pixel of the 4 by 3 frame after the snapshot, which must still show the
  // old colour there.
  state.graphics.frame.set_pixel(3, 2, gfx::Pixel{0xFF000000u});
  ASSERT_EQ(snapshot.width(), 4u);
  ASSERT_EQ(snapshot.height(), 3u);
  EXPECT_EQ(snapshot.pixel(3, 2), (gfx::Pixel{0xFF1E140Au}));
}

TEST_F(VariantFixture, LogsAtTheirLevels) {
  bridge.log_error("e");
  bridge.log_warn("w");
  bridge.log_info("i");
  bridge.log_debug("d");
  const auto& records = state.log.records();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].level, lcf::LogLevel::Error);
  EXPECT_EQ(records[1].level, lcf::LogLevel::Warning);
  EXPECT_EQ(records[2].level, lcf::LogLevel::Info);
  EXPECT_EQ(records[3].level, lcf::LogLevel::Debug);
  EXPECT_EQ(records[3].text, "d");
}

TEST_F(VariantFixture, ForcedRandomValues) {
  state.rng.forced = true;
  state.rng.forced_value = 7;
  // A copy of the generator, compared at the end to show that forced values consume no draws.
  runtime::GameRng untouched = state.rng;
  // A forced value is clamped into the requested range: 7 becomes 3 in 1 to 3 and 10 in 10 to 20.
  EXPECT_EQ(bridge.random_range(1, 3), 3);
  EXPECT_EQ(bridge.random_range(10, 20), 10);
  EXPECT_EQ(bridge.random_range(5, 9), 7);
  // For variance the forced value is an offset from the lowest result: 75 + 7 is 82. Offsets of -4
  // and 1000 are held to the ends, 75 and 125.
  EXPECT_EQ(bridge.random_variance(100, 5), 82);
  state.rng.forced_value = -4;
  EXPECT_EQ(bridge.random_variance(100, 5), 75);
  state.rng.forced_value = 1000;
  EXPECT_EQ(bridge.random_variance(100, 5), 125);
  EXPECT_EQ(state.rng.next_u32(), untouched.next_u32());  // nothing was drawn
}

TEST_F(VariantFixture, RandomDrawsOnceForOneValueAndTheFullRange) {
  runtime::GameRng expected = state.rng;
  EXPECT_EQ(bridge.random_range(5, 5), 5);
  // A range of one value still consumes a draw, so the copy must advance once to stay in step.
  expected.next_u32();
  EXPECT_EQ(state.rng.next_u32(), expected.next_u32());

  // Peeks at the next draw through a temporary copy, leaving expected where it was. The full range
  // spans 2^32 values, so the raw draw is only shifted: 0 maps to INT_MIN and 0xFFFFFFFF to
  // INT_MAX.
  const std::uint32_t raw = runtime::GameRng(expected).next_u32();
  EXPECT_EQ(bridge.random_range(INT_MIN, INT_MAX), static_cast<std::int32_t>(raw + 0x80000000u));
  expected.next_u32();
  EXPECT_EQ(state.rng.next_u32(), expected.next_u32());
}

TEST_F(VariantFixture, VarianceOfNegativeValuesByRelease) {
  state.engine_flags = 2 | 4;
  runtime::GameRng expected = state.rng;
  // With the updated bit set, a negative base comes back unchanged and nothing is drawn.
  EXPECT_EQ(bridge.random_variance(-10, 5), -10);
  EXPECT_EQ(state.rng.next_u32(), expected.next_u32());

  state.engine_flags = 2;
  bool seen[2] = {false, false};
  for (int i = 0; i < 64; ++i) {
    const std::int32_t varied = bridge.random_variance(-10, 5);
    // Must be fatal, since the value indexes the two-element array on the next line: -10 gives 0
    // and -9 gives 1.
    ASSERT_TRUE(varied == -10 || varied == -9) << varied;
    seen[varied + 10] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1]);
  for (int i = 0; i < 64; ++i) {
    const std::int32_t varied = bridge.random_variance(100, 5);
    ASSERT_TRUE(varied >= 75 && varied <= 125) << varied;
  }
}

}  // namespace
}  // namespace corvalen::interpreter
