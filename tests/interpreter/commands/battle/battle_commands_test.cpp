// The battle side of the interpreter on the party game through the
// game-state bridge, with a scripted battle: troop pages and their
// conditions, the Maniac battle hooks, and the battle event commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/party_game_fixture.hpp"
#include "interpreter/state_bridge/battler_info.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/battler_records/state_list.hpp"
#include "support/interpreter/fake_battle_bridge.hpp"

namespace corvalen::interpreter::testing {
namespace {

using Condition = lcf::TroopPageCondition;
using Queued = std::vector<std::array<std::int32_t, 3>>;

// The codes as plain numbers, for commands the tests write by hand or pass to raw.
constexpr auto kControlVars = static_cast<std::int32_t>(CommandKind::ControlVars);
constexpr auto kEnd = static_cast<std::int32_t>(CommandKind::END);

// Every kind of condition looked at.
constexpr Condition::Flags kAllKinds{true, true, true, true, true, true, true, true, true, true};

lcf::TroopPage page(Condition condition, std::vector<lcf::EventCommand> commands = {}) {
  lcf::TroopPage made;
  made.condition = condition;
  made.event_commands = std::move(commands);
  return made;
}

// The other flags keep their defaults, so the switch alone decides whether such a page may start.
Condition switch_condition(std::int32_t id) {
  Condition condition;
  condition.flags.switch_a = true;
  condition.switch_a_id = id;
  return condition;
}

// Sets variable 1 to `value`, at `indent`.
lcf::EventCommand set_marker(std::int32_t value, std::int32_t indent = 0) {
  // The fifth parameter, 0, makes the last one a constant. The hook test puts 1 there, which makes
  // the last one the number of a variable to copy from.
  return {kControlVars, indent, {}, {0, 1, 0, 0, 0, value}};
}

// Each test gets its own party game with a battle already started, a fake battle whose answers the
// test sets and whose calls it reads back, and a battle interpreter without troop pages. Tests
// about pages replace that interpreter.
class BattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test works on a game that
    // did not install.
    ASSERT_TRUE(game.installed);
    test::start_party_game_battle(game.state);
  }
  // Runs the script as a troop page of the battle interpreter.
  void run(const EventScript& script) {
    (void)interpreter.push_frame(game.bridge, triggers::kDecisionKey, FrameKind::TroopPage, script.build(), 0, 0);
    // One update is enough for a script that does not wait, so results can be read right after
    // run. A script that waits stays on the stack, and the test must call update itself to finish
    // it.
    interpreter.update(game.bridge, battle, true);
  }
  runtime::GameEnemy& enemy(std::size_t index) { return game.state.troop.enemies.at(index); }
  bool fading(std::size_t index) {
    return std::ranges::any_of(enemy(index).countdowns, [](std::int32_t frames) { return frames > 0; });
  }
  bool condition_holds(const Condition& condition, BattlePageContext context = BattlePageContext::None,
                       std::int32_t battler = 0) {
    // The check is a static function, so conditions can be tried without building pages or
    // changing which pages are done.
    return Interpreter::check_battle_page_conditions(condition, context, battler, game.bridge, battle);
  }

  PartyGame game;
  FakeBattleBridge battle;
  Interpreter interpreter = Interpreter::new_for_battle({});
};

// --- Troop pages ------------------------------------------------------------

TEST_F(BattleTest, ATurnConditionHoldsOnItsTurnsOnly) {
  // In a page condition turn_b is the first turn and turn_a the step. With turn_a 2 and turn_b 1
  // the page holds on 1, 3 and 5; with turn_a 0 there is no repeat, so turn_b 3 gives turn 3
  // alone.
  struct Case {
    std::int32_t turn_a;
    std::int32_t turn_b;
    std::vector<std::int32_t> turns;
  };
  for (const Case& c : {Case{0, 3, {3}}, Case{2, 1, {1, 3, 5}}}) {
    Condition condition;
    condition.flags.turn = true;
    condition.turn_a = c.turn_a;
    condition.turn_b = c.turn_b;
    std::vector<std::int32_t> held;
    for (std::int32_t turn = 0; turn <= 6; ++turn) {
      battle.turns = turn;
      if (condition_holds(condition)) held.push_back(turn);
    }
    EXPECT_EQ(held, c.turns) << "turn_a " << c.turn_a << ", turn_b " << c.turn_b;
  }
}

// The start call returns the page number counted from 1, or 0 when nothing starts. The first page
// has no condition, while the second and third share switch 4, so their order and the done marks
// alone decide which comes next.
TEST_F(BattleTest, PagesStartInOrderOnceEachAndNeverOverARunningPage) {
  game.bridge.set_switch(4, true);
  interpreter =
      Interpreter::new_for_battle({page(Condition{}, {set_marker(9)}), page(switch_condition(4), {set_marker(1)}),
                                   page(switch_condition(4), {set_marker(2)})});
  // The flags passed in limit which kinds of condition are looked at. Switch 4 is ON, yet with
  // these kinds alone no page starts, because the pages have switch conditions.
  Condition::Flags turns_only{};
  turns_only.turn_enemy = turns_only.turn_actor = turns_only.command_actor = true;
  EXPECT_EQ(interpreter.start_battle_event_page(turns_only, BattlePageContext::None, 0, game.bridge, battle), 0);

  EXPECT_EQ(interpreter.start_battle_event_page(kAllKinds, BattlePageContext::None, 0, game.bridge, battle), 2);
  ASSERT_FALSE(interpreter.idle());
  EXPECT_EQ(interpreter.stack.back().maniac_event_info, 3 * 16);
  EXPECT_EQ(interpreter.start_battle_event_page(kAllKinds, BattlePageContext::None, 0, game.bridge, battle), 0)
      << "a page runs";
  // Runs the started page to its end. Until the stack is empty another start call returns 0, even
  // though the third page is ready.
  interpreter.update(game.bridge, battle, true);
  EXPECT_EQ(game.bridge.variable(1), 1);

  // The second page's condition still holds, but it is marked done, so the search goes on to the
  // third.
  EXPECT_EQ(interpreter.start_battle_event_page(kAllKinds, BattlePageContext::None, 0, game.bridge, battle), 3);
  interpreter.update(game.bridge, battle, true);
  EXPECT_EQ(game.bridge.variable(1), 2);
  EXPECT_EQ(interpreter.start_battle_event_page(kAllKinds, BattlePageContext::None, 0, game.bridge, battle), 0)
      << "every page has run, and one without a condition never starts";
  EXPECT_EQ(interpreter.troop_page_done, (std::vector<bool>{false, true, true}));
}

TEST_F(BattleTest, PageConditionsOnHpTurnsAndCommands) {
  // SetUp has already built the troop from the database, so the new maximum reaches the enemies
  // through the second battle start. Changing it after that call would leave them with the old
  // values.
  game.state.database.enemies.at(0).max_hp = 1;
  test::start_party_game_battle(game.state);  // member 0 and 1 with 1 HP of 1
  game.actor(2).battler.*runtime::kLastCommand = 4;
  // Must follow the battle start, which sets the enemies up anew.
  enemy(1).hp = 0;
  struct Case {
    std::string name;
    Condition condition;
    BattlePageContext context;
    std::int32_t battler;
    bool expected;
  };
  const auto enemy_hp = [](std::int32_t index, std::int32_t min) {
    Condition condition;
    condition.flags.enemy_hp = true;
    condition.enemy_id = index;
    condition.enemy_hp_min = min;
    return condition;
  };
  const auto actor_command = [](std::int32_t command) {
    Condition condition;
    condition.flags.command_actor = true;
    condition.command_actor_id = 2;
    condition.command_id = command;
    return condition;
  };
  Condition enemy_turn;
  enemy_turn.flags.turn_enemy = true;
  enemy_turn.turn_enemy_id = 0;
  // The fallen enemy fails even a minimum of 0 percent, so being alive is checked apart from the
  // percentage. In the last enemy turn row the battler number is 0, the same as the enemy's, but
  // the context is Actor, so the number alone is not enough to match.
  const std::vector<Case> cases = {
      {"HP 1 of max HP 1 is 100 percent", enemy_hp(0, 100), BattlePageContext::None, 0, true},
      {"a fallen enemy", enemy_hp(1, 0), BattlePageContext::None, 0, false},
      {"the acting actor's last command", actor_command(4), BattlePageContext::Actor, 2, true},
      {"another command", actor_command(5), BattlePageContext::Actor, 2, false},
      {"no actor acting", actor_command(4), BattlePageContext::None, 0, false},
      {"the enemy's turn 0", enemy_turn, BattlePageContext::None, 0, true},
      {"while it acts", enemy_turn, BattlePageContext::Enemy, 0, true},
      {"while another enemy acts", enemy_turn, BattlePageContext::Enemy, 1, false},
      {"while an actor acts", enemy_turn, BattlePageContext::Actor, 0, false},
      {"no condition at all", Condition{}, BattlePageContext::None, 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(condition_holds(c.condition, c.context, c.battler), c.expected) << c.name;
  }
}

// --- Maniac battle hooks ----------------------------------------------------

TEST_F(BattleTest, AHookSetsItsSixVariablesBeforeItsCommonEventRuns) {
  game.state.game_config.maniac.value = 3;
  lcf::CommonEvent common;
  common.id = 1;
  // Variable 20 = variable 10: sees the hook's first value only if the
  // variables were set first.
  common.event_commands = {{kControlVars, 0, {}, {0, 20, 0, 0, 1, 10}}};
  game.state.database.commonevents.push_back(common);
  // Hook kind 2 calls common event 1 and writes its values from variable 10 on, so 7 to 12 land in
  // variables 10 to 15.
  interpreter.maniac_battle_hooks[2] = {1, 10};

  EXPECT_TRUE(interpreter.run_maniac_battle_hook(2, {7, 8, 9, 10, 11, 12}, game.bridge, battle));
  for (std::int32_t k = 0; k < 6; ++k) EXPECT_EQ(game.bridge.variable(10 + k), 7 + k) << k;
  EXPECT_EQ(game.bridge.variable(20), 7);
  // The hook has an interpreter of its own, which has finished by the time the call returns. The
  // battle interpreter's stack is not touched, so a hook can run in the middle of a page.
  ASSERT_NE(interpreter.hook_interpreter, nullptr);
  EXPECT_TRUE(interpreter.hook_interpreter->idle());
  EXPECT_TRUE(interpreter.idle()) << "the hook runs beside the battle interpreter";
}

TEST_F(BattleTest, HooksNeedManiacAKnownKindAndACommonEvent) {
  // Common event 1 exists from the start, so the first refusal below rests on Maniac being off and
  // not on a missing event.
  game.state.database.commonevents.push_back(lcf::CommonEvent{.id = 1});
  interpreter.maniac_battle_hooks[2] = {1, 10};
  const BattleHookValues values{1, 2, 3, 4, 5, 6};
  EXPECT_FALSE(interpreter.run_maniac_battle_hook(2, values, game.bridge, battle)) << "Maniac off";
  game.state.game_config.maniac.value = 3;
  EXPECT_FALSE(interpreter.run_maniac_battle_hook(7, values, game.bridge, battle)) << "unknown kind";
  // Kind 0 was not assigned here, so it still names common event 0, which means no hook.
  EXPECT_FALSE(interpreter.run_maniac_battle_hook(0, values, game.bridge, battle)) << "common event 0";
  interpreter.maniac_battle_hooks[3] = {5, 10};
  EXPECT_FALSE(interpreter.run_maniac_battle_hook(3, values, game.bridge, battle)) << "no common event 5";
  // Refused calls build no hook interpreter and write no variables: the checks come before any
  // effect, so a caller can treat false as nothing having happened.
  EXPECT_EQ(interpreter.hook_interpreter, nullptr);
  EXPECT_EQ(game.bridge.variable(10), 0);
}

// --- Battle event commands --------------------------------------------------

TEST_F(BattleTest, ForceFleeByWhoFleesAndTheBattleCondition) {
  struct Case {
    std::string name;
    std::vector<std::int32_t> parameters;
    std::int32_t condition = 0;
    bool escape_allowed = true;
    bool enemies_alive = true;
    bool party_flees = false;
    std::vector<bool> hidden = {false, false, false};
    std::size_t sounds = 0;
  };
  // The first parameter picks the party, all enemies or one enemy, and the second is the enemy's
  // index. The third makes the party heed battle condition 4: with 0 it flees anyway, with 1 it
  // stays. A single enemy is held back by condition 3 even when the third is 0.
  const std::vector<Case> cases = {
      {"the party", {0, 0, 0}, 0, true, true, true},
      {"the party, condition 4 ignored", {0, 0, 0}, 4, true, true, true},
      {"the party under condition 4", {0, 0, 1}, 4, true, true, false},
      {"escape not allowed", {0, 0, 0}, 0, false, true, false},
      {"all enemies", {1, 0, 0}, 0, true, true, false, {true, true, true}, 1},
      {"all enemies under condition 3", {1, 0, 1}, 3, true, true, false, {false, false, false}, 0},
      {"no enemy alive", {1, 0, 0}, 0, true, false, false, {false, false, false}, 0},
      {"one enemy", {2, 1, 0}, 0, true, true, false, {false, true, false}, 1},
      {"one enemy under condition 3", {2, 1, 0}, 3, true, true, false, {false, false, false}, 0},
      {"an enemy outside the troop", {2, 5, 0}, 0, true, true, false, {false, false, false}, 0},
  };
  for (const auto& c : cases) {
    // A new game for each case, since hidden enemies and recorded sounds would otherwise carry
    // over into the next one.
    PartyGame fresh;
    ASSERT_TRUE(fresh.installed);
    test::start_party_game_battle(fresh.state);
    if (!c.enemies_alive) {
      for (auto& member : fresh.state.troop.enemies) member.hp = 0;
    }
    fresh.state.database.system.escape_se = {.name = "Run"};
    FakeBattleBridge scripted;
    scripted.condition = c.condition;
    scripted.escape_allowed = c.escape_allowed;
    Interpreter flee = Interpreter::new_for_battle({});
    (void)flee.push_frame(fresh.bridge, 0, FrameKind::TroopPage, EventScript().ForceFlee(c.parameters).build(), 0, 0);
    flee.update(fresh.bridge, scripted, true);

    // The party's flight is recorded as a flag on the interpreter, while fleeing enemies are
    // hidden at once in the troop.
    EXPECT_EQ(flee.forced_flee, c.party_flees) << c.name;
    std::vector<bool> hidden;
    for (const auto& member : fresh.state.troop.enemies) hidden.push_back(member.battler.hidden);
    EXPECT_EQ(hidden, c.hidden) << c.name;
    // All three enemies fleeing together make one sound, not three, and the party's flight makes
    // none here.
    EXPECT_EQ(fresh.audio->calls.size(), c.sounds) << c.name;
  }
}

TEST_F(BattleTest, ChangeMonsterHpByPercentAndFadesOnlyAnEnemyItKills) {
  game.state.database.system.enemy_death_se = {.name = "Fall"};
  enemy(0).hp = 7;
  // The parameters are the enemy, 1 to lose or 0 to gain, where the amount comes from (0 constant,
  // 1 variable, 2 percent), the amount, and whether the loss may kill. Half of 7 is rounded down
  // to 3, which leaves 4.
  run(EventScript().ChangeMonsterHP({0, 1, 2, 50, 0}));
  EXPECT_EQ(enemy(0).hp, 4) << "50 percent of 7 is 3";
  run(EventScript().ChangeMonsterHP({0, 0, 0, 20, 0}));
  EXPECT_EQ(enemy(0).hp, 24);
  EXPECT_TRUE(game.audio->calls.empty());
  EXPECT_FALSE(fading(0));

  game.bridge.set_variable(3, 30);
  // Variable 3 holds 30 and the enemy has 24, so HP stops at 0 instead of going to -6. The last
  // parameter, 1, lets the loss kill, and the death brings the sound and the fade.
  run(EventScript().ChangeMonsterHP({0, 1, 1, 3, 1}));
  EXPECT_EQ(enemy(0).hp, 0);
  EXPECT_EQ(game.audio->calls.size(), 1u);
  EXPECT_TRUE(fading(0));
  // The queued number is the signed change asked for, so the last entry is -30 although the enemy
  // had 24 HP left.
  EXPECT_EQ(battle.queued_events, (Queued{{1, 0, -3}, {1, 0, 20}, {1, 0, -30}}));

  // Healing does not revive, and the skipped command queues no event either.
  run(EventScript().ChangeMonsterHP({0, 0, 0, 50, 0}));
  EXPECT_EQ(enemy(0).hp, 0) << "a fallen enemy stays down";
  EXPECT_EQ(battle.queued_events.size(), 3u);
}

TEST_F(BattleTest, MonsterMpConditionsAndCombosChangeOnlyLivingBattlers) {
  enemy(1).hp = 0;
  game.bridge.set_variable(2, 5);
  // Taken before the script so that the checks compare against the starting amount, whatever the
  // database gives the enemy.
  const auto sp = enemy(0).sp;
  run(EventScript()
          .ChangeMonsterMP({0, 1, 1, 2})
          .ChangeMonsterMP({1, 0, 0, 9})
          .ChangeMonsterCondition({0, 0, test::party_state::kStop})
          .ChangeMonsterCondition({1, 0, test::party_state::kStop})
          .EnableCombo({1, 3, 2})
          .EnableCombo({4, 3, 2}));
  EXPECT_EQ(enemy(0).sp, sp - 5);
  EXPECT_EQ(enemy(1).sp, sp);
  EXPECT_FALSE(game.bridge.can_enemy_act(0));
  EXPECT_FALSE(runtime::holds_state(enemy(1).states, test::party_state::kStop));
  EXPECT_EQ(game.actor(1).battler.*runtime::kComboCommand, 3);
  EXPECT_EQ(game.actor(1).battler.*runtime::kComboCount, 2);
  EXPECT_EQ(game.actor(4).battler.*runtime::kComboCommand, -1) << "not in the party";

  // A second parameter of 1 removes the state that 0 inflicted.
  run(EventScript().ChangeMonsterCondition({0, 1, test::party_state::kStop}));
  EXPECT_TRUE(game.bridge.can_enemy_act(0));
}

TEST_F(BattleTest, ConditionalBranchBKinds) {
  game.bridge.set_switch(5, true);
  game.bridge.set_variable(3, 10);
  game.bridge.set_variable(4, 10);
  game.actor(2).battler.*runtime::kLastCommand = 6;
  struct Case {
    std::string name;
    std::vector<std::int32_t> condition;
    bool expected;
    bool context = false;
  };
  // The first number is the kind. For a variable the rest are its number, 0 for a constant or 1
  // for a variable, the operand and the comparison: {1, 3, 1, 4, 5} asks whether variable 3
  // differs from variable 4, and as both hold 10 it is false. Unknown kinds and comparisons count
  // as false.
  const std::vector<Case> cases = {
      {"switch ON", {0, 5, 0, 0, 0}, true},
      {"switch OFF", {0, 5, 1, 0, 0}, false},
      {"variable equal to a constant", {1, 3, 0, 10, 0}, true},
      {"variable not equal to a variable", {1, 3, 1, 4, 5}, false},
      {"variable with an unknown comparison", {1, 3, 0, 10, 6}, false},
      {"actor that can act", {2, 1, 0, 0, 0}, true},
      {"actor that does not exist", {2, 99, 0, 0, 0}, false},
      {"enemy that can act", {3, 0, 0, 0, 0}, true},
      {"enemy outside the troop", {3, 3, 0, 0, 0}, false},
      {"target without a context", {4, 1, 0, 0, 0}, false},
      {"target in the context", {4, 1, 0, 0, 0}, true, true},
      {"another target", {4, 0, 0, 0, 0}, false, true},
      {"acting actor's command without a context", {5, 2, 6, 0, 0}, false},
      {"acting actor's command", {5, 2, 6, 0, 0}, true, true},
      {"acting actor's other command", {5, 2, 7, 0, 0}, false, true},
      {"another acting actor", {5, 1, 6, 0, 0}, false, true},
      {"kind 6", {6, 0, 0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    game.bridge.set_variable(1, 0);
    // The context stays in the interpreter between runs, so it is cleared before each case. When
    // set, it names target 1 and acting actor 2, which kinds 4 and 5 compare with.
    interpreter.clear_battle_context();
    if (c.context) interpreter.set_battle_context(1, 2);
    run(EventScript()
            .ConditionalBranch_B(c.condition)
            .raw(kControlVars, {0, 1, 0, 0, 0, 1}, {}, 1)
            .raw(kEnd, {}, {}, 1)
            .ElseBranch_B()
            .raw(kControlVars, {0, 1, 0, 0, 0, 2}, {}, 1)
            .raw(kEnd, {}, {}, 1)
            .EndBranch_B());
    // Both sides write a value, so 2 proves that the else side ran and not just that the first
    // side was skipped.
    EXPECT_EQ(game.bridge.variable(1), c.expected ? 1 : 2) << c.name;
    EXPECT_TRUE(interpreter.idle()) << c.name;
  }
}

// The context and the last command are those that make both kinds true under the 2003 rules, so
// the engine flags alone turn them false.
TEST_F(BattleTest, ContextKindsNeedTheRpg2003Commands) {
  game.state.engine_flags = runtime::engine_flags::kRpg2000;
  interpreter.set_battle_context(1, 2);
  game.actor(2).battler.*runtime::kLastCommand = 6;
  for (const auto& condition : {std::vector<std::int32_t>{4, 1, 0, 0, 0}, std::vector<std::int32_t>{5, 2, 6, 0, 0}}) {
    game.bridge.set_variable(1, 0);
    run(EventScript().ConditionalBranch_B(condition).raw(kControlVars, {0, 1, 0, 0, 0, 1}, {}, 1).EndBranch_B());
    EXPECT_EQ(game.bridge.variable(1), 0) << condition[0];
  }
}

TEST_F(BattleTest, ShowBattleAnimationBChoosesItsTargetsAndWaitsTheLength) {
  struct Case {
    std::string name;
    bool rpg2003;
    std::vector<std::int32_t> parameters;
    std::array<std::int32_t, 3> shown;
  };
  // The middle number shown tells the target: 0 one enemy, 1 all enemies, 2 one actor, 3 all
  // actors, with -1 as the index for all. The fourth parameter chooses actors; it counts as 0 when
  // the command is too short to have it, and a 2000 game ignores it.
  const std::vector<Case> cases = {
      {"one enemy", true, {7, 2, 0, 0}, {7, 0, 2}},
      {"all enemies", true, {7, -1, 0, 0}, {7, 1, -1}},
      {"one actor", true, {7, 3, 0, 1}, {7, 2, 3}},
      {"all actors", true, {7, -1, 0, 1}, {7, 3, -1}},
      {"all enemies of a short command", true, {7, -1, 0}, {7, 1, -1}},
      {"one enemy in a 2000 game", false, {7, 3, 0, 1}, {7, 0, 3}},
  };
  for (const auto& c : cases) {
    game.state.engine_flags = c.rpg2003 ? runtime::engine_flags::kRpg2003 : runtime::engine_flags::kRpg2000;
    battle.animations.clear();
    run(EventScript().ShowBattleAnimation_B(c.parameters));
    EXPECT_EQ(battle.animations, (std::vector<std::array<std::int32_t, 3>>{c.shown})) << c.name;
  }

  // The last case left the 2000 rules on, so the 2003 ones are put back before the waits are
  // checked.
  game.state.engine_flags = runtime::engine_flags::kRpg2003;
  battle.animation_frames = 12;
  run(EventScript().ShowBattleAnimation_B({7, 0, 0}).ChangeGold({0, 0, 1}));
  EXPECT_EQ(game.bridge.gold(), 1) << "no wait asked";
  run(EventScript().ShowBattleAnimation_B({7, 0, 1}).ChangeGold({0, 0, 1}));
  // The update inside run shows the animation and begins the wait of 12 frames. Eleven more
  // updates still hold the script back, and the twelfth, after the loop, reaches the gold command.
  for (std::int32_t frame = 1; frame < 12; ++frame) {
    interpreter.update(game.bridge, battle, true);
    EXPECT_EQ(game.bridge.gold(), 1) << frame;
  }
  interpreter.update(game.bridge, battle, true);
  EXPECT_EQ(game.bridge.gold(), 2);
}

// This bridge offers no game state, so the animation must go through the call that does not take
// one. Targets and waiting work as before: -1 becomes all enemies, and of 5 frames 4 are left
// after the update that started the animation.
TEST(BattleCommands, ShowBattleAnimationBWithoutAGameStateUsesTheFormWithoutIt) {
  FakeBridge bridge;
  FakeBattleBridge battle;
  battle.animation_frames = 5;
  Interpreter interpreter = Interpreter::new_for_battle({});
  (void)interpreter.push_frame(bridge, 0, FrameKind::TroopPage, EventScript().ShowBattleAnimation_B({3, -1, 1}).build(),
                               0, 0);
  interpreter.update(bridge, battle, true);
  EXPECT_EQ(battle.animations, (std::vector<std::array<std::int32_t, 3>>{{3, 1, -1}}));
  EXPECT_NE(std::ranges::find(battle.calls, "show_battle_animation_without_state"), battle.calls.end());
  EXPECT_EQ(interpreter.wait_time, 4);
}

}  // namespace
}  // namespace corvalen::interpreter::testing
