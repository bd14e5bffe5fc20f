/*
 * Checks the battle message builders against the engines and options that change their wording. A
 * TermContext picks one of two forms: filling the placeholders %S, %O, %V and %U in a term, or
 * joining names, numbers and the term in a fixed order. The fixture's terms carry placeholders on
 * purpose, so a joined message shows them unexpanded and the form used can be read from the text.
 * Japanese word order and the maniac terms are variants of the joined form.
 */
#include "runtime/messages/battle_texts.hpp"

#include <gtest/gtest.h>

#include "lcf/database/database.hpp"
#include "runtime/base/engine_rules.hpp"

namespace corvalen::runtime {
namespace {

namespace flags = engine_flags;

// The style matrix: which engine and options a game runs with.
enum class Style { Rpg2000, English2000, English2003, Both2003Options, Only2ke2003, Japanese2000 };


// Holds the database and sample records that the builders read. Tests may change them freely,
// since gtest constructs a new fixture for each test.
class BattleTexts : public ::testing::Test {
 protected:
  // Actor and enemy terms differ in wording, so a builder that takes the wrong side's term fails
  // the comparison. The two undamaged terms have no placeholders, which shows what filling does
  // with such a term.
  BattleTexts() {
    lcf::Terms& t = database.terms;
    t.actor_damaged = "%S takes %V %U damage!";
    t.enemy_damaged = "%S is hit for %V!";
    t.actor_undamaged = " took no damage";
    t.enemy_undamaged = " is unharmed";
    t.actor_critical = "%S lands a blow on %O!";
    t.enemy_critical = "Critical!";
    t.use_item = "%S uses %O";
    t.hp_recovery = "%S recovers %V %U";
    t.parameter_increase = "%S's %U rises by %V";
    t.parameter_decrease = "%S's %U falls by %V";
    t.resistance_increase = "%S resists %O more";
    t.resistance_decrease = "%S resists %O less";
    t.actor_hp_absorbed = "%S drains %V %U from %O";
    t.enemy_hp_absorbed = "%S drains %O";
    t.exp_received = "%V %U gained";
    t.gold_recieved_a = "Found";
    t.gold_recieved_b = "!";
    t.item_recieved = "%S found";
    t.level_up = "%S is now %U %V";
    t.skill_learned = "%S learned %O";
    t.gold = "G";
    t.level = "LV";
    t.health_points = "HP";
    t.exp_short = "XP";
    skill.name = "Fire";
    skill.using_message1 = "%S casts %U on %O";
    skill.using_message2 = "The flames roar";
    item.name = "Potion";
    state.message_actor = "%S is poisoned";
    state.message_already = "%S is already poisoned";
    state.message_recovery = "%S is cured";
    attribute.name = "Fire";
  }

  TermContext context(Style style, bool maniac = false) {
    // Both options live in the shared database, so they are cleared first; otherwise the battle
    // system option set for Both2003Options would still be on when Only2ke2003 is tested next.
    database.system.corvalen_battle_use_rpg2ke_strings = false;
    database.system.cext_use_rpg2k_battle_system = false;
    // Rpg2000 without the English release flag is the starting point, and Japanese2000 differs
    // from it just in the word order flag.
    std::int32_t engine = flags::kRpg2000;
    bool japanese = false;
    switch (style) {
      case Style::Rpg2000: break;
      case Style::Japanese2000: japanese = true; break;
      case Style::English2000: engine = flags::kRpg2000 | flags::kUpdatedRelease | flags::kEnglishRelease; break;
      case Style::English2003: engine = flags::kRpg2003 | flags::kUpdatedRelease | flags::kEnglishRelease; break;
      case Style::Both2003Options:
        engine = flags::kRpg2003;
        database.system.corvalen_battle_use_rpg2ke_strings = true;
        database.system.cext_use_rpg2k_battle_system = true;
        break;
      case Style::Only2ke2003:
        engine = flags::kRpg2003;
        database.system.corvalen_battle_use_rpg2ke_strings = true;
        break;
    }
    return TermContext{.database = database, .engine_flags = engine, .japanese_order = japanese, .maniac = maniac};
  }

  lcf::Database database;
  lcf::Skill skill;
  lcf::Item item;
  lcf::State state;
  lcf::Attribute attribute;
};

// Templates are filled for the English 2000 release, or for 2003 with both options set. One option
// alone, or the English 2003 release by itself, still gives the joined form.
TEST_F(BattleTexts, DamageAcrossTheStyles) {
  struct Case {
    Style style;
    const char* expected;
  };
  // Joined: name, space, value, then the term as it stands, so "Alex" and 25 give "Alex 25"
  // followed by the raw text. Filled: %S becomes Alex, %V becomes 25 and %U becomes the database's
  // HP term. Japanese order adds a particle after the name and spaces around the number.
  const Case cases[] = {
      {Style::Rpg2000, "Alex 25%S takes %V %U damage!"},
      {Style::Japanese2000, "Alexは 25 %S takes %V %U damage!"},
      {Style::English2000, "Alex takes 25 HP damage!"},
      {Style::Both2003Options, "Alex takes 25 HP damage!"},
      {Style::Only2ke2003, "Alex 25%S takes %V %U damage!"},
      {Style::English2003, "Alex 25%S takes %V %U damage!"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_damage_message(context(c.style), "Alex", true, 25), c.expected) << static_cast<int>(c.style);
  }
  // With false for an actor, the enemy term is chosen and the particle changes from は to に.
  EXPECT_EQ(format_damage_message(context(Style::Japanese2000), "Slime", false, 3), "Slimeに 3 %S is hit for %V!");
}

// Runs the builders once in each form. Both contexts leave the two database options off, so making
// the second does not disturb the first.
TEST_F(BattleTexts, TemplateAndJoinedFormsOfEveryBuilder) {
  const TermContext joined = context(Style::Rpg2000);
  const TermContext filled = context(Style::English2000);
  // One row pairs a joined result with a filled one. The two halves may use different arguments or
  // even different builders, which lets a row cover two edge cases at once.
  struct Case {
    std::string joined;
    std::string filled;
    const char* joined_expected;
    const char* filled_expected;
  };
  const Case cases[] = {
      {format_no_damage_message(joined, "Alex", true), format_no_damage_message(filled, "Alex", true),
       "Alex took no damage", " took no damage"},
      {format_critical_hit_message(joined, "Alex", "Slime", true),
       format_critical_hit_message(filled, "Alex", "Slime", true), "%S lands a blow on %O!",
       "Alex lands a blow on Slime!"},
      {format_state_inflicted_message(joined, "Alex", true, state),
       format_state_already_message(filled, "Alex", state), "Alex%S is poisoned", "Alex is already poisoned"},
      {format_state_recovered_message(joined, "Alex", state), format_state_recovered_message(filled, "Alex", state),
       "Alex%S is cured", "Alex is cured"},
      {format_skill_use_message(joined, "Alex", "Slime", skill, false),
       format_skill_use_message(filled, "Alex", "Slime", skill, false), "Alex%S casts %U on %O",
       "Alex casts Fire on Slime"},
      {format_skill_use_message(joined, "Alex", "Slime", skill, true),
       format_skill_use_message(filled, "Alex", std::nullopt, skill, false), "The flames roar",
       "Alex casts Fire on ???"},
      {format_item_use_message(joined, "Alex", item), format_item_use_message(filled, "Alex", item),
       "Alex Potion%S uses %O", "Alex uses Potion"},
      {format_hp_recovery_message(joined, "Alex", 40, "HP"), format_hp_recovery_message(filled, "Alex", 40, "HP"),
       "Alex HP 40%S recovers %V %U", "Alex recovers 40 HP"},
      {format_parameter_change_message(joined, "Alex", -3, "Attack"),
       format_parameter_change_message(filled, "Alex", 5, "Attack"), "Alex Attack 3%S's %U falls by %V",
       "Alex's Attack rises by 5"},
      {format_parameter_change_message(joined, "Alex", 0, "Attack"),
       format_resistance_change_message(filled, "Alex", 0, attribute), "", ""},
      {format_resistance_change_message(joined, "Alex", 1, attribute),
       format_resistance_change_message(filled, "Alex", -1, attribute), "Alex Fire%S resists %O more",
       "Alex resists Fire less"},
      {format_hp_absorbed_message(joined, "Bat", "Alex", true, 9, "HP"),
       format_hp_absorbed_message(filled, "Bat", "Alex", true, 9, "HP"), "Alex HP 9%S drains %V %U from %O",
       "Bat drains 9 HP from Alex"},
      {format_exp_received_message(joined, 120), format_exp_received_message(filled, 120), "120%V %U gained",
       "120 XP gained"},
      {format_gold_received_message(joined, 50), format_gold_received_message(filled, -50), "Found 50G!",
       "Found"},
      {format_item_received_message(joined, nullptr), format_item_received_message(filled, &item),
       "??? BAD ITEM ???%S found", "Potion found"},
      {format_level_up_message(joined, "Alex", 7), format_level_up_message(filled, "Alex", 7),
       "Alex LV 7%S is now %U %V", "Alex is now LV 7"},
      {format_skill_learned_message(joined, "Alex", skill), format_skill_learned_message(filled, "Alex", skill),
       "Fire%S learned %O", "Alex learned Fire"},
  };
  // The texts were built while the array was initialised, so this loop merely compares them.
  for (const Case& c : cases) {
    EXPECT_EQ(c.joined, c.joined_expected);
    EXPECT_EQ(c.filled, c.filled_expected);
  }
}

// The particles depend on the message: は after the name for items, resistances and levels, の and が
// around the points for recovery. Numbers have a space on both sides, and a joined name has none
// before the term when no number follows, as in the item message.
TEST_F(BattleTexts, JapaneseWordOrder) {
  const TermContext ja = context(Style::Japanese2000);
  EXPECT_EQ(format_item_use_message(ja, "Alex", item), "AlexはPotion%S uses %O");
  EXPECT_EQ(format_hp_recovery_message(ja, "Alex", 4, "HP"), "AlexのHPが 4 %S recovers %V %U");
  EXPECT_EQ(format_resistance_change_message(ja, "Alex", 1, attribute), "AlexはFire %S resists %O more");
  // The actor flag changes two things: an enemy victim takes の and the enemy term, an actor victim
  // takes は and the actor term.
  EXPECT_EQ(format_hp_absorbed_message(ja, "Bat", "Slime", false, 2, "HP"), "SlimeのHPを 2 %S drains %O");
  EXPECT_EQ(format_hp_absorbed_message(ja, "Bat", "Alex", true, 2, "HP"), "AlexはHPを 2 %S drains %V %U from %O");
  EXPECT_EQ(format_level_up_message(ja, "Alex", 7), "AlexはLV 7 %S is now %U %V");
  // The word order is decided from the encoding name, given either as a name or as a code page
  // number. The fixture's context sets the flag directly and does not pass through this function.
  EXPECT_TRUE(uses_japanese_word_order("Shift_JIS"));
  EXPECT_TRUE(uses_japanese_word_order("932"));
  EXPECT_FALSE(uses_japanese_word_order("1252"));
}

// The English 2003 release joins with extra spaces: "5 EXP" where Rpg2000 gives "5EXP", and two
// spaces before the level term. The terms are replaced by plain words here because this style does
// not fill placeholders.
TEST_F(BattleTexts, English2003AndManiacTerms) {
  lcf::Terms& t = database.terms;
  t.level_up = "reached";
  t.skill_learned = "learned!";
  t.exp_received = "EXP";
  t.item_recieved = "found";
  const TermContext plain = context(Style::English2003);
  EXPECT_EQ(format_level_up_message(plain, "Alex", 12), "Alex reached  LV 12");
  EXPECT_EQ(format_skill_learned_message(plain, "Alex", skill), "Fire learned!");
  EXPECT_EQ(format_exp_received_message(plain, 5), "5 EXP");
  EXPECT_EQ(format_item_received_message(plain, &item), "Potion found");

  // Bracketed markers make the place of each extra term visible: A goes before the name, B between
  // the level term and the number, C directly after the number.
  t.maniac_level_up_a = "[A]";
  t.maniac_level_up_b = "[B]";
  t.maniac_level_up_c = "[C]";
  t.maniac_skill_learned_a = "[S]";
  t.maniac_exp_received_a = "[E]";
  // An empty extra term must not leave a leading space, so the item message stays the same as
  // without the maniac terms.
  t.maniac_item_received_a = "";
  const TermContext maniac = context(Style::English2003, true);
  EXPECT_EQ(format_level_up_message(maniac, "Alex", 12), "[A] Alex reached  LV [B] 12[C]");
  EXPECT_EQ(format_skill_learned_message(maniac, "Alex", skill), "[S] Fire learned!");
  EXPECT_EQ(format_exp_received_message(maniac, 5), "[E] 5 EXP");
  EXPECT_EQ(format_item_received_message(maniac, &item), "Potion found");
  // The prefix does not depend on the 2003 engine: Rpg2000 gets it too, but keeps its own joining
  // without a space before the term.
  EXPECT_EQ(format_exp_received_message(context(Style::Rpg2000, true), 5), "[E] 5EXP");
}

TEST_F(BattleTexts, OwnItemMessageAndHiddenSkillTargets) {
  // An item's own message is filled even in the Rpg2000 style, which would otherwise join name,
  // item and term.
  item.cext_using_message = "%S drinks %O.";
  EXPECT_EQ(format_item_use_message(context(Style::Rpg2000), "Alex", item), "Alex drinks Potion.");
  // Some combinations of scope and type hide the target's name, even though the caller passes
  // "Slime". Scope 1 does so with the type left at its default.
  skill.scope = 1;
  EXPECT_EQ(format_skill_use_message(context(Style::English2000), "Alex", "Slime", skill, false),
            "Alex casts Fire on ???");
  skill.scope = 3;
  skill.type = 4;
  EXPECT_EQ(format_skill_use_message(context(Style::English2000), "Alex", "Slime", skill, false),
            "Alex casts Fire on Slime");
  skill.type = 2;
  EXPECT_EQ(format_skill_use_message(context(Style::English2000), "Alex", "Slime", skill, false),
            "Alex casts Fire on ???");
}

}  // namespace
}  // namespace corvalen::runtime
