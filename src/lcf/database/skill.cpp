/*
 * Decodes skills, items and the battler animation records both of them hold, from LCF chunks or
 * XML elements. Each record type has one table whose rows match a chunk id and an XML name to a
 * member, and its two read methods look up the same table, one by id and the other by name. A new
 * field therefore needs a member in the struct and one row here, and both forms then read it. Ids
 * count within their own table only: 201 is a different field in a skill than in an item.
 */
#include "lcf/database/skill.hpp"

#include "lcf/record/record_fields.hpp"

namespace corvalen::lcf {
namespace {

// Shared by the battler_animation_data list of a skill and the animation_data list of an item, so
// a change to a row affects how both are read. The ids start at 2 and skip 10 and 11; they are the
// stored chunk ids, not positions in the table.
constexpr RecordField<BattlerAnimationItemSkill> kBattlerAnimationItemSkillFields[] = {
    {2, "unknown02", &BattlerAnimationItemSkill::unknown02},
    {3, "type", &BattlerAnimationItemSkill::type},
    {4, "weapon_animation_id", &BattlerAnimationItemSkill::weapon_animation_id},
    {5, "movement", &BattlerAnimationItemSkill::movement},
    {6, "after_image", &BattlerAnimationItemSkill::after_image},
    {7, "attacks", &BattlerAnimationItemSkill::attacks},
    {8, "ranged", &BattlerAnimationItemSkill::ranged},
    {9, "ranged_animation_id", &BattlerAnimationItemSkill::ranged_animation_id},
    {12, "ranged_speed", &BattlerAnimationItemSkill::ranged_speed},
    {13, "battle_animation_id", &BattlerAnimationItemSkill::battle_animation_id},
    {14, "pose", &BattlerAnimationItemSkill::pose},
};

// Name and description must stay at chunks 1 and 2: read_ldb_sampled_texts takes them by those
// ids, through its own reader, before the encoding is known. The DroppedInteger rows 41 and 43
// stand right before state_effects and attribute_effects and have no member behind them. The sound
// effect is one nested record, so its element name "Sound" is given in the row, while
// battler_animation_data is a list of records.
constexpr RecordField<Skill> kSkillFields[] = {
    {1, "name", &Skill::name},
    {2, "description", &Skill::description},
    {3, "using_message1", &Skill::using_message1},
    {4, "using_message2", &Skill::using_message2},
    {7, "failure_message", &Skill::failure_message},
    {8, "type", &Skill::type},
    {9, "sp_type", &Skill::sp_type},
    {10, "sp_percent", &Skill::sp_percent},
    {11, "sp_cost", &Skill::sp_cost},
    {12, "scope", &Skill::scope},
    {13, "switch_id", &Skill::switch_id},
    {14, "animation_id", &Skill::animation_id},
    {16, "sound_effect", nested_record_field<&Skill::sound_effect, "Sound">},
    {18, "occasion_field", &Skill::occasion_field},
    {19, "occasion_battle", &Skill::occasion_battle},
    {20, "reverse_state_effect", &Skill::reverse_state_effect},
    {21, "physical_rate", &Skill::physical_rate},
    {22, "magical_rate", &Skill::magical_rate},
    {23, "variance", &Skill::variance},
    {24, "power", &Skill::power},
    {25, "hit", &Skill::hit},
    {31, "affect_hp", &Skill::affect_hp},
    {32, "affect_sp", &Skill::affect_sp},
    {33, "affect_attack", &Skill::affect_attack},
    {34, "affect_defense", &Skill::affect_defense},
    {35, "affect_spirit", &Skill::affect_spirit},
    {36, "affect_agility", &Skill::affect_agility},
    {37, "absorb_damage", &Skill::absorb_damage},
    {38, "ignore_defense", &Skill::ignore_defense},
    {41, "", DroppedInteger{}},
    {42, "state_effects", &Skill::state_effects},
    {43, "", DroppedInteger{}},
    {44, "attribute_effects", &Skill::attribute_effects},
    {45, "affect_attr_defence", &Skill::affect_attr_defence},
    {49, "battler_animation", &Skill::battler_animation},
    {50, "battler_animation_data", record_list_field<&Skill::battler_animation_data>},
    {201, "corvalen_battle2k3_message", &Skill::corvalen_battle2k3_message},
    {202, "cext_ignore_reflect", &Skill::cext_ignore_reflect},
    {203, "cext_state_hit", &Skill::cext_state_hit},
    {204, "cext_attribute_hit", &Skill::cext_attribute_hit},
    {205, "cext_ignore_restrict_skill", &Skill::cext_ignore_restrict_skill},
    {206, "cext_ignore_restrict_magic", &Skill::cext_ignore_restrict_magic},
    {207, "cext_enable_stat_absorbing", &Skill::cext_enable_stat_absorbing},
    {208, "cext_affected_by_evade_all_physical_attacks", &Skill::cext_affected_by_evade_all_physical_attacks},
    {209, "cext_critical_hit_chance", &Skill::cext_critical_hit_chance},
    {210, "cext_affected_by_row_modifiers", &Skill::cext_affected_by_row_modifiers},
    {211, "cext_hp_type", &Skill::cext_hp_type},
    {212, "cext_hp_percent", &Skill::cext_hp_percent},
    {213, "cext_hp_cost", &Skill::cext_hp_cost},
};

// As with skills, the sampling read relies on the name being chunk 1 and the description chunk 2.
// Several members come in pairs with separate ids, such as atk_points1 at 11 and atk_points2 at
// 43, or occasion_field1 at 37 and occasion_field2 at 57; pointing both rows at one member would
// let one stored value overwrite the other. The DroppedInteger rows 61, 63, 65 and 72 each come
// right before one of the set fields and fill nothing.
constexpr RecordField<Item> kItemFields[] = {
    {1, "name", &Item::name},
    {2, "description", &Item::description},
    {3, "type", &Item::type},
    {5, "price", &Item::price},
    {6, "uses", &Item::uses},
    {11, "atk_points1", &Item::atk_points1},
    {12, "def_points1", &Item::def_points1},
    {13, "spi_points1", &Item::spi_points1},
    {14, "agi_points1", &Item::agi_points1},
    {15, "two_handed", &Item::two_handed},
    {16, "sp_cost", &Item::sp_cost},
    {17, "hit", &Item::hit},
    {18, "critical_hit", &Item::critical_hit},
    {20, "animation_id", &Item::animation_id},
    {21, "preemptive", &Item::preemptive},
    {22, "dual_attack", &Item::dual_attack},
    {23, "attack_all", &Item::attack_all},
    {24, "ignore_evasion", &Item::ignore_evasion},
    {25, "prevent_critical", &Item::prevent_critical},
    {26, "raise_evasion", &Item::raise_evasion},
    {27, "half_sp_cost", &Item::half_sp_cost},
    {28, "no_terrain_damage", &Item::no_terrain_damage},
    {29, "cursed", &Item::cursed},
    {31, "entire_party", &Item::entire_party},
    {32, "recover_hp_rate", &Item::recover_hp_rate},
    {33, "recover_hp", &Item::recover_hp},
    {34, "recover_sp_rate", &Item::recover_sp_rate},
    {35, "recover_sp", &Item::recover_sp},
    {37, "occasion_field1", &Item::occasion_field1},
    {38, "ko_only", &Item::ko_only},
    {41, "max_hp_points", &Item::max_hp_points},
    {42, "max_sp_points", &Item::max_sp_points},
    {43, "atk_points2", &Item::atk_points2},
    {44, "def_points2", &Item::def_points2},
    {45, "spi_points2", &Item::spi_points2},
    {46, "agi_points2", &Item::agi_points2},
    {51, "using_message", &Item::using_message},
    {53, "skill_id", &Item::skill_id},
    {55, "switch_id", &Item::switch_id},
    {57, "occasion_field2", &Item::occasion_field2},
    {58, "occasion_battle", &Item::occasion_battle},
    {61, "", DroppedInteger{}},
    {62, "actor_set", &Item::actor_set},
    {63, "", DroppedInteger{}},
    {64, "state_set", &Item::state_set},
    {65, "", DroppedInteger{}},
    {66, "attribute_set", &Item::attribute_set},
    {67, "state_chance", &Item::state_chance},
    {68, "reverse_state_effect", &Item::reverse_state_effect},
    {69, "weapon_animation", &Item::weapon_animation},
    {70, "animation_data", record_list_field<&Item::animation_data>},
    {71, "use_skill", &Item::use_skill},
    {72, "", DroppedInteger{}},
    {73, "class_set", &Item::class_set},
    {75, "ranged_trajectory", &Item::ranged_trajectory},
    {76, "ranged_target", &Item::ranged_target},
    {201, "cext_using_message", &Item::cext_using_message},
    {202, "cext_max_count", &Item::cext_max_count},
};

}  // namespace
// Handles one chunk of one animation record per call. Members whose chunks never arrive are not
// touched and keep the values the record started with.
LcfResult<bool> BattlerAnimationItemSkill::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kBattlerAnimationItemSkillFields, *this, id, size, reader);
}

LcfResult<bool> BattlerAnimationItemSkill::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kBattlerAnimationItemSkillFields, *this, name, reader);
}

// Takes one chunk of a skill, with the reader at its data and size giving its length. The bool in
// the result tells the caller whether the id was taken; a failed read is reported as an error
// instead.
LcfResult<bool> Skill::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kSkillFields, *this, id, size, reader);
}

// Finds the row by element name, so the spelling in the table has to match the XML exactly, even
// for a name such as "affect_attr_defence".
LcfResult<bool> Skill::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kSkillFields, *this, name, reader);
}

// Used when items are read in full. The sampling read bypasses it, so a change here does not alter
// which item texts encoding detection sees.
LcfResult<bool> Item::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kItemFields, *this, id, size, reader);
}

// Uses the same rows as the LCF method, so a renamed row changes only XML reading and a renumbered
// one only LCF reading.
LcfResult<bool> Item::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kItemFields, *this, name, reader);
}

}  // namespace corvalen::lcf
