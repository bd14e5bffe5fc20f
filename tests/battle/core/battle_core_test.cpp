/*
 * Drives a BattleCore through its life on a started game: construct it, call begin, step it with
 * update_common, close it with finish. The tests then read what each step left in the core, such
 * as its result, phase and pending scene action, and in the game, such as music, battle counts and
 * rewards. The fixture's one game is shared by all cases of a test, so loops put back the fields
 * they depend on. Loops that begin a battle for each case also finish it before the next one
 * starts.
 */
#include "battle/core/battle_core.hpp"

#include <gtest/gtest.h>

#include <variant>

#include "battle/core/battle_scene_factory.hpp"
#include "battle/scenes/rpg2k/rpg2k_battle_scene.hpp"
#include "battle/scenes/rpg2k3/rpg2k3_battle_scene.hpp"
#include "runtime/state/game_state.hpp"
#include "support/battle/battle_fixture.hpp"

namespace corvalen::battle {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;
using runtime::SceneType;

// A started game of the battle database with no battle yet.
class BattleCoreTest : public ::testing::Test {
 protected:
  explicit BattleCoreTest(std::int32_t flags = lcf::engine_flags::kRpg2000)
      : made(test::started_battle_game(flags)) {
    // Two different names let a test tell whether the battle music is on or the earlier music has
    // come back.
    game.system.current_music.name = "Field";
    game.database.system.battle_music.name = "Fight";
  }

  // Escape is allowed here, while a test that needs defeat to be allowed sets that itself.
  runtime::BattleRequest request(std::int32_t troop_id = test::kBattleTroopId) {
    runtime::BattleRequest r;
    r.troop_id = troop_id;
    r.escape_allowed = true;
    return r;
  }

  test::ClockedState made;
  // Refers into `made`, so it has to be declared after it.
  runtime::GameState& game = *made.state;
};

TEST_F(BattleCoreTest, AMissingTroopIsAVictoryThatRestoresTheMusic) {
  // Troop id 0 has no entry. The constructor alone already switches the music, which is why
  // "Fight" is expected before begin runs.
  BattleCore core(request(0), game);
  EXPECT_EQ(game.system.current_music.name, "Fight");
  // A false return means there is no battle to step: begin has already finished it, counted it and
  // asked for the scene to be popped.
  EXPECT_FALSE(core.begin(game));
  EXPECT_TRUE(core.ended);
  EXPECT_EQ(core.result, kBattleVictory);
  EXPECT_EQ(game.party.battles, 1);
  EXPECT_EQ(game.party.victories, 1);
  EXPECT_EQ(game.system.current_music.name, "Field");
  EXPECT_TRUE(std::holds_alternative<actions::Pop>(core.pending_scene_action));
}

TEST_F(BattleCoreTest, TheFactoryChoosesThe2000SceneByEngineOrDatabaseFlag) {
  struct Case {
    std::int32_t flags;
    bool rpg2k_system;
    bool rpg2k_scene;
  };
  // The database flag matters only in the 2003 rows: with it on, a 2003 game gets the 2000 scene,
  // and with it off the 2003 scene. The first row shows that a 2000 engine needs no flag.
  for (const Case c : {Case{lcf::engine_flags::kRpg2000, false, true}, Case{lcf::engine_flags::kRpg2003, true, true},
                       Case{lcf::engine_flags::kRpg2003, false, false}}) {
    game.engine_flags = c.flags;
    game.database.system.cext_use_rpg2k_battle_system = c.rpg2k_system;
    auto scene = create_battle_scene(request(), game);
    EXPECT_EQ(scene->scene_type(), SceneType::Battle);
    // Both casts are checked so that a scene of neither class fails too.
    EXPECT_EQ(dynamic_cast<Rpg2kBattleScene*>(scene.get()) != nullptr, c.rpg2k_scene) << c.flags;
    EXPECT_EQ(dynamic_cast<Rpg2k3BattleScene*>(scene.get()) != nullptr, !c.rpg2k_scene) << c.flags;
  }
}

TEST_F(BattleCoreTest, StrategiesComeFromTheDatabaseDefaultElseTheOption) {
  struct Case {
    const char* option;
    std::int32_t actor_default;
    bool test_play;
    std::size_t expected;
  };
  // The option's name is matched without regard to case, and an empty or unknown name gives 0. A
  // database default of 1 beats "attack", which would be 2, except in test play, where the option
  // wins. A default of 7 is brought down to 2, as the enemies' 5 below is to 1; -1 leaves the
  // choice to the option.
  const Case cases[] = {
      {"", -1, false, 0},      {"attack", -1, false, 2}, {"ATTACK", -1, false, 2}, {"rpg_rt+", -1, false, 1},
      {"nonsense", -1, false, 0}, {"attack", 1, false, 1}, {"attack", 1, true, 2},  {"", 1, false, 1},
      {"", 7, false, 2},
  };
  for (const Case& c : cases) {
    game.user_config.player.autobattle_algo.value = c.option;
    game.database.system.cext_default_actorai = c.actor_default;
    game.database.system.cext_default_enemyai = 5;
    game.test_play = c.test_play;
    BattleCore core(request(), game);
    ASSERT_TRUE(core.begin(game));
    EXPECT_EQ(core.auto_battle_strategy, c.expected) << c.option << " " << c.actor_default << " " << c.test_play;
    EXPECT_EQ(core.enemy_strategy, 1u);
    core.finish(kBattleEscape, game);
  }
}

TEST_F(BattleCoreTest, ForceFleeSwitchesToEscapeKeepingThePreviousPhase) {
  BattleCore core(request(), game);
  ASSERT_TRUE(core.begin(game));
  // Phase 4 and step 3 are set so that the saved phase and the reset step differ from what a fresh
  // battle might show.
  core.change_phase(4);
  core.phase_step = 3;
  core.interpreter.forced_flee = true;
  EXPECT_TRUE(core.update_common(game));
  EXPECT_EQ(core.phase, kEscapePhase);
  EXPECT_EQ(core.previous_phase, 4);
  EXPECT_EQ(core.phase_step, 0);
  // Were the escape phase entered a second time, the step would go back to 0.
  core.phase_step = 2;
  core.update_common(game);
  EXPECT_EQ(core.phase_step, 2) << "an escape already under way is left alone";
}

TEST_F(BattleCoreTest, GameCodeActionsStopTheStepOnlyWhenTheyLeaveTheBattle) {
  struct Case {
    runtime::SceneAction action;
    bool goes_on;
  };
  // Pushing a scene is not enough to stop the step: game over and settings do, the debug scene
  // does not, and neither does a pop.
  const Case cases[] = {
      {actions::ReturnToTitle{}, false},
      {actions::Quit{}, false},
      {actions::Push{requests::GameOver{}}, false},
      {actions::Push{requests::Settings{}}, false},
      {actions::Push{requests::Debug{}}, true},
      {actions::Pop{}, true},
  };
  for (const Case& c : cases) {
    BattleCore core(request(), game);
    ASSERT_TRUE(core.begin(game));
    // Left on the game, as an event would leave it; update_common must move it to the core and
    // reset the game's own to None.
    game.pending_scene_action = c.action;
    EXPECT_EQ(core.update_common(game), c.goes_on) << c.action.index();
    // Compares only the kind of action, not which request a Push carries.
    EXPECT_EQ(core.pending_scene_action.index(), c.action.index());
    EXPECT_TRUE(std::holds_alternative<actions::None>(game.pending_scene_action));
    core.finish(kBattleEscape, game);
  }
}

TEST_F(BattleCoreTest, TerminateBattleEndsWithResult3CountingOnlyTheBattle) {
  BattleCore core(request(), game);
  ASSERT_TRUE(core.begin(game));
  EXPECT_EQ(core.result, kBattleRunning);
  core.state.end_requested = true;
  EXPECT_FALSE(core.update_common(game));
  EXPECT_EQ(core.result, kBattleEndedByEvent);
  EXPECT_EQ(game.party.battles, 1);
  // One sum covers all three outcomes, as it stays 0 when none of them is counted.
  EXPECT_EQ(game.party.victories + game.party.escapes + game.party.defeats, 0);
  // A second finish changes neither the result nor the battle count.
  core.finish(kBattleVictory, game);
  EXPECT_EQ(core.result, kBattleEndedByEvent) << "a battle ends once";
  EXPECT_EQ(game.party.battles, 1);
}

TEST_F(BattleCoreTest, DefeatLeadsToGameOverUnlessAllowedOrThe2003DeathHandlerApplies) {
  struct Case {
    bool defeat_allowed;
    std::int32_t flags;
    bool handler;
    bool teleport;
    bool pops;
    bool music_back;
  };
  // Allowed defeat pops and restores the field music. The death handler works only with the 2003
  // engine; it pops with the battle music still playing, and teleports only if that is enabled
  // too. In the second row the engine rules the handler out, and in the last a teleport without
  // the handler still means game over.
  const Case cases[] = {
      {true, lcf::engine_flags::kRpg2000, false, false, true, true},
      {false, lcf::engine_flags::kRpg2000, true, true, false, false},
      {false, lcf::engine_flags::kRpg2003, true, false, true, false},
      {false, lcf::engine_flags::kRpg2003, true, true, true, false},
      {false, lcf::engine_flags::kRpg2003, false, true, false, false},
  };
  for (const Case& c : cases) {
    game.engine_flags = c.flags;
    // The case before may have left the battle music and a teleport behind.
    game.system.current_music.name = "Field";
    game.pending_teleport = {};
    auto& commands = game.database.battlecommands;
    commands.death_handler = c.handler;
    commands.death_teleport = c.teleport;
    commands.death_teleport_id = 2;
    commands.death_teleport_x = 3;
    commands.death_teleport_y = 4;
    commands.death_teleport_face = 3;
    runtime::BattleRequest r = request();
    r.defeat_allowed = c.defeat_allowed;
    BattleCore core(r, game);
    ASSERT_TRUE(core.begin(game));
    core.finish(kBattleDefeat, game);
    EXPECT_EQ(std::holds_alternative<actions::Pop>(core.pending_scene_action), c.pops);
    if (!c.pops) {
      const auto* replace = std::get_if<actions::Replace>(&core.pending_scene_action);
      ASSERT_NE(replace, nullptr);
      EXPECT_TRUE(std::holds_alternative<requests::GameOver>(replace->request));
    }
    EXPECT_EQ(game.system.current_music.name == "Field", c.music_back);
    const bool teleported = c.flags == lcf::engine_flags::kRpg2003 && c.handler && c.teleport;
    EXPECT_EQ(game.pending_teleport.pending, teleported);
    if (teleported) {
      EXPECT_EQ(game.pending_teleport.map_id, 2);
      EXPECT_EQ(game.pending_teleport.x, 3);
      EXPECT_EQ(game.pending_teleport.y, 4);
      // The database face 3 arrives as direction 2, one lower.
      EXPECT_EQ(game.pending_teleport.direction, 2);
    }
  }
}

TEST_F(BattleCoreTest, VictoryPaysBoostedExpClampedGoldAndDropsInOrder) {
  auto& enemies = game.database.enemies;
  // With all other chances at 0 and these two at 100, the drops do not depend on the rolls.
  for (lcf::Enemy& enemy : enemies) enemy.drop_prob = 0;
  enemies[0].exp = 10;
  enemies[0].gold = 20;
  enemies[0].drop_id = test::battle_item_id::kLever;
  enemies[0].drop_prob = 100;
  enemies[1].drop_id = test::battle_item_id::kPotion;
  enemies[1].drop_prob = 100;
  // The boost is a percentage read from variable 10 for the first party position: 10 exp with 50
  // gives 15.
  game.game_config.explus_var_exp_boost.value = 10;
  game.variables.set(10, 50);
  // 999990 + 20 would be 1000010, so the sum stops at 999999.
  game.party.gold = 999990;
  BattleCore core(request(), game);
  ASSERT_TRUE(core.begin(game));
  for (auto& enemy : game.troop.enemies) runtime::Battler(enemy).set_hp(0, game.database, game.engine_limits, 0);
  const std::int32_t exp_before_first = game.actors[0].saved.exp;
  const std::int32_t exp_before_second = game.actors[1].saved.exp;

  const std::vector<std::string> lines = core.grant_victory_rewards(game);

  EXPECT_EQ(game.actors[0].saved.exp - exp_before_first, 15);
  EXPECT_EQ(game.actors[1].saved.exp - exp_before_second, 10) << "the second position's variable is 0";
  EXPECT_EQ(game.party.gold, 999999);
  // The bag lists the potion first although the lever dropped first; only the messages keep the
  // troop's order.
  EXPECT_EQ(game.party.item_ids, (std::vector<std::int16_t>{test::battle_item_id::kPotion, test::battle_item_id::kLever}));
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines.front(), game.database.terms.victory);
  const std::string& lever = game.database.items[test::battle_item_id::kLever - 1].name;
  const std::string& potion = game.database.items[test::battle_item_id::kPotion - 1].name;
  EXPECT_NE(lines[3].find(lever), std::string::npos) << "drops are said in troop order";
  EXPECT_NE(lines[4].find(potion), std::string::npos);
  EXPECT_EQ(lines.back().back(), '\f');
}

TEST_F(BattleCoreTest, TransitionsFollowTheSettingsWithOverridesAndCap) {
  BattleCore core(request(), game);
  struct Case {
    std::int32_t database;
    std::uint8_t saved;
    std::uint8_t kind;
  };
  // A saved 255 leaves the database value in force, any other overrides it. The kind is the
  // setting plus one: 3 gives 4, and a saved 1 gives 2. Too large a value is capped, so 40 ends at
  // 37, and -4 ends at 0.
  for (const Case c : {Case{3, 255, 4}, Case{3, 1, 2}, Case{40, 255, 37}, Case{-4, 255, 0}}) {
    game.database.system.battle_start_fadein = c.database;
    game.system.battle_start_fadein = c.saved;
    core.transition_in(game, SceneType::Map);
    EXPECT_EQ(game.graphics.transition.kind, c.kind) << c.database << " " << int{c.saved};
  }
  core.transition_out(game, SceneType::Title);
  EXPECT_EQ(game.graphics.transition.kind, 1);
  EXPECT_EQ(game.graphics.transition.frames, 6);
  // Cleared so that the next check cannot pass on the previous transition.
  game.graphics.transition = {};
  core.transition_out(game, SceneType::Debug);
  EXPECT_EQ(game.graphics.transition.kind, 36);
  game.database.system.battle_end_fadeout = 2;
  game.graphics.transition = {};
  core.transition_out(game, SceneType::Map);
  EXPECT_EQ(game.graphics.transition.kind, 3);
}

TEST_F(BattleCoreTest, WindowsSitInTheCentredBattleArea) {
  // The offsets are 0 and 0, then 48 and 0, then 80 and 16; in the last case the lower windows
  // start at 16 + 160 = 176.
  for (const auto& [width, height] : {std::pair{320, 240}, std::pair{416, 240}, std::pair{480, 272}}) {
    game.screen_width = width;
    game.screen_height = height;
    BattleCore core(request(), game);
    ASSERT_TRUE(core.begin(game));
    const std::int32_t ox = (width - 320) / 2;
    const std::int32_t oy = (height - 240) / 2;
    EXPECT_EQ(core.party_command_window->x, ox);
    EXPECT_EQ(core.party_command_window->y, oy + 160);
    EXPECT_EQ(core.party_command_window->height, 80);
    EXPECT_EQ(core.help_window->x, ox);
    EXPECT_EQ(core.help_window->y, oy);
    EXPECT_EQ(core.item_window->y, oy + 160);
    EXPECT_EQ(core.message_window->x, ox);
    EXPECT_EQ(core.message_window->y, oy + 160);
    core.finish(kBattleEscape, game);
  }
}

}  // namespace
}  // namespace corvalen::battle
