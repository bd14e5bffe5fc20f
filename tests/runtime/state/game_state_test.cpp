/*
 * Checks the game state as a whole: its defaults, one map frame through update_map, and the ways
 * to start over through reset_game_data, new_game and load_save. The frame tests build a small
 * game, set a few fields by hand, run a frame and look at the refresh flag, timers, vehicles and
 * counters. The reset tests first fill the state with other values, so that whatever is not put
 * back shows. The last test uses a digest of the state to show that a failed start or load leaves
 * it as it was.
 */
#include "runtime/state/game_state.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "lcf/map/map.hpp"
#include "lcf/save/save.hpp"
#include "support/base/fake_clock.hpp"
#include "support/game/state_digest.hpp"
#include "support/game/state_game.hpp"
#include "support/game/test_game_boot.hpp"

namespace corvalen::runtime {
namespace {

using test::clocked_state;
using test::ClockedState;

// The small game, reset, with the player standing on map 1.
std::unique_ptr<GameState> small_game() {
  auto state = std::make_unique<GameState>(std::make_unique<test::FakeClock>());
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
  // function that returns one.
  EXPECT_TRUE(test::install_state_game(*state).has_value());
  // The id is written directly, without loading a map through new_game. A non-zero id is what
  // makes update_map treat the player as being on a map.
  state->map.player.map_id = 1;
  return state;
}

TEST(GameStateTest, NewRecordHoldsTheDefaults) {
  const ClockedState made = clocked_state();
  // A reference into the object that made owns, so made has to stay alive for the whole test.
  const GameState& state = *made.state;
  EXPECT_EQ(state.engine_flags, engine_flags::kRpg2003);
  EXPECT_EQ(state.screen_width, 320);
  EXPECT_EQ(state.screen_height, 240);
  EXPECT_EQ(state.encoding, "1252");
  // 92 is the character code of the backslash.
  EXPECT_EQ(state.escape_char, 92u);
  EXPECT_EQ(state.frame_count, 0u);
  EXPECT_FALSE(state.test_play || state.in_battle || state.power_mode_mouse);
  EXPECT_TRUE(std::holds_alternative<scene_actions::None>(state.pending_scene_action));
  EXPECT_EQ(state.pending_teleport, PendingTeleport{});
  // A new record starts at 121, while reset_game_data sets 120, as
  // DataResetRestartsTheCountdownForTheScreen checks.
  EXPECT_EQ(state.reset_countdown.time_left, 121.0);
  // The box is centred on the screen: 320 / 2 - 160 / 2 = 80 across and (240 - 32) / 2 = 104 down.
  EXPECT_EQ(state.reset_countdown.x, 80);
  EXPECT_EQ(state.reset_countdown.y, 104);
  EXPECT_EQ(state.reset_countdown.width, 160);
  EXPECT_EQ(state.reset_countdown.height, 32);
  EXPECT_FALSE(state.reset_countdown.shown);
  EXPECT_EQ(state.log.max_level, lcf::LogLevel::Debug);
  EXPECT_TRUE(state.log.records().empty());
  // A SimulatedAudio with the settings of a fresh player.
  ASSERT_NE(dynamic_cast<const audio::SimulatedAudio*>(state.audio.get()), nullptr);
  EXPECT_EQ(state.audio->settings(), audio::AudioSettings{});
  GameRng fresh(5489);
  // Drawing a number advances the generator and the state is const here, so the comparison with a
  // generator seeded with 5489 uses a copy.
  GameRng copy = state.rng;
  EXPECT_EQ(copy.next_u32(), fresh.next_u32());
}

TEST(GameStateTest, RuntimeErrorShowsEachVariantWithItsPrefix) {
  // The outer prefix tells which part failed and the wrapped error adds its own text after it, so
  // two prefixes can follow each other, as in "LCF error: XML error: bad tag".
  const struct {
    RuntimeError error;
    std::string text;
  } cases[] = {
      {{lcf::LcfError{lcf::LcfError::Xml{"bad tag"}}}, "LCF error: XML error: bad tag"},
      {{vfs::VfsError::path_not_found("Map0001.lmu")}, "VFS error: path not found: Map0001.lmu"},
      {{gfx::ImageError::decode("short")}, "GFX error: image decode error: short"},
      {{audio::AudioError::decode("eof")}, "Audio error: audio decode error: eof"},
      {RuntimeError::text("GameVariables: invalid range [5, 5]"),
       "runtime error: GameVariables: invalid range [5, 5]"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error.format_message(), c.text);
}

TEST(GameStateTest, AntiLagSwitchHoldsThePageRefreshWhileOn) {
  auto state = small_game();
  // The setting holds the number of a switch, not an on/off value; the refresh is held only while
  // that switch is on.
  state->game_config.anti_lag_switch.set(5);
  state->switches.set(5, true);
  state->map.need_refresh = true;
  state->update_map(false);
  EXPECT_TRUE(state->map.need_refresh);

  // The held refresh is not lost: the flag is still set from before and the next frame serves it.
  state->switches.set(5, false);
  state->update_map(false);
  EXPECT_FALSE(state->map.need_refresh);
}

TEST(GameStateTest, AntiLagSwitchOutsideTheStoreReadsOff) {
  auto state = small_game();
  // Switch 500 was never set, so it reads as off and the refresh goes ahead.
  state->game_config.anti_lag_switch.set(500);
  state->map.need_refresh = true;
  state->update_map(false);
  EXPECT_FALSE(state->map.need_refresh);
}

TEST(GameStateTest, NoMapClearsTheRefreshFlag) {
  auto state = small_game();
  // Map id 0 means no map. There are no pages to refresh, yet the flag must not stay set.
  state->map.player.map_id = 0;
  state->map.need_refresh = true;
  state->update_map(false);
  EXPECT_FALSE(state->map.need_refresh);
}

TEST(GameStateTest, PartyTimersCountDownAndStopAtTheLastSecond) {
  // A refresh is asked for when frames / 60, rounded down, drops: 120 to 119 goes from 2 to 1,
  // while 61 to 60 stays at 1. From 60 to 59 it reaches 0, and the timer stops with 59 frames
  // left.
  const struct {
    std::int32_t frames;
    bool battle_flag;
    bool in_battle;
    std::int32_t frames_after;
    bool running_after;
    bool refresh;
  } cases[] = {
      {61, false, false, 60, true, false},  // 61 -> 60: no whole second passed
      {60, false, false, 59, false, true},  // the last second: refresh, stop, hide
      {120, false, false, 119, true, true},
      {61, false, true, 61, true, false},   // held in battle without its flag
      {61, true, true, 60, true, false},    // counts in battle with its flag
      {0, false, false, 0, true, false},    // a running timer at 0 stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " battle flag " << c.battle_flag << " in battle " << c.in_battle);
    auto state = small_game();
    state->in_battle = c.in_battle;
    // Cleared first so that a set flag afterwards can only come from the timer. As update_map
    // clears a flag that was set before it, the timer has to raise its own after that point in the
    // frame.
    state->map.need_refresh = false;
    state->party.timer1_frames = c.frames;
    state->party.timer1_active = true;
    state->party.timer1_visible = true;
    state->party.timer1_battle = c.battle_flag;
    state->update_map(false);
    EXPECT_EQ(state->party.timer1_frames, c.frames_after);
    EXPECT_EQ(state->party.timer1_active, c.running_after);
    EXPECT_EQ(state->party.timer1_visible, c.running_after);
    EXPECT_EQ(state->map.need_refresh, c.refresh);
  }
}

TEST(GameStateTest, SecondTimerCountsByItsOwnBattleFlag) {
  auto state = small_game();
  state->in_battle = true;
  state->party.timer1_frames = state->party.timer2_frames = 100;
  state->party.timer1_active = state->party.timer2_active = true;
  // Only the second timer may count in battle, so the first stays at 100 although both are active.
  state->party.timer2_battle = true;
  state->update_map(false);
  EXPECT_EQ(state->party.timer1_frames, 100);
  EXPECT_EQ(state->party.timer2_frames, 99);
  // Stopped timers never count.
  state->party.timer2_active = false;
  state->update_map(false);
  EXPECT_EQ(state->party.timer2_frames, 99);
}

TEST(GameStateTest, VehicleOnAnotherMapIsLeftAlone) {
  auto state = small_game();
  state->map.ship.map_id = 2;
  // Values other than the resting ones, so that any change made by the frame shows in the
  // comparison, the processed flag included.
  state->map.ship.processed = true;
  state->map.ship.position_x = 4;
  state->map.ship.anim_count = 7;
  const GameVehicle before = state->map.ship;
  state->update_map(false);
  EXPECT_EQ(state->map.ship, before);
}

TEST(GameStateTest, EveryFrameCountsOnceInBothCounters) {
  auto state = small_game();
  // The page refresh is held in this first frame to show that both counters go on regardless.
  state->game_config.anti_lag_switch.set(5);
  state->switches.set(5, true);
  state->map.need_refresh = true;
  state->system.frame_count = std::numeric_limits<std::int32_t>::max();
  state->update_map(false);
  EXPECT_EQ(state->frame_count, 1u);
  // The saved count wraps as a 32-bit counter.
  EXPECT_EQ(state->system.frame_count, std::numeric_limits<std::int32_t>::min());
  state->switches.set(5, false);
  state->update_map(true);
  EXPECT_EQ(state->frame_count, 2u);
  EXPECT_EQ(state->system.frame_count, std::numeric_limits<std::int32_t>::min() + 1);
}

TEST(GameStateTest, MapFrameReadsNoClock) {
  ClockedState made = clocked_state();
  ASSERT_TRUE(test::install_state_game(*made.state).has_value());
  made.state->map.player.map_id = 1;
  // Read after the setup, so that only reads made by the frames themselves count.
  const auto monotonic = made.clock->monotonic_reads;
  const auto wall = made.clock->wall_reads;
  for (int frame = 0; frame < 30; ++frame) made.state->update_map(frame % 2 == 0);
  EXPECT_EQ(made.clock->monotonic_reads, monotonic);
  EXPECT_EQ(made.clock->wall_reads, wall);
}

TEST(GameStateTest, DataResetRestartsTheCountdownForTheScreen) {
  auto state = small_game();
  state->test_play = true;
  // The countdown is placed by the current width: 416 / 2 - 80 = 128 instead of 80.
  state->screen_width = 416;
  state->reset_countdown.shown = true;
  state->clock.advance_count = 9;
  ASSERT_TRUE(state->reset_game_data().has_value());
  EXPECT_EQ(state->reset_countdown.time_left, 120.0);
  EXPECT_EQ(state->reset_countdown.x, 416 / 2 - 80);
  EXPECT_FALSE(state->reset_countdown.shown);
  EXPECT_EQ(state->clock.advance_count, 0);
}

TEST(GameStateTest, DataResetEmptiesTheGameAndBuildsTheCast) {
  auto state = small_game();
  state->switches.set(3, true);
  state->variables.set(4, 44);
  state->global_save.variables = {2};
  state->global_save.open = true;
  state->strings.set(1, "text");
  state->targets.set_escape_target(1, 2, 3, false, 0);
  state->troop.enemies.emplace_back();
  state->system.save_count = 5;
  ASSERT_TRUE(state->reset_game_data().has_value());
  EXPECT_EQ(state->switches.size(), 0u);
  EXPECT_TRUE(state->variables.values().empty());
  EXPECT_EQ(state->global_save, runtime::GlobalSave{});
  EXPECT_TRUE(state->strings.texts().empty());
  EXPECT_EQ(state->targets.escape_target(), TeleportTarget{});
  EXPECT_TRUE(state->troop.enemies.empty());
  EXPECT_EQ(state->system, lcf::SaveSystem{});
  // The cast is rebuilt from the database rather than left empty: three actors, of whom 1 and 2
  // form the starting party.
  ASSERT_EQ(state->actors.size(), 3u);
  EXPECT_EQ(state->party.party, (std::vector<std::int16_t>{1, 2}));
}

// The PowerMode2003 start rule: variable 1 tells whether a save exists.
TEST(GameStateTest, DataResetTellsWhetherASaveExists) {
  // The two games differ in whether a save is found: the rule writes 1 to variable 1 for the first
  // and 0 for the second.
  const struct {
    const char* game;
    std::int32_t variable_1;
  } cases[] = {{"windows-1252", 1}, {"demo-lcf", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.game);
    GameState state(std::make_unique<test::FakeClock>());
    test::boot_test_game(state, c.game);
    state.game_config.power_mode_2003.set(1);
    ASSERT_TRUE(state.reset_game_data().has_value());
    EXPECT_EQ(state.variables.get(1), c.variable_1);
    EXPECT_TRUE(state.power_mode_mouse);
    EXPECT_TRUE(state.game_config.new_game.value);
  }
}

TEST(GameStateTest, NewGameWithoutAStartMapStaysOnTheResetValues) {
  auto state = small_game();
  // With no start map new_game still succeeds. It does the reset, so variable 1 goes from 7 to 0,
  // and leaves the player on map 0.
  state->map_tree.start.party_map_id = 0;
  state->map.player.map_id = 0;
  state->game_config.power_mode_2003.set(2);
  state->variables.set(1, 7);
  ASSERT_TRUE(state->new_game().has_value());
  EXPECT_EQ(state->map.player.map_id, 0);
  EXPECT_EQ(state->variables.get(1), 0);
  EXPECT_TRUE(state->power_mode_mouse);
}

// The lowest value of the range is not below the highest.
void make_range_invalid(GameState& state) {
  state.engine_limits.set(LimitKind::VariableMin, 5);
  state.engine_limits.set(LimitKind::VariableMax, 5);
}

TEST(GameStateTest, InvalidVariableRangeFailsAndChangesNothing) {
  auto state = small_game();
  state->switches.set(2, true);
  state->variables.set(3, 33);
  state->party.gold = 500;
  state->system.save_count = 4;
  // Taken before the limits are made invalid, so the comparison at the end holds only as long as
  // the digest leaves engine_limits out.
  const std::uint64_t before = test::state_digest(*state);
  make_range_invalid(*state);
  const RuntimeError expected = RuntimeError::text("GameVariables: invalid range [5, 5]");

  // Reset, new game and load all have to detect the bad range before they touch anything; a check
  // made halfway would leave the switches or the gold already replaced.
  auto reset = state->reset_game_data();
  ASSERT_FALSE(reset.has_value());
  EXPECT_EQ(reset.error(), expected);
  auto started = state->new_game(test::state_game_map(1));
  ASSERT_FALSE(started.has_value());
  EXPECT_EQ(started.error(), expected);
  lcf::Save save;
  // These values differ from those in the state, for example gold 1 against 500, so a partly
  // applied save would change the digest.
  save.system.switches.push_back(true);
  save.system.variables = {9};
  save.inventory.gold = 1;
  auto loaded = state->load_save(save);
  ASSERT_FALSE(loaded.has_value());
  EXPECT_EQ(loaded.error(), expected);

  EXPECT_EQ(test::state_digest(*state), before);
  EXPECT_TRUE(state->switches.get(2));
  EXPECT_EQ(state->variables.get(3), 33);
}

}  // namespace
}  // namespace corvalen::runtime
