/*
 * Builds one sample record each for an actor, a class, a skill, an item, an enemy and a troop,
 * with every field carrying the same content as LCF bytes and as XML. The public field functions
 * list the fields in ascending chunk order, and the fixture functions at the end hand those lists
 * to record_fixture. Nested parts come from the local helpers, which often take a base number so
 * that sibling entries get different values. Where a count field stands before a set or a rank
 * array, its number has to equal the entries that follow.
 */
#include "support/lcf/actor_skill_enemy_fixtures.hpp"

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "support/lcf/lcf_builder.hpp"

namespace corvalen::test {
namespace {

// Chunk 31 of an actor or class: the six curves one after another in LCF,
// one element each in XML. The curves must be of equal length.
FixtureField parameters_field(std::array<std::initializer_list<std::int16_t>, 6> curves) {
  // Names are matched to curves by position alone, so this order must stay the same as the order
  // in which callers pass the curves.
  constexpr std::array<std::string_view, 6> kNames = {"maxhp", "maxsp", "attack", "defense", "spirit", "agility"};
  LcfBuilder data;
  std::string children;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    // The bytes hold no separator between curves, which is why unequal lengths could not be told
    // apart again. The actor's six curves of three values give 18 numbers, or 36 bytes, while its
    // first XML child holds "100 120 140".
    for (const auto value : curves[i]) data.le16({value});
    children += xml_element(kNames[i], fmt::format("{}", fmt::join(curves[i], " ")));
  }
  // The lower-case name belongs to the field, and the Parameters element around the six children
  // is its XML content. Both forms come from the same loop, so they cannot drift apart.
  return {31, "parameters", std::move(data), xml_element("Parameters", children)};
}

// Chunk 51 of an actor: five 16-bit values in LCF, one element per slot in
// XML.
FixtureField equipment_field(std::array<std::int16_t, 5> ids) {
  // The slot is known only by its position in the LCF data. With the ids 1 to 5 the field takes
  // ten bytes, and the XML gives weapon_id 1 and accessory_id 5.
  constexpr std::array<std::string_view, 5> kNames = {"weapon_id", "shield_id", "armor_id", "helmet_id",
                                                      "accessory_id"};
  LcfBuilder data;
  std::string children;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    data.le16({ids[i]});
    children += xml_element(kNames[i], fmt::format("{}", ids[i]));
  }
  return {51, "initial_equipment", std::move(data), xml_element("Equipment", children)};
}

// Two learnings whose numbers all follow from the base. Base 5 gives level 5 with skill 6 and
// level 15 with skill 16; level and skill never match within an entry, so a mix-up of the two
// shows.
FixtureField learnings_field(std::int32_t base) {
  const FixtureElement learnings[] = {
      {1, {int_field(1, "level", base), int_field(2, "skill_id", base + 1)}},
      {2, {int_field(1, "level", base + 10), int_field(2, "skill_id", base + 11)}},
  };
  return list_field(63, "skills", "Learning", learnings);
}

// Chunk 1 of a troop page condition: two bytes of bits in LCF, a flags
// element in XML, named in bit order.
FixtureField condition_flags_field(std::array<bool, 10> flags) {
  // The position of a name is its bit number, so reordering the names changes the meaning of the
  // bits. The first eight fill one byte, and turn_actor and command_actor spill into the second.
  // The troop pages set command_actor but not turn_actor, so the second byte is neither empty nor
  // full of the named bits.
  constexpr std::array<std::string_view, 10> kNames = {"switch_a", "switch_b", "variable",   "turn",
                                                       "fatigue",  "enemy_hp", "actor_hp",   "turn_enemy",
                                                       "turn_actor", "command_actor"};
  return bit_flags_field(1, "flags", "TroopPageCondition_Flags", kNames, flags);
}

// The ten numeric fields take the values from base to base + 9, each used once, so a value that
// lands in the wrong field can be traced back. The chunk numbers are not consecutive: 10 and 11
// are left out, so the offset from the base cannot be worked out from the chunk number.
std::vector<FixtureField> battler_animation_item_skill_fields(std::int32_t base) {
  return {int_field(2, "unknown02", base),
          int_field(3, "type", base + 1),
          int_field(4, "weapon_animation_id", base + 2),
          int_field(5, "movement", base + 3),
          int_field(6, "after_image", base + 4),
          int_field(7, "attacks", base + 5),
          flag_field(8, "ranged", true),
          int_field(9, "ranged_animation_id", base + 6),
          int_field(12, "ranged_speed", base + 7),
          int_field(13, "battle_animation_id", base + 8),
          int_field(14, "pose", base + 9)};
}

// Skills and items store the same kind of list under different chunk numbers and names, hence the
// two parameters. The bases lie ten apart because an entry uses ten numbers: the first holds 10 to
// 19 and the second 20 to 29, with no overlap. A new numeric field would need a wider gap.
FixtureField battler_animation_data_field(std::uint32_t chunk_id, std::string_view xml_name) {
  const FixtureElement entries[] = {
      {1, battler_animation_item_skill_fields(10)},
      {2, battler_animation_item_skill_fields(20)},
  };
  return list_field(chunk_id, xml_name, "BattlerAnimationItemSkill", entries);
}

// Kind, basic and condition type are the same in every action, and the eight other numbers run
// from base to base + 7. Base 3 gives skill 3 up to rating 10. Both switch flags are on and their
// ids differ, as base + 5 and base + 6, so that the two pairs can be told apart.
std::vector<FixtureField> enemy_action_fields(std::int32_t base) {
  return {int_field(1, "kind", 1),
          int_field(2, "basic", 4),
          int_field(3, "skill_id", base),
          int_field(4, "enemy_id", base + 1),
          int_field(5, "condition_type", 4),
          int_field(6, "condition_param1", base + 2),
          int_field(7, "condition_param2", base + 3),
          int_field(8, "switch_id", base + 4),
          flag_field(9, "switch_on", true),
          int_field(10, "switch_on_id", base + 5),
          flag_field(11, "switch_off", true),
          int_field(12, "switch_off_id", base + 6),
          int_field(13, "rating", base + 7)};
}

// Base 2 places enemy 2 at x 20, y -2. The negative y makes sure that the sign is kept in both
// forms.
std::vector<FixtureField> troop_member_fields(std::int32_t base) {
  return {int_field(1, "enemy_id", base), int_field(2, "x", base * 10), int_field(3, "y", -base),
          flag_field(4, "invisible", true)};
}

// Nearly every number equals its own chunk number, which makes a misplaced value easy to trace.
// The exceptions are variable_value, the negative -5, and the three upper limits 90, 92 and 94,
// which stay above their lower limits. Ids are written even where their flag is off, as with
// switch_b_id 3, so the values do not depend on the flags.
std::vector<FixtureField> troop_page_condition_fields() {
  return {condition_flags_field({true, false, true, true, false, true, false, true, false, true}),
          int_field(2, "switch_a_id", 2),
          int_field(3, "switch_b_id", 3),
          int_field(4, "variable_id", 4),
          int_field(5, "variable_value", -5),
          int_field(6, "turn_a", 6),
          int_field(7, "turn_b", 7),
          int_field(8, "fatigue_min", 8),
          int_field(9, "fatigue_max", 90),
          int_field(10, "enemy_id", 10),
          int_field(11, "enemy_hp_min", 11),
          int_field(12, "enemy_hp_max", 92),
          int_field(13, "actor_id", 13),
          int_field(14, "actor_hp_min", 14),
          int_field(15, "actor_hp_max", 94),
          int_field(16, "turn_enemy_id", 16),
          int_field(17, "turn_enemy_a", 17),
          int_field(18, "turn_enemy_b", 18),
          int_field(19, "turn_actor_id", 19),
          int_field(20, "turn_actor_a", 20),
          int_field(21, "turn_actor_b", 21),
          int_field(22, "command_actor_id", 22),
          int_field(23, "command_id", 23)};
}

std::vector<FixtureField> troop_page_fields(std::int32_t base) {
  const auto condition = troop_page_condition_fields();
  // The three commands cover a text with two parameters, an empty text with one negative
  // parameter, and a command with neither. With base 4 the parameters are 4 and 2, then -4, so the
  // two pages of a troop differ in their scripts although they share the same condition.
  const FixtureCommand script[] = {{10101, 0, "Ambush", {base, 2}}, {11410, 1, "", {-base}}, {10, 0, "", {}}};
  // The script yields two fields, for chunks 11 and 12, and both have to be added to the page
  // after the condition.
  const auto commands = event_commands_fields(11, 12, script);
  return {record_field(2, "condition", "TroopPageCondition", condition), commands[0], commands[1]};
}

}  // namespace

// Covers the actor's plain values, curves, equipment, learnings, ranks and sets. The counts at 71,
// 73, 207 and 210 must change together with the array right after each: 71 says 3 because
// state_ranks holds three bytes. The last agility value and exp_correction are negative to
// exercise the sign, and critical_hit is written as false while its chance stays at 12.
std::vector<FixtureField> actor_fields() {
  return {text_field(1, "name", "Alex"),
          text_field(2, "title", "Knight"),
          text_field(3, "character_name", "Hero1"),
          int_field(4, "character_index", 3),
          flag_field(5, "transparent", true),
          int_field(7, "initial_level", 2),
          int_field(8, "final_level", 70),
          flag_field(9, "critical_hit", false),
          int_field(10, "critical_hit_chance", 12),
          text_field(15, "face_name", "Faces1"),
          int_field(16, "face_index", 4),
          flag_field(21, "two_weapon", true),
          flag_field(22, "lock_equipment", true),
          flag_field(23, "auto_battle", true),
          flag_field(24, "super_guard", true),
          parameters_field({{{100, 120, 140}, {10, 20, 30}, {5, 6, 7}, {4, 5, 6}, {3, 4, 5}, {2, 3, -4}}}),
          int_field(41, "exp_base", 25),
          int_field(42, "exp_inflation", 35),
          int_field(43, "exp_correction", -5),
          equipment_field({1, 2, 3, 4, 5}),
          int_field(56, "unarmed_animation", 9),
          int_field(57, "class_id", 2),
          int_field(59, "battle_x", 230),
          int_field(60, "battle_y", 130),
          int_field(62, "battler_animation", 3),
          learnings_field(5),
          flag_field(66, "rename_skill", true),
          text_field(67, "skill_name", "Magic"),
          count_field(71, 3),
          bytes_field(72, "state_ranks", {0, 2, 4}),
          count_field(73, 2),
          bytes_field(74, "attribute_ranks", {1, 3}),
          i32_array_field(80, "battle_commands", {1, 2, 5}),
          int_field(201, "cext_actorai", 2),
          flag_field(202, "cext_prevent_critical", true),
          flag_field(203, "cext_raise_evasion", true),
          flag_field(204, "cext_immune_to_attribute_downshifts", true),
          flag_field(205, "cext_ignore_evasion", true),
          int_field(206, "cext_unarmed_hit", 80),
          count_field(207, 3),
          flag_set_field(208, "cext_unarmed_state_set", {true, false, true}),
          int_field(209, "cext_unarmed_state_chance", 40),
          count_field(210, 2),
          flag_set_field(211, "cext_unarmed_attribute_set", {false, true}),
          flag_field(212, "cext_dual_attack", true),
          flag_field(213, "cext_attack_all", true)};
}

// Uses chunk numbers and names that the actor has too, with other numbers, such as exp_base 250
// instead of 25, so that a class read as an actor does not pass by chance. The curves have two
// values each, 24 bytes in all, which shows that their length is not fixed. The battle commands
// end with -1 to cover a negative array entry.
std::vector<FixtureField> class_fields() {
  return {text_field(1, "name", "Warrior"),
          flag_field(21, "two_weapon", true),
          flag_field(22, "lock_equipment", true),
          flag_field(23, "auto_battle", true),
          flag_field(24, "super_guard", true),
          parameters_field({{{200, 220}, {0, 5}, {15, 16}, {14, 15}, {13, 14}, {12, 13}}}),
          int_field(41, "exp_base", 250),
          int_field(42, "exp_inflation", 200),
          int_field(43, "exp_correction", 3),
          int_field(62, "battler_animation", 2),
          learnings_field(3),
          count_field(71, 2),
          bytes_field(72, "state_ranks", {4, 0}),
          count_field(73, 1),
          bytes_field(74, "attribute_ranks", {3}),
          i32_array_field(80, "battle_commands", {7, -1})};
}

std::vector<FixtureField> skill_fields() {
  // The nested sound is a record with its own chunk numbers, which start again at 1 and leave out
  // 2. They do not clash with the skill's own numbers.
  const FixtureField sound[] = {text_field(1, "name", "Fire1"), int_field(3, "volume", 80),
                                int_field(4, "tempo", 120), int_field(5, "balance", 30)};
  // The first message begins with a space, which must survive in both forms; trimming the text
  // would change the value. Of the two occasion flags one is false and one true, so neither a
  // constant nor a swap goes unnoticed. The counts at 41 and 43 are 4 and 2, the lengths of the
  // sets after them.
  return {text_field(1, "name", "Fire"),
          text_field(2, "description", "Burns one enemy"),
          text_field(3, "using_message1", " casts Fire!"),
          text_field(4, "using_message2", "Flames rise."),
          int_field(7, "failure_message", 2),
          int_field(8, "type", 1),
          int_field(9, "sp_type", 1),
          int_field(10, "sp_percent", 15),
          int_field(11, "sp_cost", 12),
          int_field(12, "scope", 2),
          int_field(13, "switch_id", 7),
          int_field(14, "animation_id", 5),
          record_field(16, "sound_effect", "Sound", sound),
          flag_field(18, "occasion_field", false),
          flag_field(19, "occasion_battle", true),
          flag_field(20, "reverse_state_effect", true),
          int_field(21, "physical_rate", 4),
          int_field(22, "magical_rate", 6),
          int_field(23, "variance", 2),
          int_field(24, "power", 150),
          int_field(25, "hit", 95),
          flag_field(31, "affect_hp", true),
          flag_field(32, "affect_sp", true),
          flag_field(33, "affect_attack", true),
          flag_field(34, "affect_defense", true),
          flag_field(35, "affect_spirit", true),
          flag_field(36, "affect_agility", true),
          flag_field(37, "absorb_damage", true),
          flag_field(38, "ignore_defense", true),
          count_field(41, 4),
          flag_set_field(42, "state_effects", {true, false, false, true}),
          count_field(43, 2),
          flag_set_field(44, "attribute_effects", {false, true}),
          flag_field(45, "affect_attr_defence", true),
          int_field(49, "battler_animation", 2),
          battler_animation_data_field(50, "battler_animation_data"),
          text_field(201, "corvalen_battle2k3_message", "Fire burns!"),
          flag_field(202, "cext_ignore_reflect", true),
          int_field(203, "cext_state_hit", 60),
          int_field(204, "cext_attribute_hit", 70),
          flag_field(205, "cext_ignore_restrict_skill", true),
          flag_field(206, "cext_ignore_restrict_magic", true),
          flag_field(207, "cext_enable_stat_absorbing", true),
          flag_field(208, "cext_affected_by_evade_all_physical_attacks", true),
          int_field(209, "cext_critical_hit_chance", 8),
          flag_field(210, "cext_affected_by_row_modifiers", true),
          int_field(211, "cext_hp_type", 1),
          int_field(212, "cext_hp_percent", 10),
          int_field(213, "cext_hp_cost", 20)};
}

// Many numbers repeat their chunk number, which keeps apart fields with similar names: atk_points1
// is 11 and atk_points2 is 43. The value -14 covers the sign, and uses is written out as zero
// rather than left out. Four sets follow their counts, at 61, 63, 65 and 72, and the attribute set
// has just one entry, the smallest set here that is not empty.
std::vector<FixtureField> item_fields() {
  return {text_field(1, "name", "Sword"),
          text_field(2, "description", "A sharp blade"),
          int_field(3, "type", 1),
          int_field(5, "price", 500),
          int_field(6, "uses", 0),
          int_field(11, "atk_points1", 11),
          int_field(12, "def_points1", 12),
          int_field(13, "spi_points1", 13),
          int_field(14, "agi_points1", -14),
          flag_field(15, "two_handed", true),
          int_field(16, "sp_cost", 3),
          int_field(17, "hit", 85),
          int_field(18, "critical_hit", 9),
          int_field(20, "animation_id", 4),
          flag_field(21, "preemptive", true),
          flag_field(22, "dual_attack", true),
          flag_field(23, "attack_all", true),
          flag_field(24, "ignore_evasion", true),
          flag_field(25, "prevent_critical", true),
          flag_field(26, "raise_evasion", true),
          flag_field(27, "half_sp_cost", true),
          flag_field(28, "no_terrain_damage", true),
          flag_field(29, "cursed", true),
          flag_field(31, "entire_party", true),
          int_field(32, "recover_hp_rate", 32),
          int_field(33, "recover_hp", 33),
          int_field(34, "recover_sp_rate", 34),
          int_field(35, "recover_sp", 35),
          flag_field(37, "occasion_field1", true),
          flag_field(38, "ko_only", true),
          int_field(41, "max_hp_points", 41),
          int_field(42, "max_sp_points", 42),
          int_field(43, "atk_points2", 43),
          int_field(44, "def_points2", 44),
          int_field(45, "spi_points2", 45),
          int_field(46, "agi_points2", 46),
          int_field(51, "using_message", 1),
          int_field(53, "skill_id", 53),
          int_field(55, "switch_id", 55),
          flag_field(57, "occasion_field2", false),
          flag_field(58, "occasion_battle", true),
          count_field(61, 3),
          flag_set_field(62, "actor_set", {true, true, false}),
          count_field(63, 2),
          flag_set_field(64, "state_set", {false, true}),
          count_field(65, 1),
          flag_set_field(66, "attribute_set", {true}),
          int_field(67, "state_chance", 67),
          flag_field(68, "reverse_state_effect", true),
          int_field(69, "weapon_animation", 6),
          battler_animation_data_field(70, "animation_data"),
          flag_field(71, "use_skill", true),
          count_field(72, 2),
          flag_set_field(73, "class_set", {false, true}),
          int_field(75, "ranged_trajectory", 1),
          int_field(76, "ranged_target", 2),
          text_field(201, "cext_using_message", "Swings the sword"),
          int_field(202, "cext_max_count", 9)};
}

std::vector<FixtureField> enemy_fields() {
  // The bases 3 and 30 keep the numbered values of the two actions apart, 3 to 10 against 30 to
  // 37, so that swapped or repeated list entries are seen.
  const FixtureElement actions[] = {{1, enemy_action_fields(3)}, {2, enemy_action_fields(30)}};
  // Ranks are stored as one byte per entry and the later sets as flags, but both need a matching
  // count in front: 31 and 33 for the ranks, 207 and 210 for the sets.
  return {text_field(1, "name", "Slime"),
          text_field(2, "battler_name", "Slime1"),
          int_field(3, "battler_hue", 120),
          int_field(4, "max_hp", 40),
          int_field(5, "max_sp", 5),
          int_field(6, "attack", 12),
          int_field(7, "defense", 8),
          int_field(8, "spirit", 6),
          int_field(9, "agility", 9),
          flag_field(10, "transparent", true),
          int_field(11, "exp", 15),
          int_field(12, "gold", 20),
          int_field(13, "drop_id", 3),
          int_field(14, "drop_prob", 25),
          int_field(15, "maniac_unarmed_animation", 7),
          flag_field(21, "critical_hit", true),
          int_field(22, "critical_hit_chance", 16),
          flag_field(26, "miss", true),
          flag_field(28, "levitate", true),
          count_field(31, 3),
          bytes_field(32, "state_ranks", {2, 0, 4}),
          count_field(33, 2),
          bytes_field(34, "attribute_ranks", {1, 3}),
          list_field(42, "actions", "EnemyAction", actions),
          int_field(201, "cext_enemyai", 1),
          flag_field(202, "cext_prevent_critical", true),
          flag_field(203, "cext_raise_evasion", true),
          flag_field(204, "cext_immune_to_attribute_downshifts", true),
          flag_field(205, "cext_ignore_evasion", true),
          int_field(206, "cext_hit", 75),
          count_field(207, 2),
          flag_set_field(208, "cext_state_set", {true, true}),
          int_field(209, "cext_state_chance", 33),
          count_field(210, 3),
          flag_set_field(211, "cext_attribute_set", {false, false, true}),
          flag_field(212, "cext_super_guard", true),
          flag_field(213, "cext_attack_all", true)};
}

std::vector<FixtureField> troop_fields() {
  // Two members and two pages, so that a list is read past its first element. The members stand at
  // x 20 and x 30, and the pages differ only in the script parameters made from 4 and 5.
  const FixtureElement members[] = {{1, troop_member_fields(2)}, {2, troop_member_fields(3)}};
  const FixtureElement pages[] = {{1, troop_page_fields(4)}, {2, troop_page_fields(5)}};
  return {text_field(1, "name", "Slime x2"),
          list_field(2, "members", "TroopMember", members),
          flag_field(3, "auto_alignment", true),
          count_field(4, 3),
          flag_set_field(5, "terrain_set", {true, false, true}),
          flag_field(6, "appear_randomly", true),
          list_field(11, "pages", "TroopPage", pages)};
}

// Each call builds its field list afresh, so no fixture shares its list with another.
RecordFixture actor_fixture() { return record_fixture(actor_fields()); }
RecordFixture class_fixture() { return record_fixture(class_fields()); }
RecordFixture skill_fixture() { return record_fixture(skill_fields()); }
RecordFixture item_fixture() { return record_fixture(item_fields()); }
RecordFixture enemy_fixture() { return record_fixture(enemy_fields()); }
RecordFixture troop_fixture() { return record_fixture(troop_fields()); }

}  // namespace corvalen::test
