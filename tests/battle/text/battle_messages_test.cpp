// What the battle says about actions in each engine's style.
#include <gtest/gtest.h>

#include "battle/rules/battle_action.hpp"
#include "battle/text/battle_messages.hpp"
#include "battle/text/line_wrap.hpp"
#include "battle/battle_test_support.hpp"
#include "runtime/state/game_state.hpp"
#include "runtime/state/message_context.hpp"

namespace corvalen::battle::testing {
namespace {

namespace flags = lcf::engine_flags;

class BattleMessagesTest : public BattleTest {
 protected:
  BattleMessagesTest() {
    // The marks %S and %O show which style ran. A style that fills them turns "%S attacks" into
    // "Alex attacks", while a style that only puts the term behind the name leaves the mark
    // standing, as in "Alex%S attacks".
    lcf::Terms& terms = game.database.terms;
    terms.attacking = "%S attacks";
    terms.defending = "%S defends";
    terms.dodge = "%O dodges %S";
    terms.skill_failure_b = "%S fails on %O";
  }

  // Sets the flags and both options on each call, so an option left out goes back to off and
  // nothing stays on from an earlier case.
  void use(std::int32_t engine_flags, bool rpg2ke_strings = false, bool rpg2k_battle = false) {
    game.engine_flags = engine_flags;
    game.database.system.corvalen_battle_use_rpg2ke_strings = rpg2ke_strings;
    game.database.system.cext_use_rpg2k_battle_system = rpg2k_battle;
  }

  // Leaves the targets empty and the counters at their defaults; a test that needs a target adds
  // it afterwards.
  static BattleAction action(BattleActionKind kind, const BattlerRef& source, ActionPayload payload = {}) {
    BattleAction made;
    made.kind = kind;
    made.source = source;
    made.payload = std::move(payload);
    return made;
  }

  // The caster is Alex in each case. The tests pass a chosen count of 1 for a single target, which
  // the text can then name, and 0 for a skill on a whole group, which names no one.
  BattleAction skill_action(std::int32_t skill_id, std::vector<BattlerRef> targets, std::uint64_t chosen) {
    BattleAction made = action(BattleActionKind::Skill, kAlex, SkillPayload{skill(skill_id), std::nullopt});
    made.targets = std::move(targets);
    made.chosen_count = chosen;
    return made;
  }
};

struct StyleCase {
  std::int32_t flags;
  bool rpg2ke_strings;
  bool rpg2k_battle;
  // The attack sentence of the 2000 layout (2003 games under the 2000
  // battle system), or the empty 2003 line of an actor's attack.
  std::string attack;
};

TEST_F(BattleMessagesTest, StyleFollowsTheReleaseAndTheSystemOptions) {
  // In the 2000 rows the marks are filled only when the updated and the English release flags are
  // both set. With both engine flags set, or in 2003 under the 2000 battle system, the rpg2ke
  // option decides. Plain 2003 gives an actor's attack no sentence, whatever that option says.
  const StyleCase cases[] = {
      {flags::kRpg2000, false, false, "Alex%S attacks"},
      {flags::kRpg2000 | flags::kUpdatedRelease, false, false, "Alex%S attacks"},
      {flags::kRpg2000 | flags::kUpdatedRelease | flags::kEnglishRelease, false, false, "Alex attacks"},
      {flags::kRpg2000 | flags::kRpg2003, true, false, "Alex attacks"},
      {flags::kRpg2000 | flags::kRpg2003, false, false, "Alex%S attacks"},
      {flags::kRpg2003, true, true, "Alex attacks"},
      {flags::kRpg2003, false, true, "Alex%S attacks"},
      {flags::kRpg2003, true, false, ""},
      {flags::kRpg2003 | flags::kUpdatedRelease | flags::kEnglishRelease, false, false, ""},
  };
  for (const StyleCase& c : cases) {
    use(c.flags, c.rpg2ke_strings, c.rpg2k_battle);
    // The checks share their lines across all rows, so the trace is what tells which row failed.
    SCOPED_TRACE(::testing::Message() << "flags " << c.flags << " 2ke " << c.rpg2ke_strings << " 2k battle "
                                      << c.rpg2k_battle);
    EXPECT_EQ(battle_action_message(action(BattleActionKind::Attack, kAlex, AttackPayload{}), 0, game), c.attack);
    // Index 1 asks for a second line. An attack has one at most, and the empty string says there
    // are no more.
    EXPECT_EQ(battle_action_message(action(BattleActionKind::Attack, kAlex, AttackPayload{}), 1, game), "");
  }
}

TEST_F(BattleMessagesTest, LabelsOfThe2003LayoutBelongToTroopMembers) {
  use(flags::kRpg2003);
  EXPECT_EQ(battle_action_message(action(BattleActionKind::Defend, kAlex), 0, game), "");
  EXPECT_EQ(battle_action_message(action(BattleActionKind::Defend, kSlime), 0, game), "Defend");
  EXPECT_EQ(battle_action_message(action(BattleActionKind::SelfDestruct, kSlime), 0, game), "Self-Destruct");
  EXPECT_EQ(battle_action_message(action(BattleActionKind::Attack, kSlime, AttackPayload{.repeat = 2}), 0, game),
            "Double Attack");
  EXPECT_EQ(battle_action_message(action(BattleActionKind::Attack, kSlime, AttackPayload{}), 0, game), "");
  // Once this term is set, its %S takes the name of the one who runs: "%S runs" with the bat gives
  // "Bat runs".
  game.database.terms.corvalen_battle2k3_escape = "%S runs";
  EXPECT_EQ(battle_action_message(action(BattleActionKind::Escape, kBat), 0, game), "Bat runs");
}

TEST_F(BattleMessagesTest, ItemAndSkillLabelsFallBackToTheirNames) {
  use(flags::kRpg2003);
  const lcf::Item& potion = item(item_id::kPotion);
  EXPECT_EQ(battle_action_message(action(BattleActionKind::Item, kAlex, ItemPayload{potion}), 0, game), potion.name);
  // In the item term %O stands for the item. In the skill term below, %U is the skill and %O is
  // the target.
  game.database.terms.corvalen_battle2k3_item = "%S: %O";
  EXPECT_EQ(item_label(kAlex, potion, game), "Alex: " + potion.name);

  EXPECT_EQ(battle_action_message(skill_action(skill_id::kFire, {kSlime}, 1), 0, game), skill(skill_id::kFire).name);
  game.database.terms.corvalen_battle2k3_skill = "%S %U %O";
  EXPECT_EQ(battle_action_message(skill_action(skill_id::kFire, {kSlime}, 1), 0, game), "Alex Fire Slime");
  // A skill on all enemies names no one.
  EXPECT_EQ(battle_action_message(skill_action(skill_id::kQuake, {kSlime, kBat, kWisp}, 0), 0, game),
            "Alex Quake ???");
}

TEST_F(BattleMessagesTest, ASkillWithOnlyItsSecondMessageSaysItTwice) {
  use(flags::kRpg2000);
  // Ids count from 1 and the vector from 0, so the skill sits at id - 1.
  lcf::Skill& fire = game.database.skills[skill_id::kFire - 1];
  fire.using_message1 = "";
  fire.using_message2 = " burns";
  const BattleAction cast = skill_action(skill_id::kFire, {kSlime}, 1);
  EXPECT_EQ(battle_action_message(cast, 0, game), " burns");
  EXPECT_EQ(battle_action_message(cast, 1, game), " burns");
  EXPECT_EQ(battle_action_message(cast, 2, game), "");
  // The first message does get the caster's name in front. Nothing is put between the two, so the
  // message brings its own leading space.
  fire.using_message1 = " casts";
  EXPECT_EQ(battle_action_message(skill_action(skill_id::kFire, {kSlime}, 1), 0, game), "Alex casts");
}

TEST_F(BattleMessagesTest, AMissNamesTheCurrentTarget) {
  use(flags::kRpg2000 | flags::kUpdatedRelease | flags::kEnglishRelease);
  BattleAction attack = action(BattleActionKind::Attack, kAlex, AttackPayload{});
  attack.targets = {kSlime};
  EXPECT_EQ(battle_miss_message(attack, game), "Slime dodges Alex");
  // The attack has one target, at index 0. Index 1 is past the end, so there is nobody to name and
  // the line is empty.
  attack.current = 1;
  EXPECT_EQ(battle_miss_message(attack, game), "");

  // The value picks one of the failure terms, and 1 leads to skill_failure_b. The 7 tried below
  // has no term, so its line is empty.
  game.database.skills[skill_id::kFire - 1].failure_message = 1;
  EXPECT_EQ(battle_miss_message(skill_action(skill_id::kFire, {kBat}, 1), game), "Alex fails on Bat");
  game.database.skills[skill_id::kFire - 1].failure_message = 7;
  EXPECT_EQ(battle_miss_message(skill_action(skill_id::kFire, {kBat}, 1), game), "");

  use(flags::kRpg2000);
  // Back to the real target after the index past the end. In this style the target's name goes in
  // front and both marks stay: "Slime" and "%O dodges %S" are simply joined.
  attack.current = 0;
  EXPECT_EQ(battle_miss_message(attack, game), "Slime%O dodges %S");
}

TEST_F(BattleMessagesTest, OnlyTheShiftJisNameSetsJapaneseWordOrder) {
  // Lower case is accepted, and so is the code page number 932, but a hyphen in place of the
  // underscore is not.
  for (const auto& [encoding, japanese] : {std::pair{"SHIFT_JIS", true}, {"shift_jis", true}, {"932", true},
                                           {"shift-jis", false}, {"1252", false}}) {
    game.encoding = encoding;
    EXPECT_EQ(runtime::term_context(game).japanese_order, japanese) << encoding;
  }
}

TEST(BattleLineWrap, BreaksAtSpacesKeepsLongWordsAndBreaksJapaneseAnywhere) {
  // At 6 pixels a glyph, "The slime" takes 54 of the 60 pixels. "attacks Alex" would need 72, so
  // "attacks" stands alone, and "Alex hard" fits again with 54.
  const GlyphWidth six = [](char32_t) { return 6; };
  // 10 glyphs to a line of 60 pixels.
  EXPECT_EQ(wrap_line("The slime attacks Alex hard", 60, six),
            (std::vector<std::string>{"The slime", "attacks", "Alex hard"}));
  // The long word is 19 glyphs or 114 pixels wide. It has no space to break at, so it stays whole
  // and runs over the limit.
  EXPECT_EQ(wrap_line("Unbreakablewordhere ok", 60, six),
            (std::vector<std::string>{"Unbreakablewordhere", "ok"}));
  // There are no spaces here, so the break comes after the tenth glyph, when exactly 60 pixels are
  // used.
  EXPECT_EQ(wrap_line("あいうえおかきくけこさしす", 60, six),
            (std::vector<std::string>{"あいうえおかきくけこ", "さしす"}));
  // An empty text still gives one empty line rather than no lines.
  EXPECT_EQ(wrap_line("", 60, six), (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace corvalen::battle::testing
