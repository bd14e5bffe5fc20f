#include "lcf/database/skill.hpp"

namespace corvalen::lcf {
LcfResult<bool> BattlerAnimationItemSkill::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (id) {
    case 2: read = read_lcf_int_field(unknown02, reader, size); break;
    case 3: read = read_lcf_int_field(type, reader, size); break;
    case 4: read = read_lcf_int_field(weapon_animation_id, reader, size); break;
    case 5: read = read_lcf_int_field(movement, reader, size); break;
    case 6: read = read_lcf_int_field(after_image, reader, size); break;
    case 7: read = read_lcf_int_field(attacks, reader, size); break;
    case 8: read = read_lcf_bool_field(ranged, reader, size); break;
    case 9: read = read_lcf_int_field(ranged_animation_id, reader, size); break;
    case 12: read = read_lcf_int_field(ranged_speed, reader, size); break;
    case 13: read = read_lcf_int_field(battle_animation_id, reader, size); break;
    case 14: read = read_lcf_int_field(pose, reader, size); break;
    default: return false;
  }
  return lcf_field_handled(std::move(read));
}

LcfResult<bool> BattlerAnimationItemSkill::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "unknown02") return read_xml_value(unknown02, reader, parse_xml_i32);
  if (field == "type") return read_xml_value(type, reader, parse_xml_i32);
  if (field == "weapon_animation_id") return read_xml_value(weapon_animation_id, reader, parse_xml_i32);
  if (field == "movement") return read_xml_value(movement, reader, parse_xml_i32);
  if (field == "after_image") return read_xml_value(after_image, reader, parse_xml_i32);
  if (field == "attacks") return read_xml_value(attacks, reader, parse_xml_i32);
  if (field == "ranged") return read_xml_value(ranged, reader, parse_xml_flag);
  if (field == "ranged_animation_id") return read_xml_value(ranged_animation_id, reader, parse_xml_i32);
  if (field == "ranged_speed") return read_xml_value(ranged_speed, reader, parse_xml_i32);
  if (field == "battle_animation_id") return read_xml_value(battle_animation_id, reader, parse_xml_i32);
  if (field == "pose") return read_xml_value(pose, reader, parse_xml_i32);
  return false;
}

LcfResult<void> read_lcf_battler_animation_item_skills(std::vector<BattlerAnimationItemSkill>& list,
                                                       LcfReader& reader) {
  return read_lcf_record_list(list, &BattlerAnimationItemSkill::id, &BattlerAnimationItemSkill::read_lcf_field,
                              reader);
}

LcfResult<bool> Skill::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (id) {
    case 1: read = read_lcf_string_field(name, reader, size); break;
    case 2: read = read_lcf_string_field(description, reader, size); break;
    case 3: read = read_lcf_string_field(using_message1, reader, size); break;
    case 4: read = read_lcf_string_field(using_message2, reader, size); break;
    case 7: read = read_lcf_int_field(failure_message, reader, size); break;
    case 8: read = read_lcf_int_field(type, reader, size); break;
    case 9: read = read_lcf_int_field(sp_type, reader, size); break;
    case 10: read = read_lcf_int_field(sp_percent, reader, size); break;
    case 11: read = read_lcf_int_field(sp_cost, reader, size); break;
    case 12: read = read_lcf_int_field(scope, reader, size); break;
    case 13: read = read_lcf_int_field(switch_id, reader, size); break;
    case 14: read = read_lcf_int_field(animation_id, reader, size); break;
    case 16: read = read_lcf_sound(sound_effect, reader); break;
    case 18: read = read_lcf_bool_field(occasion_field, reader, size); break;
    case 19: read = read_lcf_bool_field(occasion_battle, reader, size); break;
    case 20: read = read_lcf_bool_field(reverse_state_effect, reader, size); break;
    case 21: read = read_lcf_int_field(physical_rate, reader, size); break;
    case 22: read = read_lcf_int_field(magical_rate, reader, size); break;
    case 23: read = read_lcf_int_field(variance, reader, size); break;
    case 24: read = read_lcf_int_field(power, reader, size); break;
    case 25: read = read_lcf_int_field(hit, reader, size); break;
    case 31: read = read_lcf_bool_field(affect_hp, reader, size); break;
    case 32: read = read_lcf_bool_field(affect_sp, reader, size); break;
    case 33: read = read_lcf_bool_field(affect_attack, reader, size); break;
    case 34: read = read_lcf_bool_field(affect_defense, reader, size); break;
    case 35: read = read_lcf_bool_field(affect_spirit, reader, size); break;
    case 36: read = read_lcf_bool_field(affect_agility, reader, size); break;
    case 37: read = read_lcf_bool_field(absorb_damage, reader, size); break;
    case 38: read = read_lcf_bool_field(ignore_defense, reader, size); break;
    case 41: read = skip_lcf_ber(reader); break;
    case 42: read = read_lcf_flag_set_field(state_effects, reader, size); break;
    case 43: read = skip_lcf_ber(reader); break;
    case 44: read = read_lcf_flag_set_field(attribute_effects, reader, size); break;
    case 45: read = read_lcf_bool_field(affect_attr_defence, reader, size); break;
    case 49: read = read_lcf_int_field(battler_animation, reader, size); break;
    case 50: read = read_lcf_battler_animation_item_skills(battler_animation_data, reader); break;
    case 201: read = read_lcf_string_field(corvalen_battle2k3_message, reader, size); break;
    case 202: read = read_lcf_bool_field(cext_ignore_reflect, reader, size); break;
    case 203: read = read_lcf_int_field(cext_state_hit, reader, size); break;
    case 204: read = read_lcf_int_field(cext_attribute_hit, reader, size); break;
    case 205: read = read_lcf_bool_field(cext_ignore_restrict_skill, reader, size); break;
    case 206: read = read_lcf_bool_field(cext_ignore_restrict_magic, reader, size); break;
    case 207: read = read_lcf_bool_field(cext_enable_stat_absorbing, reader, size); break;
    case 208: read = read_lcf_bool_field(cext_affected_by_evade_all_physical_attacks, reader, size); break;
    case 209: read = read_lcf_int_field(cext_critical_hit_chance, reader, size); break;
    case 210: read = read_lcf_bool_field(cext_affected_by_row_modifiers, reader, size); break;
    case 211: read = read_lcf_int_field(cext_hp_type, reader, size); break;
    case 212: read = read_lcf_int_field(cext_hp_percent, reader, size); break;
    case 213: read = read_lcf_int_field(cext_hp_cost, reader, size); break;
    default: return false;
  }
  return lcf_field_handled(std::move(read));
}

LcfResult<bool> Skill::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "name") return read_xml_value(name, reader, parse_xml_string);
  if (field == "description") return read_xml_value(description, reader, parse_xml_string);
  if (field == "using_message1") return read_xml_value(using_message1, reader, parse_xml_string);
  if (field == "using_message2") return read_xml_value(using_message2, reader, parse_xml_string);
  if (field == "failure_message") return read_xml_value(failure_message, reader, parse_xml_i32);
  if (field == "type") return read_xml_value(type, reader, parse_xml_i32);
  if (field == "sp_type") return read_xml_value(sp_type, reader, parse_xml_i32);
  if (field == "sp_percent") return read_xml_value(sp_percent, reader, parse_xml_i32);
  if (field == "sp_cost") return read_xml_value(sp_cost, reader, parse_xml_i32);
  if (field == "scope") return read_xml_value(scope, reader, parse_xml_i32);
  if (field == "switch_id") return read_xml_value(switch_id, reader, parse_xml_i32);
  if (field == "animation_id") return read_xml_value(animation_id, reader, parse_xml_i32);
  if (field == "sound_effect") return xml_field_handled(read_xml_sound(sound_effect, reader));
  if (field == "occasion_field") return read_xml_value(occasion_field, reader, parse_xml_flag);
  if (field == "occasion_battle") return read_xml_value(occasion_battle, reader, parse_xml_flag);
  if (field == "reverse_state_effect") return read_xml_value(reverse_state_effect, reader, parse_xml_flag);
  if (field == "physical_rate") return read_xml_value(physical_rate, reader, parse_xml_i32);
  if (field == "magical_rate") return read_xml_value(magical_rate, reader, parse_xml_i32);
  if (field == "variance") return read_xml_value(variance, reader, parse_xml_i32);
  if (field == "power") return read_xml_value(power, reader, parse_xml_i32);
  if (field == "hit") return read_xml_value(hit, reader, parse_xml_i32);
  if (field == "affect_hp") return read_xml_value(affect_hp, reader, parse_xml_flag);
  if (field == "affect_sp") return read_xml_value(affect_sp, reader, parse_xml_flag);
  if (field == "affect_attack") return read_xml_value(affect_attack, reader, parse_xml_flag);
  if (field == "affect_defense") return read_xml_value(affect_defense, reader, parse_xml_flag);
  if (field == "affect_spirit") return read_xml_value(affect_spirit, reader, parse_xml_flag);
  if (field == "affect_agility") return read_xml_value(affect_agility, reader, parse_xml_flag);
  if (field == "absorb_damage") return read_xml_value(absorb_damage, reader, parse_xml_flag);
  if (field == "ignore_defense") return read_xml_value(ignore_defense, reader, parse_xml_flag);
  if (field == "state_effects") return read_xml_value(state_effects, reader, parse_xml_bool_list);
  if (field == "attribute_effects") return read_xml_value(attribute_effects, reader, parse_xml_bool_list);
  if (field == "affect_attr_defence") return read_xml_value(affect_attr_defence, reader, parse_xml_flag);
  if (field == "battler_animation") return read_xml_value(battler_animation, reader, parse_xml_i32);
  if (field == "battler_animation_data") return xml_field_handled(read_xml_list(battler_animation_data, reader));
  if (field == "corvalen_battle2k3_message") {
    return read_xml_value(corvalen_battle2k3_message, reader, parse_xml_string);
  }
  if (field == "cext_ignore_reflect") return read_xml_value(cext_ignore_reflect, reader, parse_xml_flag);
  if (field == "cext_state_hit") return read_xml_value(cext_state_hit, reader, parse_xml_i32);
  if (field == "cext_attribute_hit") return read_xml_value(cext_attribute_hit, reader, parse_xml_i32);
  if (field == "cext_ignore_restrict_skill") {
    return read_xml_value(cext_ignore_restrict_skill, reader, parse_xml_flag);
  }
  if (field == "cext_ignore_restrict_magic") {
    return read_xml_value(cext_ignore_restrict_magic, reader, parse_xml_flag);
  }
  if (field == "cext_enable_stat_absorbing") {
    return read_xml_value(cext_enable_stat_absorbing, reader, parse_xml_flag);
  }
  if (field == "cext_affected_by_evade_all_physical_attacks") {
    return read_xml_value(cext_affected_by_evade_all_physical_attacks, reader, parse_xml_flag);
  }
  if (field == "cext_critical_hit_chance") return read_xml_value(cext_critical_hit_chance, reader, parse_xml_i32);
  if (field == "cext_affected_by_row_modifiers") {
    return read_xml_value(cext_affected_by_row_modifiers, reader, parse_xml_flag);
  }
  if (field == "cext_hp_type") return read_xml_value(cext_hp_type, reader, parse_xml_i32);
  if (field == "cext_hp_percent") return read_xml_value(cext_hp_percent, reader, parse_xml_i32);
  if (field == "cext_hp_cost") return read_xml_value(cext_hp_cost, reader, parse_xml_i32);
  return false;
}

LcfResult<bool> Item::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (id) {
    case 1: read = read_lcf_string_field(name, reader, size); break;
    case 2: read = read_lcf_string_field(description, reader, size); break;
    case 3: read = read_lcf_int_field(type, reader, size); break;
    case 5: read = read_lcf_int_field(price, reader, size); break;
    case 6: read = read_lcf_int_field(uses, reader, size); break;
    case 11: read = read_lcf_int_field(atk_points1, reader, size); break;
    case 12: read = read_lcf_int_field(def_points1, reader, size); break;
    case 13: read = read_lcf_int_field(spi_points1, reader, size); break;
    case 14: read = read_lcf_int_field(agi_points1, reader, size); break;
    case 15: read = read_lcf_bool_field(two_handed, reader, size); break;
    case 16: read = read_lcf_int_field(sp_cost, reader, size); break;
    case 17: read = read_lcf_int_field(hit, reader, size); break;
    case 18: read = read_lcf_int_field(critical_hit, reader, size); break;
    case 20: read = read_lcf_int_field(animation_id, reader, size); break;
    case 21: read = read_lcf_bool_field(preemptive, reader, size); break;
    case 22: read = read_lcf_bool_field(dual_attack, reader, size); break;
    case 23: read = read_lcf_bool_field(attack_all, reader, size); break;
    case 24: read = read_lcf_bool_field(ignore_evasion, reader, size); break;
    case 25: read = read_lcf_bool_field(prevent_critical, reader, size); break;
    case 26: read = read_lcf_bool_field(raise_evasion, reader, size); break;
    case 27: read = read_lcf_bool_field(half_sp_cost, reader, size); break;
    case 28: read = read_lcf_bool_field(no_terrain_damage, reader, size); break;
    case 29: read = read_lcf_bool_field(cursed, reader, size); break;
    case 31: read = read_lcf_bool_field(entire_party, reader, size); break;
    case 32: read = read_lcf_int_field(recover_hp_rate, reader, size); break;
    case 33: read = read_lcf_int_field(recover_hp, reader, size); break;
    case 34: read = read_lcf_int_field(recover_sp_rate, reader, size); break;
    case 35: read = read_lcf_int_field(recover_sp, reader, size); break;
    case 37: read = read_lcf_bool_field(occasion_field1, reader, size); break;
    case 38: read = read_lcf_bool_field(ko_only, reader, size); break;
    case 41: read = read_lcf_int_field(max_hp_points, reader, size); break;
    case 42: read = read_lcf_int_field(max_sp_points, reader, size); break;
    case 43: read = read_lcf_int_field(atk_points2, reader, size); break;
    case 44: read = read_lcf_int_field(def_points2, reader, size); break;
    case 45: read = read_lcf_int_field(spi_points2, reader, size); break;
    case 46: read = read_lcf_int_field(agi_points2, reader, size); break;
    case 51: read = read_lcf_int_field(using_message, reader, size); break;
    case 53: read = read_lcf_int_field(skill_id, reader, size); break;
    case 55: read = read_lcf_int_field(switch_id, reader, size); break;
    case 57: read = read_lcf_bool_field(occasion_field2, reader, size); break;
    case 58: read = read_lcf_bool_field(occasion_battle, reader, size); break;
    case 61: read = skip_lcf_ber(reader); break;
    case 62: read = read_lcf_flag_set_field(actor_set, reader, size); break;
    case 63: read = skip_lcf_ber(reader); break;
    case 64: read = read_lcf_flag_set_field(state_set, reader, size); break;
    case 65: read = skip_lcf_ber(reader); break;
    case 66: read = read_lcf_flag_set_field(attribute_set, reader, size); break;
    case 67: read = read_lcf_int_field(state_chance, reader, size); break;
    case 68: read = read_lcf_bool_field(reverse_state_effect, reader, size); break;
    case 69: read = read_lcf_int_field(weapon_animation, reader, size); break;
    case 70: read = read_lcf_battler_animation_item_skills(animation_data, reader); break;
    case 71: read = read_lcf_bool_field(use_skill, reader, size); break;
    case 72: read = skip_lcf_ber(reader); break;
    case 73: read = read_lcf_flag_set_field(class_set, reader, size); break;
    case 75: read = read_lcf_int_field(ranged_trajectory, reader, size); break;
    case 76: read = read_lcf_int_field(ranged_target, reader, size); break;
    case 201: read = read_lcf_string_field(cext_using_message, reader, size); break;
    case 202: read = read_lcf_int_field(cext_max_count, reader, size); break;
    default: return false;
  }
  return lcf_field_handled(std::move(read));
}

LcfResult<bool> Item::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "name") return read_xml_value(name, reader, parse_xml_string);
  if (field == "description") return read_xml_value(description, reader, parse_xml_string);
  if (field == "type") return read_xml_value(type, reader, parse_xml_i32);
  if (field == "price") return read_xml_value(price, reader, parse_xml_i32);
  if (field == "uses") return read_xml_value(uses, reader, parse_xml_i32);
  if (field == "atk_points1") return read_xml_value(atk_points1, reader, parse_xml_i32);
  if (field == "def_points1") return read_xml_value(def_points1, reader, parse_xml_i32);
  if (field == "spi_points1") return read_xml_value(spi_points1, reader, parse_xml_i32);
  if (field == "agi_points1") return read_xml_value(agi_points1, reader, parse_xml_i32);
  if (field == "two_handed") return read_xml_value(two_handed, reader, parse_xml_flag);
  if (field == "sp_cost") return read_xml_value(sp_cost, reader, parse_xml_i32);
  if (field == "hit") return read_xml_value(hit, reader, parse_xml_i32);
  if (field == "critical_hit") return read_xml_value(critical_hit, reader, parse_xml_i32);
  if (field == "animation_id") return read_xml_value(animation_id, reader, parse_xml_i32);
  if (field == "preemptive") return read_xml_value(preemptive, reader, parse_xml_flag);
  if (field == "dual_attack") return read_xml_value(dual_attack, reader, parse_xml_flag);
  if (field == "attack_all") return read_xml_value(attack_all, reader, parse_xml_flag);
  if (field == "ignore_evasion") return read_xml_value(ignore_evasion, reader, parse_xml_flag);
  if (field == "prevent_critical") return read_xml_value(prevent_critical, reader, parse_xml_flag);
  if (field == "raise_evasion") return read_xml_value(raise_evasion, reader, parse_xml_flag);
  if (field == "half_sp_cost") return read_xml_value(half_sp_cost, reader, parse_xml_flag);
  if (field == "no_terrain_damage") return read_xml_value(no_terrain_damage, reader, parse_xml_flag);
  if (field == "cursed") return read_xml_value(cursed, reader, parse_xml_flag);
  if (field == "entire_party") return read_xml_value(entire_party, reader, parse_xml_flag);
  if (field == "recover_hp_rate") return read_xml_value(recover_hp_rate, reader, parse_xml_i32);
  if (field == "recover_hp") return read_xml_value(recover_hp, reader, parse_xml_i32);
  if (field == "recover_sp_rate") return read_xml_value(recover_sp_rate, reader, parse_xml_i32);
  if (field == "recover_sp") return read_xml_value(recover_sp, reader, parse_xml_i32);
  if (field == "occasion_field1") return read_xml_value(occasion_field1, reader, parse_xml_flag);
  if (field == "ko_only") return read_xml_value(ko_only, reader, parse_xml_flag);
  if (field == "max_hp_points") return read_xml_value(max_hp_points, reader, parse_xml_i32);
  if (field == "max_sp_points") return read_xml_value(max_sp_points, reader, parse_xml_i32);
  if (field == "atk_points2") return read_xml_value(atk_points2, reader, parse_xml_i32);
  if (field == "def_points2") return read_xml_value(def_points2, reader, parse_xml_i32);
  if (field == "spi_points2") return read_xml_value(spi_points2, reader, parse_xml_i32);
  if (field == "agi_points2") return read_xml_value(agi_points2, reader, parse_xml_i32);
  if (field == "using_message") return read_xml_value(using_message, reader, parse_xml_i32);
  if (field == "skill_id") return read_xml_value(skill_id, reader, parse_xml_i32);
  if (field == "switch_id") return read_xml_value(switch_id, reader, parse_xml_i32);
  if (field == "occasion_field2") return read_xml_value(occasion_field2, reader, parse_xml_flag);
  if (field == "occasion_battle") return read_xml_value(occasion_battle, reader, parse_xml_flag);
  if (field == "actor_set") return read_xml_value(actor_set, reader, parse_xml_bool_list);
  if (field == "state_set") return read_xml_value(state_set, reader, parse_xml_bool_list);
  if (field == "attribute_set") return read_xml_value(attribute_set, reader, parse_xml_bool_list);
  if (field == "state_chance") return read_xml_value(state_chance, reader, parse_xml_i32);
  if (field == "reverse_state_effect") return read_xml_value(reverse_state_effect, reader, parse_xml_flag);
  if (field == "weapon_animation") return read_xml_value(weapon_animation, reader, parse_xml_i32);
  if (field == "animation_data") return xml_field_handled(read_xml_list(animation_data, reader));
  if (field == "use_skill") return read_xml_value(use_skill, reader, parse_xml_flag);
  if (field == "class_set") return read_xml_value(class_set, reader, parse_xml_bool_list);
  if (field == "ranged_trajectory") return read_xml_value(ranged_trajectory, reader, parse_xml_i32);
  if (field == "ranged_target") return read_xml_value(ranged_target, reader, parse_xml_i32);
  if (field == "cext_using_message") return read_xml_value(cext_using_message, reader, parse_xml_string);
  if (field == "cext_max_count") return read_xml_value(cext_max_count, reader, parse_xml_i32);
  return false;
}

}  // namespace corvalen::lcf
