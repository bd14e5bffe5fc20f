// The party and actor commands as event scripts on the party game through
// the game-state bridge: operands and signs, the defeat check, the
// level-up message, the equipment rules, the simulated attack, names and
// graphics, and the RPG Maker 2003 commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/party_game_fixture.hpp"
#include "runtime/base/engine_rules.hpp"
#include "support/interpreter/fake_battle_bridge.hpp"

namespace corvalen::interpreter::testing {
namespace {

using test::party_item::kGreatsword;
using test::party_item::kShield;
using test::party_item::kSword;
using test::party_state::kStop;

// The lowest 32-bit value, used to make the defense product of the simulated attack wrap.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kDeath = 1;
// Actor attribute kinds.
constexpr std::int32_t kExp = 1;
constexpr std::int32_t kHp = 2;
// The number for reading defense through actor_attribute. change_actor_parameter calls the same
// value 3, so the two numberings must not be mixed.
constexpr std::int32_t kDefense = 7;

// One row of the defeat table; expected says whether the command must post the game over scene.
struct ScriptCase {
  std::string name;
  CommandKind kind;
  std::vector<std::int32_t> parameters;
  bool expected;
};

TEST(PartyCommands, TheDefeatCheckFollowsTheChangesToThePartyOutsideABattle) {
  // The commands that change actors make the check even when nothing changes, as with equipment
  // operation 7 or a target list that is empty. Gold, items and battle commands do not lead to it.
  // Adding a living actor gives the party somebody who still stands, so it has not lost.
  const std::vector<ScriptCase> cases = {
      {"ChangeExp", CommandKind::ChangeExp, {0, 0, 0, 0, 5, 0}, true},
      {"ChangeLevel", CommandKind::ChangeLevel, {0, 0, 0, 0, 1, 0}, true},
      {"ChangeParameters", CommandKind::ChangeParameters, {0, 0, 0, 0, 0, 5}, true},
      {"ChangeSkills", CommandKind::ChangeSkills, {1, 1, 0, 0, 1}, true},
      {"ChangeEquipment with operation 7", CommandKind::ChangeEquipment, {0, 0, 7, 0, 0}, true},
      {"ChangeHP", CommandKind::ChangeHP, {0, 0, 0, 0, 5, 0}, true},
      {"ChangeSP", CommandKind::ChangeSP, {0, 0, 0, 0, 5}, true},
      {"ChangeCondition", CommandKind::ChangeCondition, {0, 0, 0, kStop}, true},
      {"SimulatedAttack", CommandKind::SimulatedAttack, {0, 0, 10, 0, 0, 0, 0, 0}, true},
      {"ChangePartyMembers removing one", CommandKind::ChangePartyMembers, {1, 0, 1}, true},
      {"ChangeClass", CommandKind::ChangeClass, {0, 0, 1, 0, 0, 0, 0}, true},
      {"a target list that is empty", CommandKind::ChangeSP, {1, 99, 0, 0, 5}, true},
      {"ChangePartyMembers adding a living actor", CommandKind::ChangePartyMembers, {0, 0, 3}, false},
      {"ChangeGold", CommandKind::ChangeGold, {0, 0, 5}, false},
      {"ChangeItems", CommandKind::ChangeItems, {0, 0, 1, 0, 5}, false},
      {"ChangeBattleCommands", CommandKind::ChangeBattleCommands, {0, 0, 1, 1}, false},
  };
  for (const auto& c : cases) {
    PartyGame game;
    ASSERT_TRUE(game.installed);
    // Both members of the party are down before the script starts, so a command that makes the
    // check finds a lost party whatever its own effect is.
    game.knock_out(1);
    game.knock_out(2);
    game.run(EventScript().add(c.kind, c.parameters));
    EXPECT_EQ(game.game_over_posted(), c.expected) << c.name;
    // A posted scene stops the update after the command.
    EXPECT_TRUE(game.interpreter.idle() || game.interpreter.stack.back().current_command == 1) << c.name;
  }
}

TEST(PartyCommands, ChangeSkillsOnADeadPartyEndsTheGameOnlyOnTheMapAndNeverForAnEmptyParty) {
  for (const bool in_battle : {false, true}) {
    PartyGame game;
    ASSERT_TRUE(game.installed);
    game.knock_out(1);
    game.knock_out(2);
    FakeBattleBridge battle;
    battle.in_battle = in_battle;
    game.run(EventScript().ChangeSkills({1, 1, 0, 0, 2}), battle);
    // The skill is learned in both rounds. The battle holds back the game over, not the change
    // itself.
    EXPECT_TRUE(game.bridge.knows_skill(1, 2));
    EXPECT_EQ(game.game_over_posted(), !in_battle) << "in battle: " << in_battle;
  }
  PartyGame game;
  ASSERT_TRUE(game.installed);
  // With both members gone nobody is left standing either, but an empty party must not count as a
  // defeated one.
  game.bridge.remove_party_member(1);
  game.bridge.remove_party_member(2);
  game.run(EventScript().ChangeSkills({1, 1, 0, 0, 2}));
  EXPECT_FALSE(game.game_over_posted());
}

TEST(PartyCommands, SignRulesAAndB) {
  struct Case {
    CommandKind kind;
    std::int32_t operation;
    std::int32_t operand_type;
    std::int32_t change;
  };
  // Rule A (gold) takes away for operation 1 only, rule B (HP) adds for
  // operation 0 only; an unknown operand type reads -1.
  const Case cases[] = {
      {CommandKind::ChangeGold, 0, 0, 10}, {CommandKind::ChangeGold, 1, 0, -10}, {CommandKind::ChangeGold, 2, 0, 10},
      {CommandKind::ChangeGold, 1, 9, 1},  {CommandKind::ChangeHP, 0, 0, 10},    {CommandKind::ChangeHP, 1, 0, -10},
      {CommandKind::ChangeHP, 2, 0, -10},  {CommandKind::ChangeHP, 0, 9, -1},
  };
  for (const Case& c : cases) {
    PartyGame game;
    ASSERT_TRUE(game.installed);
    // Leaves room on both sides: gold is well above 0 and the actor is 50 HP below its earlier
    // value, so no limit cuts a change of 10.
    game.bridge.change_gold(100);
    game.bridge.change_actor_hp(1, -50, false);
    const bool gold = c.kind == CommandKind::ChangeGold;
    const auto read = [&] { return gold ? game.bridge.gold() : game.bridge.actor_attribute(kHp, 1); };
    // Taken after the preparation above, so the difference measures the command alone.
    const auto before = read();
    // The two commands lay out their parameters differently. ChangeHP first names its target, here
    // actor 1, and ends with the flag that allows a knockout.
    game.run(gold ? EventScript().ChangeGold({c.operation, c.operand_type, 10})
                  : EventScript().ChangeHP({1, 1, c.operation, c.operand_type, 10, 0}));
    EXPECT_EQ(read() - before, c.change) << static_cast<int>(c.kind) << " operation " << c.operation;
  }
}

TEST(PartyCommands, ChangeItemsSkipsACountAgainstItsOperation) {
  struct Case {
    std::string name;
    std::vector<std::int32_t> parameters;
    std::int32_t held;
    bool refreshed;
  };
  // Variable 1 holds -5, variable 2 holds +5, variable 3 the item id 1.
  const std::vector<Case> cases = {
      {"adding -5 from a variable", {0, 0, 1, 1, 1}, 10, false},
      {"removing +5", {1, 0, 1, 1, 2}, 5, true},
      {"removing -5", {1, 0, 1, 1, 1}, 10, false},
      {"adding 0", {0, 0, 1, 0, 0}, 10, true},
      {"adding 3 to the item in a variable", {0, 1, 3, 0, 3}, 13, true},
  };
  for (const auto& c : cases) {
    PartyGame game;
    ASSERT_TRUE(game.installed);
    game.bridge.change_item_count(1, 10);
    game.bridge.set_variable(1, -5);
    game.bridge.set_variable(2, 5);
    game.bridge.set_variable(3, 1);
    // Cleared after the preparation, so that a set flag below can come from the command alone.
    game.state.map.need_refresh = false;
    // A skipped count still reports the command as done; otherwise the interpreter would keep
    // retrying it.
    EXPECT_TRUE(game.execute(CommandKind::ChangeItems, c.parameters)) << c.name;
    EXPECT_EQ(game.bridge.item_count(1), c.held) << c.name;
    EXPECT_EQ(game.state.map.need_refresh, c.refreshed) << c.name;
  }
}

TEST(PartyCommands, ChangeHpKnocksOutOnlyWhenAllowedAndALoneFallenActorEndsTheGame) {
  PartyGame game;
  ASSERT_TRUE(game.installed);
  // Leaves actor 1 alone, so that this one knockout means the defeat of the party.
  game.bridge.remove_party_member(2);
  // The bridge takes a change and not a new value, so the distance from the current HP to 10 is
  // passed.
  game.bridge.change_actor_hp(1, 10 - game.bridge.actor_attribute(kHp, 1), false);
  ASSERT_EQ(game.bridge.actor_attribute(kHp, 1), 10);

  // The last parameter forbids a knockout: 10 less 50 stops at 1, and the party has not lost.
  game.run(EventScript().ChangeHP({1, 1, 1, 0, 50, 0}));
  EXPECT_EQ(game.bridge.actor_attribute(kHp, 1), 1);
  EXPECT_FALSE(game.game_over_posted());

  FakeBattleBridge battle;
  battle.in_battle = false;
  // The same loss with the knockout allowed: the HP reach 0 and the actor gets the death state.
  game.run(EventScript().ChangeHP({1, 1, 1, 0, 50, 1}), battle);
  EXPECT_EQ(game.bridge.actor_attribute(kHp, 1), 0);
  EXPECT_TRUE(game.bridge.has_actor_state(1, kDeath));
  EXPECT_TRUE(game.game_over_posted());
  // The battle bridge is told the full -50, although the actor had just 1 HP left to lose.
  EXPECT_EQ(battle.queued_events, (std::vector<std::array<std::int32_t, 3>>{{0, 1, -50}}));
}

class ChangeExpMessages : public ::testing::Test {
 protected:
  // A fatal assertion in SetUp keeps the test body from running on a game that was not installed.
  void SetUp() override { ASSERT_TRUE(game.installed); }
  // A message on screen, taken from the mailbox by the window.
  void show_message(bool by_main) {
    // The message counts as shown and not as pending, so a pending one seen later must come from
    // the command itself. keep_open is what tells a message of the main interpreter from one of a
    // parallel interpreter here.
    game.state.message.active = true;
    game.state.message.keep_open = by_main;
  }
  // ChangeExp on actor 1 with messages, then a gold marker.
  void run(std::int32_t exp) { game.run(EventScript().ChangeExp({1, 1, 0, 0, exp, 1}).ChangeGold({0, 0, 1})); }
  std::int32_t exp() { return game.bridge.actor_attribute(kExp, 1); }

  PartyGame game;
};

TEST_F(ChangeExpMessages, WaitForTheMainInterpretersMessageChangingNothing) {
  show_message(true);
  const auto before = exp();
  // Enough experience for a level-up, so the command will have lines to show once it is let
  // through.
  run(100000);
  EXPECT_EQ(exp(), before);
  // The command has given nothing yet and is still the current one, so it starts from the
  // beginning in the next frame. Giving the experience before the wait would add it again with
  // each retry.
  EXPECT_EQ(game.interpreter.stack.back().current_command, 0);
  game.frame();
  EXPECT_EQ(exp(), before);

  game.state.message.clear();  // the player closes it
  // The command now gets through: it gives the experience and posts its own message. The gold
  // marker still reads 0, because the interpreter waits behind that message until the next frame.
  game.frame();
  EXPECT_GT(exp(), before);
  ASSERT_TRUE(game.state.message.is_pending());
  EXPECT_FALSE(game.state.message.content.lines->empty());
  EXPECT_EQ(game.bridge.gold(), 0);

  game.frame();
  EXPECT_EQ(game.bridge.gold(), 1);
  EXPECT_TRUE(game.interpreter.idle());
}

TEST_F(ChangeExpMessages, GoOnUnderAParallelInterpretersMessage) {
  show_message(false);
  const auto before = exp();
  run(100000);
  // The counterpart to the test above: with keep_open off, the experience arrives in the first run
  // instead of waiting.
  EXPECT_GT(exp(), before);
}

TEST_F(ChangeExpMessages, StartAnEmptyMessageWithoutALevelUpAndWaitForIt) {
  const auto before = exp();
  // One point is too little for a level-up, so the message is posted without lines. It still holds
  // the interpreter for a frame, which the gold marker shows by changing from 0 to 1 just in the
  // next one.
  run(1);
  EXPECT_EQ(exp(), before + 1);
  ASSERT_TRUE(game.state.message.is_pending());
  EXPECT_TRUE(game.state.message.content.lines->empty());
  EXPECT_TRUE(game.interpreter.show_message);
  EXPECT_EQ(game.bridge.gold(), 0);
  game.frame();
  EXPECT_EQ(game.bridge.gold(), 1);
}

TEST_F(ChangeExpMessages, DropTheLinesWhenThePartyHasLost) {
  game.knock_out(1);
  game.knock_out(2);
  // Enough for a level-up, yet the defeat check goes first: the scene is posted and no message may
  // remain active.
  run(100000);
  EXPECT_TRUE(game.game_over_posted());
  EXPECT_FALSE(game.state.message.is_active());
}

TEST(PartyCommands, ChangeEquipmentFollowsTheTwoWeaponRules) {
  struct Case {
    std::string name;
    bool two_weapons;
    std::int32_t held;  // in the first hand before
    std::vector<std::int32_t> parameters;
    std::array<std::int16_t, 2> hands;
  };
  // The parameters are target type, actor, operation, item type and item; for a removal the fourth
  // is the slot, with 5 meaning everything. With two weapons a shield is refused. A second sword
  // goes into the free hand beside a sword, but replaces a greatsword, and a greatsword clears
  // both hands.
  const std::vector<Case> cases = {
      {"a shield on one weapon", false, kSword, {1, 1, 0, 0, kShield}, {kSword, kShield}},
      {"a shield on two weapons", true, kSword, {1, 1, 0, 0, kShield}, {kSword, 0}},
      {"a one-handed weapon beside another", true, kSword, {1, 1, 0, 0, kSword}, {kSword, kSword}},
      {"a one-handed weapon for a two-handed one", true, kGreatsword, {1, 1, 0, 0, kSword}, {kSword, 0}},
      {"a one-handed weapon into empty hands", true, 0, {1, 1, 0, 0, kSword}, {kSword, 0}},
      {"a two-handed weapon beside a one-handed one", true, kSword, {1, 1, 0, 0, kGreatsword}, {kGreatsword, 0}},
      {"a weapon from a variable", false, 0, {1, 1, 0, 1, 1}, {kSword, 0}},
      {"an item that is no equipment", false, kSword, {1, 1, 0, 0, 1}, {kSword, 0}},
      {"removing the weapon", false, kSword, {1, 1, 1, 0, 0}, {0, 0}},
      {"removing everything", true, kSword, {1, 1, 1, 5, 0}, {0, 0}},
      {"operation 7", false, kSword, {1, 1, 7, 0, kShield}, {kSword, 0}},
  };
  for (const auto& c : cases) {
    PartyGame game;
    ASSERT_TRUE(game.installed);
    // The bag gets two swords, because one case wears one already and puts on another.
    for (const auto item : {kSword, kSword, kGreatsword, kShield}) game.bridge.change_item_count(item, 1);
    game.bridge.set_variable(1, kSword);
    // The rule has to be set before the first weapon is put on, since it decides how the hands are
    // used.
    game.actor(1).saved.two_weapon = c.two_weapons;
    if (c.held != 0) game.bridge.change_equipment(1, 1, c.held);
    game.run(EventScript().ChangeEquipment(c.parameters));
    const auto equipment = game.bridge.actor_equipment(1);
    EXPECT_EQ((std::array<std::int16_t, 2>{equipment[0], equipment[1]}), c.hands) << c.name;
    EXPECT_TRUE(game.interpreter.idle()) << c.name;
  }
}

TEST(PartyCommands, SimulatedAttackDealsItsWrappedBaseAndStoresEvenNoDamage) {
  struct Case {
    std::string name;
    std::int32_t defense;
    std::int32_t attack;
    std::int32_t defense_percent;
    std::int32_t damage;
  };
  // The damage is the attack less defense x percent / 400, and not below 0. For the first row 50 x
  // 100 / 400 is 12.5, cut to 12, and 100 - 12 = 88. For the second 500 x 100 / 400 = 125 exceeds
  // the attack of 100, so the result is 0.
  const std::vector<Case> cases = {
      {"5000 / 400 truncates to 12", 50, 100, 100, 88},
      {"a base below 0 deals nothing", 500, 100, 100, 0},
      // 50 x -2^31 wraps to 0, so the whole attack lands.
      {"a product that wraps", 50, 1000000, kMin, 1000000},
  };
  for (const auto& c : cases) {
    PartyGame game;
    ASSERT_TRUE(game.installed);
    // Passes the difference to the wanted defense. The assertion behind it catches a limit that
    // would keep the value from being reached and spoil the numbers above.
    game.bridge.change_actor_parameter(1, 3, c.defense - game.bridge.actor_attribute(kDefense, 1));
    ASSERT_EQ(game.bridge.actor_attribute(kDefense, 1), c.defense) << c.name;
    // A value that no row expects: if the command skipped storing a damage of 0, the 77 would
    // remain and the check would fail.
    game.bridge.set_variable(5, 77);
    const auto hp = game.bridge.actor_attribute(kHp, 1);
    game.run(EventScript().SimulatedAttack({1, 1, c.attack, c.defense_percent, 0, 0, 1, 5}));
    EXPECT_EQ(game.bridge.variable(5), c.damage) << c.name;
    // The stored damage is the full amount, while the HP stop at 0: the wrapped case stores
    // 1000000 however few HP the actor had.
    EXPECT_EQ(game.bridge.actor_attribute(kHp, 1), std::max(hp - c.damage, 0)) << c.name;
  }
}

TEST(PartyCommands, NamesAndGraphicsTakeTheCommandTextUnlessManiacSaysOtherwise) {
  PartyGame game;
  ASSERT_TRUE(game.installed);
  // The 2 serves twice in the second script: as the actor that variable 5 names and as the index
  // of the sprite.
  game.bridge.set_variable(5, 2);
  game.bridge.set_string_var(3, "Yan");
  game.bridge.set_string_var(4, "Sheet");

  // Without Maniac the mode words and string operands are not looked at.
  game.run(EventScript()
               .ChangeHeroName({1, 0x11, 3}, "Zed")
               .ChangeHeroTitle({99}, "Nobody")
               .ChangeActorFace({1, 4}, "Faces9")
               .ChangeSpriteAssociation({2, 3, 1}, "Chara"));
  EXPECT_EQ(game.bridge.actor_name(1), "Zed");
  // The title command for actor 99 and the commands for actor 1 leave the name of actor 2 alone.
  EXPECT_EQ(game.bridge.actor_name(2), "Brenda");
  EXPECT_EQ(game.bridge.actor_face_name(1), (GraphicRef{"Faces9", 4}));
  EXPECT_EQ(game.bridge.actor_sprite_name(2), (GraphicRef{"Chara", 3}));

  // With Maniac: the actor from variable 5, the text from string variable
  // 3 or 4, the index from variable 5.
  game.state.game_config.maniac.value = 3;
  // Each hex digit of the mode word switches one operand. 0x11 takes the actor from variable 5, so
  // actor 2, and the name from string variable 3, "Yan". 0x01 switches the actor alone, so the
  // title stays "Knight". 0x100 switches just the index of the sprite: 5 names the variable that
  // holds 2, and the text stays "Chara" although a string variable is given.
  game.run(EventScript()
               .ChangeHeroName({5, 0x11, 3}, "Zed")
               .ChangeHeroTitle({5, 0x01}, "Knight")
               .ChangeActorFace({5, 0, 0x111, 4}, "Faces9")
               .ChangeSpriteAssociation({1, 5, 0, 0x100, 4}, "Chara"));
  EXPECT_EQ(game.bridge.actor_name(2), "Yan");
  EXPECT_EQ(game.bridge.actor_title(2), "Knight");
  EXPECT_EQ(game.bridge.actor_face_name(2), (GraphicRef{"Sheet", 0}));
  EXPECT_EQ(game.bridge.actor_sprite_name(1), (GraphicRef{"Chara", 2}));
  // Actor 1 keeps its first title, since the title commands were aimed at actors 99 and 2.
  EXPECT_EQ(game.bridge.actor_title(1), "Wanderer");
}

TEST(PartyCommands, RpgMaker2003CommandsNeedTheirFeature) {
  for (const bool rpg2003 : {false, true}) {
    PartyGame game;
    ASSERT_TRUE(game.installed);
    // Set before the script runs, because the commands look at the engine when they execute.
    game.state.engine_flags = rpg2003 ? runtime::engine_flags::kRpg2003 : runtime::engine_flags::kRpg2000;
    // A copy of the saved actor, so the comparison below notices a change in any field that it
    // compares, not just in the class. On the 2000 engine both commands must leave the record
    // equal to it.
    const auto before = game.actor(1).saved;
    game.run(EventScript().ChangeClass({1, 1, 1, 0, 0, 0, 0}).ChangeBattleCommands({1, 1, 3, 1}));
    EXPECT_EQ(game.actor(1).saved == before, !rpg2003) << "2003: " << rpg2003;
    EXPECT_EQ(game.actor(1).saved.class_id, rpg2003 ? 1 : before.class_id);
  }
}

}  // namespace
}  // namespace corvalen::interpreter::testing
