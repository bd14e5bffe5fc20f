// The remaining Maniac commands: battle hooks and gauges, party commands,
// keys, map tiles, game options, and Maniac_CallCommand with the searches
// that pass over the commands it builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/core_game.hpp"
#include "interpreter/interpreter_test_helpers.hpp"
#include "lcf/database/database.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::interpreter::testing {
namespace {

// Runs the remaining commands against either the real game state or a fake bridge that counts
// calls, depending on whether the stored result or the number of effects matters. The later tests
// need exact control over indents and raw parameters, so they assemble command lists by hand with
// command(), call() and set_to() instead of the script builder. A list becomes one frame on the
// interpreter's stack, and the variables it leaves behind show which of its commands ran and which
// were skipped.
constexpr std::int32_t kCallCommand = static_cast<std::int32_t>(CommandKind::Maniac_CallCommand);

lcf::EventCommand command(CommandKind kind, std::int32_t indent, std::vector<std::int32_t> parameters = {}) {
  return {static_cast<std::int32_t>(kind), indent, "", std::move(parameters)};
}

// A Maniac_CallCommand that builds `code` with the plain values `values`
// (processing mode 3; the type words lie past the parameters, so every
// value is taken as it is).
lcf::EventCommand call(std::int32_t code, std::vector<std::int32_t> values = {}, std::int32_t indent = 0) {
  // 0x30 carries mode 3 in its upper four bits. The third entry is the list's own length: six
  // values make 11 entries, positions 0 to 10, so position 11 is the first one past the end. A
  // change to the five leading entries has to change that sum too.
  std::vector<std::int32_t> p = {0x30, code, 5 + static_cast<std::int32_t>(values.size()),
                                 static_cast<std::int32_t>(values.size()), 0};
  p.insert(p.end(), values.begin(), values.end());
  return {kCallCommand, indent, "", std::move(p)};
}

// The id is given twice because the command takes a range. The 0 before the value makes it a
// constant; a 1 there reads it from a variable, as the hook test below does.
lcf::EventCommand set_to(std::int32_t id, std::int32_t value, std::int32_t indent = 0) {
  return command(CommandKind::ControlVars, indent, {0, id, id, 0, 0, value});
}

TEST(ManiacBattleHooks, AFiredHookSetsItsVariablesBeforeItsCommonEventRuns) {
  CoreGame g;
  g.maniac(true);
  lcf::CommonEvent hook;
  hook.id = 1;
  // The event copies variables 100 and 105, the first and last of the six that the hook fills, so
  // it sees 11 and 16 only if they were stored before it started.
  hook.event_commands = {command(CommandKind::ControlVars, 0, {0, 200, 200, 0, 1, 100}),
                         command(CommandKind::ControlVars, 0, {0, 201, 201, 0, 1, 105})};
  g.state().database.commonevents = {hook};
  g.run(EventScript().Maniac_ControlBattle({0, 0, 1, 100}).Maniac_ControlBattle({5, 0, 1, 300}));
  // Of the two registrations just the one for hook 0 is kept; there is no entry for 5.
  EXPECT_EQ(g.main.maniac_battle_hooks.size(), 1u);
  ASSERT_TRUE(g.main.run_maniac_battle_hook(0, {11, 12, 13, 14, 15, 16}, g.bridge, null_battle_bridge()));
  EXPECT_EQ(g.var(200), 11);
  EXPECT_EQ(g.var(201), 16);
}

TEST(ManiacAtbGauge, TargetsByKind) {
  struct Case {
    std::vector<std::int32_t> p;
    std::size_t actor_changes;
    std::size_t enemy_changes;
  };
  // The first value is the kind and the third the target. Kind 0 takes an actor id, while kinds 1
  // and 3 take positions that count from 0, so 1 means the second member. Kind 2 changes each of
  // the two members set up below.
  const Case cases[] = {
      {{0, 0, 2, 1, 1, 0, 10}, 1, 0},   // actor 2
      {{0, 0, 0, 1, 1, 0, 10}, 0, 0},   // actor 0 names nobody
      {{1, 0, 1, 0, 0, 0, 5}, 1, 0},    // the second member
      {{1, 0, 3, 0, 0, 0, 5}, 0, 0},    // past the party
      {{2, 0, 0, 0, 0, 0, 5}, 2, 0},    // the party
      {{3, 0, 0, 0, 0, 0, 5}, 0, 1},    // troop index 0: the first member
      {{3, 0, -1, 0, 0, 0, 5}, 0, 0},
      {{5, 0, 0, 0, 0, 0, 5}, 0, 0},    // no kind 5
  };
  for (const auto& c : cases) {
    // A new fixture for each case starts the call counts at 0 again.
    InterpreterFixture f;
    f.bridge.settings.maniac = 1;
    f.bridge.party = {1, 2};
    f.push(EventScript().Maniac_ControlAtbGauge(c.p).build());
    f.update();
    EXPECT_EQ(f.bridge.call_count("change_actor_atb"), c.actor_changes) << ::testing::PrintToString(c.p);
    EXPECT_EQ(f.bridge.call_count("change_enemy_atb"), c.enemy_changes) << ::testing::PrintToString(c.p);
  }
}

TEST(ManiacBattleCommands, PartyCommandsFromTheBits) {
  CoreGame g;
  g.maniac(true);
  g.run(EventScript().Maniac_ChangeBattleCommandEx({1, 24}));
  // 24 sets bits 3 and 4 and leaves bits 0 to 2 clear, which gives five options. The 7 below is
  // the exact opposite and gives none, so the low three bits take options away while the next two
  // add them.
  EXPECT_EQ(g.state().database.system.corvalen_battle_options, (std::vector<std::int16_t>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(g.state().database.battlecommands.cext_disable_row_feature);
  g.run(EventScript().Maniac_ChangeBattleCommandEx({0, 7}));
  EXPECT_TRUE(g.state().database.system.corvalen_battle_options.empty());
  EXPECT_FALSE(g.state().database.battlecommands.cext_disable_row_feature);
}

// Both commands ask for a map refresh, but just the known operation 0 reads the keys. Its ids run
// from -20 to 29, and the 21 below 1 are not written, which leaves 29.
TEST(ManiacKeys, AnUnknownOperationStillRefreshes) {
  InterpreterFixture f;
  f.bridge.settings.maniac = 1;
  f.push(EventScript().Maniac_KeyInputProcEx({5, 10, 0, 0}).Maniac_KeyInputProcEx({0, -20, 0, 0}).build());
  f.update();
  EXPECT_EQ(f.bridge.call_count("set_map_refresh_needed"), 2u);
  EXPECT_EQ(f.bridge.call_count("key_states_snapshot"), 1u);
  // Of 50 keys from variable -20 only 29 land.
  EXPECT_EQ(f.bridge.call_count("set_variable"), 29u);
}

TEST(ManiacRewriteMap, TilesFromVariablesAndHugeRectangles) {
  CoreGame g;
  g.maniac(true);
  for (std::int32_t i = 0; i < 4; ++i) g.set_var(10 + i, 5000 + i);
  EventScript s;
  // The 1 in second place reads the tiles from variables, starting at 10 and going row by row over
  // the 2 by 2 area at (3, 4).
  s.Maniac_RewriteMap({0, 1, 0, 10, 3, 4, 2, 2, 0});
  // The area ends just before column and row 0 and so misses the map. The next command starts at
  // (0, 0) and reaches far beyond it, so it has to stop at the map's edges.
  s.Maniac_RewriteMap({0, 0, 1, 10010, -INT32_MAX, -INT32_MAX, INT32_MAX, INT32_MAX, 0});
  s.Maniac_RewriteMap({0, 0, 1, 10020, 0, 0, INT32_MAX, INT32_MAX, 0});
  set_var(s, 1, 1);
  g.run(s);
  EXPECT_EQ(g.bridge.tiles_at({3, 4, 2, 2}, 0), (std::vector<std::int16_t>{5000, 5001, 5002, 5003}));
  const auto& map = g.state().map.loaded_map;
  // The last tile of the upper layer shows that the fill went all the way to the bottom right
  // corner.
  EXPECT_EQ(map.upper_layer.at(static_cast<std::size_t>(map.width * map.height - 1)), 10020);
  EXPECT_EQ(g.var(1), 1);
}

TEST(ManiacGameOptions, StoredInTheGameState) {
  CoreGame g;
  g.maniac(true);
  g.run(EventScript()
            .Maniac_SetGameOption({0, 1, 30, 0x12})
            .Maniac_SetGameOption({0, 4, 0, 0})
            .Maniac_SetGameOption({0, 7, 8, 9})
            .Maniac_SetGameOption({0, 5, 6, 0}));
  // The frame limit goes to the user's configuration, while the other values are kept here. 0x12
  // has two bits set, matching the two flags expected from the first command. Option 4 counts as
  // on although both its values are 0.
  const auto& options = g.state().maniac_game_options;
  EXPECT_EQ(g.state().user_config.video.fps_limit.value, 30);
  EXPECT_TRUE(options.fps_flag);
  EXPECT_TRUE(options.option1);
  EXPECT_TRUE(options.option4);
  EXPECT_EQ(options.option5, 6);
  EXPECT_EQ(options.option7_first, 8);
  EXPECT_EQ(options.option7_second, 9);
}

// --- Maniac_CallCommand ------------------------------------------------------------

struct CallGame : CoreGame {
  CallGame() { maniac(true); }
  // Takes raw commands with their indents, pushes them as one common-event frame and runs the
  // interpreter to its end, so the caller can check variables right away.
  void run_list(std::vector<lcf::EventCommand> commands) {
    EXPECT_TRUE(main.push_frame(bridge, triggers::kAutorun, FrameKind::CommonEvent, std::move(commands), 0, 0));
    run_to_end(main);
  }
};

TEST(ManiacCallCommand, BuiltCommandsRunInPlaceOrAsAFrame) {
  CallGame g;
  // The built jump has to search the caller's list, since label 1 is found there and not in a
  // frame holding just the jump. The built ControlVars sets variable 2, and variable 3 shows that
  // the caller resumes after it.
  g.run_list({call(static_cast<std::int32_t>(CommandKind::JumpToLabel), {1}), set_to(1, 1),
              command(CommandKind::Label, 0, {1}), call(static_cast<std::int32_t>(CommandKind::ControlVars),
                                                        {0, 2, 2, 0, 0, 7}),
              set_to(3, 3)});
  EXPECT_EQ(g.var(1), 0);  // jumped over within the caller's frame
  EXPECT_EQ(g.var(2), 7);
  EXPECT_EQ(g.var(3), 3);
}

TEST(ManiacCallCommand, APushAtTheFrameLimitIsDropped) {
  InterpreterFixture f;
  f.bridge.settings.maniac = 1;
  // Fills the stack to one below the limit, and the push after the loop takes the last place. The
  // built command then has no room for its own frame, so variable 1 stays 0, but the caller goes
  // on and sets variable 2.
  for (std::size_t i = 0; i + 1 < kMaxFrames; ++i) f.push(EventScript().Wait({0}).build());
  f.push({call(static_cast<std::int32_t>(CommandKind::ControlVars), {0, 1, 1, 0, 0, 5}), set_to(2, 6)});
  f.update();
  EXPECT_EQ(f.bridge.variables.get(1), 0);
  EXPECT_EQ(f.bridge.variables.get(2), 6);
}

TEST(ManiacCallCommand, BuiltBlockEndsEndTheSkips) {
  // Both skips look for the end of their block at indent 0, and here that end exists just as a
  // code inside a call command. The search has to read that code: if it went past the call, the
  // commands that set variables 2 and 3 could be skipped too.
  const auto end_branch = static_cast<std::int32_t>(CommandKind::EndBranch);
  const auto end_loop = static_cast<std::int32_t>(CommandKind::EndLoop);
  CallGame g;
  g.run_list({
      command(CommandKind::ConditionalBranch, 0, {0, 1, 0}),  // switch 1 ON: false
      set_to(1, 9, 1),
      command(CommandKind::END, 1),
      call(end_branch),
      set_to(2, 5),
      command(CommandKind::Loop, 0),
      command(CommandKind::BreakLoop, 1),
      command(CommandKind::END, 1),
      call(end_loop),
      set_to(3, 6),
  });
  // Switch 1 is off in a new game, so the body at indent 1 is skipped and variable 1 stays 0.
  EXPECT_EQ(g.var(1), 0);
  EXPECT_EQ(g.var(2), 5);
  EXPECT_EQ(g.var(3), 6);
}

}  // namespace
}  // namespace corvalen::interpreter::testing
