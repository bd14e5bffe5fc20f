#include "lcf/database/enemy.hpp"

#include <algorithm>
#include <array>

namespace corvalen::lcf {
namespace {

using ConditionFlags = TroopPageCondition::Flags;

// By position: the bit in the LCF chunk (byte 1 bits 0 to 7, then byte 2
// bits 0 and 1) and the index of the XML name.
constexpr std::array<bool ConditionFlags::*, 10> kConditionFlags = {
    &ConditionFlags::switch_a,   &ConditionFlags::switch_b,   &ConditionFlags::variable,
    &ConditionFlags::turn,       &ConditionFlags::fatigue,    &ConditionFlags::enemy_hp,
    &ConditionFlags::actor_hp,   &ConditionFlags::turn_enemy, &ConditionFlags::turn_actor,
    &ConditionFlags::command_actor,
};
constexpr std::array<std::string_view, 10> kConditionFlagNames = {
    "switch_a", "switch_b", "variable", "turn", "fatigue", "enemy_hp", "actor_hp", "turn_enemy", "turn_actor",
    "command_actor",
};

struct ConditionValue {
  std::int32_t lcf_id;
  std::string_view name;
  std::int32_t TroopPageCondition::*value;
};

// Every field of a page condition but its flags is an integer.
constexpr std::array<ConditionValue, 22> kConditionValues = {{
    {2, "switch_a_id", &TroopPageCondition::switch_a_id},
    {3, "switch_b_id", &TroopPageCondition::switch_b_id},
    {4, "variable_id", &TroopPageCondition::variable_id},
    {5, "variable_value", &TroopPageCondition::variable_value},
    {6, "turn_a", &TroopPageCondition::turn_a},
    {7, "turn_b", &TroopPageCondition::turn_b},
    {8, "fatigue_min", &TroopPageCondition::fatigue_min},
    {9, "fatigue_max", &TroopPageCondition::fatigue_max},
    {10, "enemy_id", &TroopPageCondition::enemy_id},
    {11, "enemy_hp_min", &TroopPageCondition::enemy_hp_min},
    {12, "enemy_hp_max", &TroopPageCondition::enemy_hp_max},
    {13, "actor_id", &TroopPageCondition::actor_id},
    {14, "actor_hp_min", &TroopPageCondition::actor_hp_min},
    {15, "actor_hp_max", &TroopPageCondition::actor_hp_max},
    {16, "turn_enemy_id", &TroopPageCondition::turn_enemy_id},
    {17, "turn_enemy_a", &TroopPageCondition::turn_enemy_a},
    {18, "turn_enemy_b", &TroopPageCondition::turn_enemy_b},
    {19, "turn_actor_id", &TroopPageCondition::turn_actor_id},
    {20, "turn_actor_a", &TroopPageCondition::turn_actor_a},
    {21, "turn_actor_b", &TroopPageCondition::turn_actor_b},
    {22, "command_actor_id", &TroopPageCondition::command_actor_id},
    {23, "command_id", &TroopPageCondition::command_id},
}};

// Up to two bytes: the first holds flags 0 to 7, the second flags 8 and 9
// in its low bits. A flag whose byte the chunk lacks is cleared; bytes past
// the second are left to the chunk loop.
LcfResult<void> read_lcf_condition_flags(ConditionFlags& flags, LcfReader& reader, std::int64_t size) {
  std::array<std::uint8_t, 2> bytes{};
  const std::size_t present = size == 0 ? 0 : size == 1 ? 1 : 2;
  for (std::size_t i = 0; i < present; ++i) {
    const auto byte = reader.read_bytes(1);
    if (!byte) return std::unexpected(byte.error());
    bytes[i] = (*byte)[0];
  }
  for (std::size_t i = 0; i < kConditionFlags.size(); ++i) flags.*kConditionFlags[i] = (bytes[i / 8] >> (i % 8)) & 1;
  return {};
}

}  // namespace

LcfResult<bool> EnemyAction::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (id) {
    case 1: read = read_lcf_int_field(kind, reader, size); break;
    case 2: read = read_lcf_int_field(basic, reader, size); break;
    case 3: read = read_lcf_int_field(skill_id, reader, size); break;
    case 4: read = read_lcf_int_field(enemy_id, reader, size); break;
    case 5: read = read_lcf_int_field(condition_type, reader, size); break;
    case 6: read = read_lcf_int_field(condition_param1, reader, size); break;
    case 7: read = read_lcf_int_field(condition_param2, reader, size); break;
    case 8: read = read_lcf_int_field(switch_id, reader, size); break;
    case 9: read = read_lcf_bool_field(switch_on, reader, size); break;
    case 10: read = read_lcf_int_field(switch_on_id, reader, size); break;
    case 11: read = read_lcf_bool_field(switch_off, reader, size); break;
    case 12: read = read_lcf_int_field(switch_off_id, reader, size); break;
    case 13: read = read_lcf_int_field(rating, reader, size); break;
    default: return false;
  }
  return lcf_field_handled(std::move(read));
}

LcfResult<bool> EnemyAction::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "kind") return read_xml_value(kind, reader, parse_xml_i32);
  if (field == "basic") return read_xml_value(basic, reader, parse_xml_i32);
  if (field == "skill_id") return read_xml_value(skill_id, reader, parse_xml_i32);
  if (field == "enemy_id") return read_xml_value(enemy_id, reader, parse_xml_i32);
  if (field == "condition_type") return read_xml_value(condition_type, reader, parse_xml_i32);
  if (field == "condition_param1") return read_xml_value(condition_param1, reader, parse_xml_i32);
  if (field == "condition_param2") return read_xml_value(condition_param2, reader, parse_xml_i32);
  if (field == "switch_id") return read_xml_value(switch_id, reader, parse_xml_i32);
  if (field == "switch_on") return read_xml_value(switch_on, reader, parse_xml_flag);
  if (field == "switch_on_id") return read_xml_value(switch_on_id, reader, parse_xml_i32);
  if (field == "switch_off") return read_xml_value(switch_off, reader, parse_xml_flag);
  if (field == "switch_off_id") return read_xml_value(switch_off_id, reader, parse_xml_i32);
  if (field == "rating") return read_xml_value(rating, reader, parse_xml_i32);
  return false;
}

LcfResult<bool> Enemy::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (id) {
    case 1: read = read_lcf_string_field(name, reader, size); break;
    case 2: read = read_lcf_string_field(battler_name, reader, size); break;
    case 3: read = read_lcf_int_field(battler_hue, reader, size); break;
    case 4: read = read_lcf_int_field(max_hp, reader, size); break;
    case 5: read = read_lcf_int_field(max_sp, reader, size); break;
    case 6: read = read_lcf_int_field(attack, reader, size); break;
    case 7: read = read_lcf_int_field(defense, reader, size); break;
    case 8: read = read_lcf_int_field(spirit, reader, size); break;
    case 9: read = read_lcf_int_field(agility, reader, size); break;
    case 10: read = read_lcf_bool_field(transparent, reader, size); break;
    case 11: read = read_lcf_int_field(exp, reader, size); break;
    case 12: read = read_lcf_int_field(gold, reader, size); break;
    case 13: read = read_lcf_int_field(drop_id, reader, size); break;
    case 14: read = read_lcf_int_field(drop_prob, reader, size); break;
    case 15: read = read_lcf_int_field(maniac_unarmed_animation, reader, size); break;
    case 21: read = read_lcf_bool_field(critical_hit, reader, size); break;
    case 22: read = read_lcf_int_field(critical_hit_chance, reader, size); break;
    case 26: read = read_lcf_bool_field(miss, reader, size); break;
    case 28: read = read_lcf_bool_field(levitate, reader, size); break;
    case 31: read = skip_lcf_ber(reader); break;
    case 32: read = read_lcf_bytes_field(state_ranks, reader, size); break;
    case 33: read = skip_lcf_ber(reader); break;
    case 34: read = read_lcf_bytes_field(attribute_ranks, reader, size); break;
    case 42: read = read_lcf_record_list(actions, &EnemyAction::id, &EnemyAction::read_lcf_field, reader); break;
    case 201: read = read_lcf_int_field(cext_enemyai, reader, size); break;
    case 202: read = read_lcf_bool_field(cext_prevent_critical, reader, size); break;
    case 203: read = read_lcf_bool_field(cext_raise_evasion, reader, size); break;
    case 204: read = read_lcf_bool_field(cext_immune_to_attribute_downshifts, reader, size); break;
    case 205: read = read_lcf_bool_field(cext_ignore_evasion, reader, size); break;
    case 206: read = read_lcf_int_field(cext_hit, reader, size); break;
    case 207: read = skip_lcf_ber(reader); break;
    case 208: read = read_lcf_flag_set_field(cext_state_set, reader, size); break;
    case 209: read = read_lcf_int_field(cext_state_chance, reader, size); break;
    case 210: read = skip_lcf_ber(reader); break;
    case 211: read = read_lcf_flag_set_field(cext_attribute_set, reader, size); break;
    case 212: read = read_lcf_bool_field(cext_super_guard, reader, size); break;
    case 213: read = read_lcf_bool_field(cext_attack_all, reader, size); break;
    default: return false;
  }
  return lcf_field_handled(std::move(read));
}

LcfResult<bool> Enemy::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "name") return read_xml_value(name, reader, parse_xml_string);
  if (field == "battler_name") return read_xml_value(battler_name, reader, parse_xml_string);
  if (field == "battler_hue") return read_xml_value(battler_hue, reader, parse_xml_i32);
  if (field == "max_hp") return read_xml_value(max_hp, reader, parse_xml_i32);
  if (field == "max_sp") return read_xml_value(max_sp, reader, parse_xml_i32);
  if (field == "attack") return read_xml_value(attack, reader, parse_xml_i32);
  if (field == "defense") return read_xml_value(defense, reader, parse_xml_i32);
  if (field == "spirit") return read_xml_value(spirit, reader, parse_xml_i32);
  if (field == "agility") return read_xml_value(agility, reader, parse_xml_i32);
  if (field == "transparent") return read_xml_value(transparent, reader, parse_xml_flag);
  if (field == "exp") return read_xml_value(exp, reader, parse_xml_i32);
  if (field == "gold") return read_xml_value(gold, reader, parse_xml_i32);
  if (field == "drop_id") return read_xml_value(drop_id, reader, parse_xml_i32);
  if (field == "drop_prob") return read_xml_value(drop_prob, reader, parse_xml_i32);
  if (field == "maniac_unarmed_animation") return read_xml_value(maniac_unarmed_animation, reader, parse_xml_i32);
  if (field == "critical_hit") return read_xml_value(critical_hit, reader, parse_xml_flag);
  if (field == "critical_hit_chance") return read_xml_value(critical_hit_chance, reader, parse_xml_i32);
  if (field == "miss") return read_xml_value(miss, reader, parse_xml_flag);
  if (field == "levitate") return read_xml_value(levitate, reader, parse_xml_flag);
  if (field == "state_ranks") return read_xml_value(state_ranks, reader, parse_xml_u8_list);
  if (field == "attribute_ranks") return read_xml_value(attribute_ranks, reader, parse_xml_u8_list);
  if (field == "actions") return xml_field_handled(read_xml_list(actions, reader));
  if (field == "cext_enemyai") return read_xml_value(cext_enemyai, reader, parse_xml_i32);
  if (field == "cext_prevent_critical") return read_xml_value(cext_prevent_critical, reader, parse_xml_flag);
  if (field == "cext_raise_evasion") return read_xml_value(cext_raise_evasion, reader, parse_xml_flag);
  if (field == "cext_immune_to_attribute_downshifts") {
    return read_xml_value(cext_immune_to_attribute_downshifts, reader, parse_xml_flag);
  }
  if (field == "cext_ignore_evasion") return read_xml_value(cext_ignore_evasion, reader, parse_xml_flag);
  if (field == "cext_hit") return read_xml_value(cext_hit, reader, parse_xml_i32);
  if (field == "cext_state_set") return read_xml_value(cext_state_set, reader, parse_xml_bool_list);
  if (field == "cext_state_chance") return read_xml_value(cext_state_chance, reader, parse_xml_i32);
  if (field == "cext_attribute_set") return read_xml_value(cext_attribute_set, reader, parse_xml_bool_list);
  if (field == "cext_super_guard") return read_xml_value(cext_super_guard, reader, parse_xml_flag);
  if (field == "cext_attack_all") return read_xml_value(cext_attack_all, reader, parse_xml_flag);
  return false;
}

LcfResult<bool> TroopMember::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  switch (id) {
    case 1: return lcf_field_handled(read_lcf_int_field(enemy_id, reader, size));
    case 2: return lcf_field_handled(read_lcf_int_field(x, reader, size));
    case 3: return lcf_field_handled(read_lcf_int_field(y, reader, size));
    case 4: return lcf_field_handled(read_lcf_bool_field(invisible, reader, size));
    default: return false;
  }
}

LcfResult<bool> TroopMember::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "enemy_id") return read_xml_value(enemy_id, reader, parse_xml_i32);
  if (field == "x") return read_xml_value(x, reader, parse_xml_i32);
  if (field == "y") return read_xml_value(y, reader, parse_xml_i32);
  if (field == "invisible") return read_xml_value(invisible, reader, parse_xml_flag);
  return false;
}

LcfResult<bool> TroopPageCondition::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  if (id == 1) return lcf_field_handled(read_lcf_condition_flags(flags, reader, size));
  const auto field = std::ranges::find(kConditionValues, id, &ConditionValue::lcf_id);
  if (field == kConditionValues.end()) return false;
  return lcf_field_handled(read_lcf_int_field(this->*field->value, reader, size));
}

LcfResult<bool> TroopPageCondition::read_xml_field(std::string_view name, XmlPullReader& reader) {
  if (name == "flags") return xml_field_handled(read_xml_flags(reader));
  const auto field = std::ranges::find(kConditionValues, name, &ConditionValue::name);
  if (field == kConditionValues.end()) return false;
  return read_xml_value(this->*field->value, reader, parse_xml_i32);
}

LcfResult<void> TroopPageCondition::read_xml_flags(XmlPullReader& reader) {
  std::array<bool, kConditionFlags.size()> values{};
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = flags.*kConditionFlags[i];
  if (auto read = lcf::read_xml_flags(reader, "TroopPageCondition_Flags", values, kConditionFlagNames); !read) {
    return read;
  }
  for (std::size_t i = 0; i < values.size(); ++i) flags.*kConditionFlags[i] = values[i];
  return {};
}

LcfResult<bool> TroopPage::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  switch (id) {
    case 2: return lcf_field_handled(read_lcf_chunks(condition, &TroopPageCondition::read_lcf_field, reader));
    case 11: return lcf_field_handled(skip_lcf_ber(reader));
    case 12: return lcf_field_handled(read_lcf_event_commands(event_commands, reader, size));
    default: return false;
  }
}

LcfResult<bool> TroopPage::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "condition") {
    return xml_field_handled(
        read_xml_nested_record(condition, "TroopPageCondition", reader, &TroopPageCondition::read_xml_field));
  }
  if (field == "event_commands") return xml_field_handled(read_xml_event_commands(event_commands, reader));
  return false;
}

LcfResult<bool> Troop::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (id) {
    case 1: read = read_lcf_string_field(name, reader, size); break;
    case 2: read = read_lcf_record_list(members, &TroopMember::id, &TroopMember::read_lcf_field, reader); break;
    case 3: read = read_lcf_bool_field(auto_alignment, reader, size); break;
    case 4: read = skip_lcf_ber(reader); break;
    case 5: read = read_lcf_flag_set_field(terrain_set, reader, size); break;
    case 6: read = read_lcf_bool_field(appear_randomly, reader, size); break;
    case 11: read = read_lcf_record_list(pages, &TroopPage::id, &TroopPage::read_lcf_field, reader); break;
    default: return false;
  }
  return lcf_field_handled(std::move(read));
}

LcfResult<bool> Troop::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "name") return read_xml_value(name, reader, parse_xml_string);
  if (field == "members") return xml_field_handled(read_xml_list(members, reader));
  if (field == "auto_alignment") return read_xml_value(auto_alignment, reader, parse_xml_flag);
  if (field == "terrain_set") return read_xml_value(terrain_set, reader, parse_xml_bool_list);
  if (field == "appear_randomly") return read_xml_value(appear_randomly, reader, parse_xml_flag);
  if (field == "pages") return xml_field_handled(read_xml_list(pages, reader));
  return false;
}

}  // namespace corvalen::lcf
