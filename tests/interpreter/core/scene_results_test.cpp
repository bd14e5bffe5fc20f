// Shop and battle results handed back to the interpreter that opened the
// scene: through the scene stand-in after OpenShop and EnemyEncounter, and
// directly without a waiting command.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "interpreter/game_script_fixture.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::interpreter::testing {
namespace {

// The case bodies mark kCase with their number; kAfter marks the end.
constexpr std::int32_t kCase = 21;
constexpr std::int32_t kAfter = 22;

// The value is captured by copy, so the body stays valid after this call has returned and its
// argument is gone.
EventScript::Body mark(std::int32_t value) {
  return [value](EventScript& s) { set_var(s, kCase, value); };
}

bool game_over_pending(runtime::GameState& state) {
  return runtime::scene_type_after(state.pending_scene_action) == runtime::SceneType::GameOver;
}

bool game_over_served(const SceneStandIn& scenes) {
  for (const auto& request : scenes.scenes) {
    if (std::holds_alternative<runtime::scene_requests::GameOver>(request)) return true;
  }
  return false;
}

// Each row gets a fresh fixture, so variables start at 0 and a 0 in kCase means that no body ran.
// A defeat that is not allowed still runs its third body and the command behind the block, besides
// asking for the game over.
TEST(SceneResults, TheBattleOutcomeSelectsItsCase) {
  struct Case {
    std::string name;
    std::uint8_t outcome;
    // p3 escape mode (1 ends the event on escape), p4 defeat allowed.
    std::int32_t escape_mode, defeat_allowed;
    // The case run (0: none), whether the event goes on behind the block
    // and whether the game is over.
    std::int32_t case_run;
    bool after, game_over;
  };
  const std::vector<Case> cases = {
      {"victory", 0, 2, 1, 1, true, false},
      {"escape", 1, 2, 1, 2, true, false},
      {"escape that ends the event", 1, 1, 1, 0, false, false},
      {"defeat allowed", 2, 0, 1, 3, true, false},
      {"defeat not allowed", 2, 0, 0, 3, true, true},
      {"no outcome", 3, 2, 1, 0, true, false},
      {"an unknown outcome counts as victory", 9, 2, 1, 1, true, false},
  };
  for (const Case& c : cases) {
    GameScriptFixture f;
    // The outcome has to be scripted before the run, because the encounter command opens the scene
    // during it.
    f.scenes.script_battle(c.outcome);
    EventScript script;
    script.encounter({0, 1, 0, c.escape_mode, c.defeat_allowed, 0, 0, 0, 0, 0}, mark(1), mark(2), mark(3));
    set_var(script, kAfter, 1);
    f.run(script);
    EXPECT_EQ(game_over_served(f.scenes), c.game_over) << c.name;
    f.frame();
    EXPECT_EQ(f.var(kCase), c.case_run) << c.name;
    EXPECT_EQ(f.var(kAfter), c.after ? 1 : 0) << c.name;
    EXPECT_FALSE(f.interpreter.battle_wait.has_value()) << c.name;
  }
}

TEST(SceneResults, TheShopReportSelectsItsCase) {
  for (const bool transaction : {true, false}) {
    GameScriptFixture f;
    f.scenes.script_shop(transaction);
    EventScript script;
    script.shop({0, 0, 0, 0, 1}, mark(1), mark(2));
    set_var(script, kAfter, 1);
    f.run(script);
    f.frame();
    EXPECT_EQ(f.var(kCase), transaction ? 1 : 2) << transaction;
    EXPECT_EQ(f.var(kAfter), 1) << transaction;
  }
}

// No shop result is scripted here. The wait holds the command's indent, 0, so it is still set
// after the script has gone on past both bodies.
TEST(SceneResults, AShopThatReportsNothingRunsNoCase) {
  GameScriptFixture f;
  EventScript script;
  script.shop({0, 0, 0, 0, 1}, mark(1), mark(2));
  set_var(script, kAfter, 1);
  f.run(script);
  f.frame();
  EXPECT_EQ(f.var(kCase), 0);
  EXPECT_EQ(f.var(kAfter), 1);
  EXPECT_EQ(f.interpreter.shop_wait, 0) << "the wait stays for a result";
}

// A frame exists but neither wait is set, so both results must be dropped. Outcome 2 is the
// telling one: with a wait that forbids defeat it would end the game.
TEST(SceneResults, NothingHappensWithoutAWaitingCommand) {
  GameScriptFixture f;
  EventScript script;
  f.start(set_var(script, kAfter, 1));
  f.interpreter.apply_shop_result(true);
  f.interpreter.apply_battle_result(f.bridge, 2);
  EXPECT_TRUE(f.interpreter.stack.back().subcommand_path.empty());
  EXPECT_FALSE(game_over_pending(f.state()));
}

TEST(SceneResults, ANegativeIndentWritesTheFirstLevel) {
  GameScriptFixture f;
  EventScript script;
  f.start(set_var(script, kAfter, 1));
  // An indent of -3 is raised to 0, and the failed transaction stores 1 there. The battle result
  // at indent 2 then stores 1 in byte 2, so the path grows from one byte to three and the skipped
  // level is filled with 0xFF.
  f.interpreter.shop_wait = -3;
  f.interpreter.apply_shop_result(false);
  EXPECT_EQ(f.interpreter.stack.back().subcommand_path, std::vector<std::uint8_t>{1});
  f.interpreter.battle_wait = BattleWait{.indent = 2, .defeat_allowed = 1};
  f.interpreter.apply_battle_result(f.bridge, 1);
  EXPECT_EQ(f.interpreter.stack.back().subcommand_path, (std::vector<std::uint8_t>{1, 0xFF, 1}));
}

TEST(SceneResults, ADefeatNotAllowedEndsTheGameEvenWithoutAFrame) {
  GameScriptFixture f;
  // No script was started, so there is no frame to take the case. The wait is still cleared and
  // the game over still requested.
  f.interpreter.battle_wait = BattleWait{.indent = 0, .defeat_allowed = 0};
  f.interpreter.apply_battle_result(f.bridge, 2);
  EXPECT_TRUE(game_over_pending(f.state()));
  EXPECT_FALSE(f.interpreter.battle_wait.has_value());
}

}  // namespace
}  // namespace corvalen::interpreter::testing
