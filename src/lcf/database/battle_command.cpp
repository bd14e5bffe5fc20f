#include "lcf/database/battle_command.hpp"

namespace corvalen::lcf {

LcfResult<bool> BattleCommand::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (id) {
    case 1: read = read_lcf_string_field(name, reader, size); break;
    case 2: read = read_lcf_int_field(type, reader, size); break;
    default: return false;
  }
  return lcf_field_handled(std::move(read));
}

LcfResult<bool> BattleCommand::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "name") return read_xml_value(name, reader, parse_xml_string);
  if (field == "type") return read_xml_value(type, reader, parse_xml_i32);
  return false;
}

LcfResult<bool> BattleCommands::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (id) {
    case 2: read = read_lcf_int_field(placement, reader, size); break;
    case 4: read = read_lcf_bool_field(death_handler_unused, reader, size); break;
    case 6: read = read_lcf_int_field(row, reader, size); break;
    case 7: read = read_lcf_int_field(battle_type, reader, size); break;
    case 9: read = read_lcf_bool_field(unused_display_normal_parameters, reader, size); break;
    case 10: read = read_lcf_record_list(commands, &BattleCommand::id, &BattleCommand::read_lcf_field, reader); break;
    case 15: read = read_lcf_bool_field(death_handler, reader, size); break;
    case 16: read = read_lcf_int_field(death_event, reader, size); break;
    case 20: read = read_lcf_int_field(window_size, reader, size); break;
    case 24: read = read_lcf_int_field(transparency, reader, size); break;
    case 25: read = read_lcf_bool_field(death_teleport, reader, size); break;
    case 26: read = read_lcf_int_field(death_teleport_id, reader, size); break;
    case 27: read = read_lcf_int_field(death_teleport_x, reader, size); break;
    case 28: read = read_lcf_int_field(death_teleport_y, reader, size); break;
    case 29: read = read_lcf_int_field(death_teleport_face, reader, size); break;
    case 200: read = read_lcf_int_field(cext_default_atb_mode, reader, size); break;
    case 201: read = read_lcf_bool_field(cext_enable_battle_row_command, reader, size); break;
    case 202: read = read_lcf_bool_field(cext_sequential_order, reader, size); break;
    case 203: read = read_lcf_bool_field(cext_disable_row_feature, reader, size); break;
    case 204: read = read_lcf_int_field(cext_fixed_actor_facing_direction, reader, size); break;
    case 205: read = read_lcf_int_field(cext_fixed_enemy_facing_direction, reader, size); break;
    default: return false;
  }
  return lcf_field_handled(std::move(read));
}

LcfResult<bool> BattleCommands::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "placement") return read_xml_value(placement, reader, parse_xml_i32);
  if (field == "death_handler_unused") return read_xml_value(death_handler_unused, reader, parse_xml_flag);
  if (field == "row") return read_xml_value(row, reader, parse_xml_i32);
  if (field == "battle_type") return read_xml_value(battle_type, reader, parse_xml_i32);
  if (field == "unused_display_normal_parameters") {
    return read_xml_value(unused_display_normal_parameters, reader, parse_xml_flag);
  }
  if (field == "commands") return xml_field_handled(read_xml_list(commands, reader));
  if (field == "death_handler") return read_xml_value(death_handler, reader, parse_xml_flag);
  if (field == "death_event") return read_xml_value(death_event, reader, parse_xml_i32);
  if (field == "window_size") return read_xml_value(window_size, reader, parse_xml_i32);
  if (field == "transparency") return read_xml_value(transparency, reader, parse_xml_i32);
  if (field == "death_teleport") return read_xml_value(death_teleport, reader, parse_xml_flag);
  if (field == "death_teleport_id") return read_xml_value(death_teleport_id, reader, parse_xml_i32);
  if (field == "death_teleport_x") return read_xml_value(death_teleport_x, reader, parse_xml_i32);
  if (field == "death_teleport_y") return read_xml_value(death_teleport_y, reader, parse_xml_i32);
  if (field == "death_teleport_face") return read_xml_value(death_teleport_face, reader, parse_xml_i32);
  if (field == "cext_default_atb_mode") return read_xml_value(cext_default_atb_mode, reader, parse_xml_i32);
  if (field == "cext_enable_battle_row_command") {
    return read_xml_value(cext_enable_battle_row_command, reader, parse_xml_flag);
  }
  if (field == "cext_sequential_order") return read_xml_value(cext_sequential_order, reader, parse_xml_flag);
  if (field == "cext_disable_row_feature") return read_xml_value(cext_disable_row_feature, reader, parse_xml_flag);
  if (field == "cext_fixed_actor_facing_direction") {
    return read_xml_value(cext_fixed_actor_facing_direction, reader, parse_xml_i32);
  }
  if (field == "cext_fixed_enemy_facing_direction") {
    return read_xml_value(cext_fixed_enemy_facing_direction, reader, parse_xml_i32);
  }
  return false;
}

LcfResult<bool> BattlerAnimationPose::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (id) {
    case 1: read = read_lcf_string_field(name, reader, size); break;
    case 2: read = read_lcf_string_field(battler_name, reader, size); break;
    case 3: read = read_lcf_int_field(battler_index, reader, size); break;
    case 4: read = read_lcf_int_field(animation_type, reader, size); break;
    case 5: read = read_lcf_int_field(battle_animation_id, reader, size); break;
    default: return false;
  }
  return lcf_field_handled(std::move(read));
}

LcfResult<bool> BattlerAnimationPose::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "name") return read_xml_value(name, reader, parse_xml_string);
  if (field == "battler_name") return read_xml_value(battler_name, reader, parse_xml_string);
  if (field == "battler_index") return read_xml_value(battler_index, reader, parse_xml_i32);
  if (field == "animation_type") return read_xml_value(animation_type, reader, parse_xml_i32);
  if (field == "battle_animation_id") return read_xml_value(battle_animation_id, reader, parse_xml_i32);
  return false;
}

LcfResult<bool> BattlerAnimationWeapon::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (id) {
    case 1: read = read_lcf_string_field(name, reader, size); break;
    case 2: read = read_lcf_string_field(weapon_name, reader, size); break;
    case 3: read = read_lcf_int_field(weapon_index, reader, size); break;
    default: return false;
  }
  return lcf_field_handled(std::move(read));
}

LcfResult<bool> BattlerAnimationWeapon::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "name") return read_xml_value(name, reader, parse_xml_string);
  if (field == "weapon_name") return read_xml_value(weapon_name, reader, parse_xml_string);
  if (field == "weapon_index") return read_xml_value(weapon_index, reader, parse_xml_i32);
  return false;
}

LcfResult<bool> BattlerAnimation::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (id) {
    case 1: read = read_lcf_string_field(name, reader, size); break;
    case 2: read = read_lcf_int_field(speed, reader, size); break;
    case 10:
      read = read_lcf_record_list(poses, &BattlerAnimationPose::id, &BattlerAnimationPose::read_lcf_field, reader);
      break;
    case 11:
      read = read_lcf_record_list(weapons, &BattlerAnimationWeapon::id, &BattlerAnimationWeapon::read_lcf_field, reader);
      break;
    default: return false;
  }
  return lcf_field_handled(std::move(read));
}

LcfResult<bool> BattlerAnimation::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "name") return read_xml_value(name, reader, parse_xml_string);
  if (field == "speed") return read_xml_value(speed, reader, parse_xml_i32);
  if (field == "poses") return xml_field_handled(read_xml_list(poses, reader));
  if (field == "weapons") return xml_field_handled(read_xml_list(weapons, reader));
  return false;
}

}  // namespace corvalen::lcf
