#include "lcf/database/terrain.hpp"

#include <array>

namespace corvalen::lcf {

namespace {

// The special flags by position: bit in the LCF byte, index of the XML name.
constexpr std::array<std::string_view, 4> kSpecialFlagNames = {"back_party", "back_enemies", "lateral_party",
                                                               "lateral_enemies"};

std::array<bool, 4> special_flag_array(const TerrainSpecialFlags& flags) {
  return {flags.back_party, flags.back_enemies, flags.lateral_party, flags.lateral_enemies};
}

TerrainSpecialFlags special_flags_from(const std::array<bool, 4>& flags) {
  return {.back_party = flags[0], .back_enemies = flags[1], .lateral_party = flags[2], .lateral_enemies = flags[3]};
}

// One byte whose bits 0 to 3 are the flags; the rest of the chunk is
// skipped by the chunk loop. Size 0 clears them all.
LcfResult<void> read_lcf_special_flags(TerrainSpecialFlags& flags, LcfReader& reader, std::int64_t size) {
  if (size == 0) {
    flags = {};
    return {};
  }
  const auto byte = reader.read_bytes(1);
  if (!byte) return std::unexpected(byte.error());
  std::array<bool, 4> bits{};
  for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = ((*byte)[0] >> i) & 1;
  flags = special_flags_from(bits);
  return {};
}

LcfResult<void> read_xml_special_flags(TerrainSpecialFlags& flags, XmlPullReader& reader) {
  auto values = special_flag_array(flags);
  if (auto read = read_xml_flags(reader, "Terrain_Flags", values, kSpecialFlagNames); !read) return read;
  flags = special_flags_from(values);
  return {};
}

}  // namespace

LcfResult<bool> Terrain::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (id) {
    case 1: read = read_lcf_string_field(name, reader, size); break;
    case 2: read = read_lcf_int_field(damage, reader, size); break;
    case 3: read = read_lcf_int_field(encounter_rate, reader, size); break;
    case 4: read = read_lcf_string_field(background_name, reader, size); break;
    case 5: read = read_lcf_bool_field(boat_pass, reader, size); break;
    case 6: read = read_lcf_bool_field(ship_pass, reader, size); break;
    case 7: read = read_lcf_bool_field(airship_pass, reader, size); break;
    case 9: read = read_lcf_bool_field(airship_land, reader, size); break;
    case 11: read = read_lcf_int_field(bush_depth, reader, size); break;
    case 15: read = read_lcf_sound(footstep, reader); break;
    case 16: read = read_lcf_bool_field(on_damage_se, reader, size); break;
    case 17: read = read_lcf_int_field(background_type, reader, size); break;
    case 21: read = read_lcf_string_field(background_a_name, reader, size); break;
    case 22: read = read_lcf_bool_field(background_a_scrollh, reader, size); break;
    case 23: read = read_lcf_bool_field(background_a_scrollv, reader, size); break;
    case 24: read = read_lcf_int_field(background_a_scrollh_speed, reader, size); break;
    case 25: read = read_lcf_int_field(background_a_scrollv_speed, reader, size); break;
    case 30: read = read_lcf_bool_field(background_b, reader, size); break;
    case 31: read = read_lcf_string_field(background_b_name, reader, size); break;
    case 32: read = read_lcf_bool_field(background_b_scrollh, reader, size); break;
    case 33: read = read_lcf_bool_field(background_b_scrollv, reader, size); break;
    case 34: read = read_lcf_int_field(background_b_scrollh_speed, reader, size); break;
    case 35: read = read_lcf_int_field(background_b_scrollv_speed, reader, size); break;
    case 40: read = read_lcf_special_flags(special_flags, reader, size); break;
    case 41: read = read_lcf_int_field(special_back_party, reader, size); break;
    case 42: read = read_lcf_int_field(special_back_enemies, reader, size); break;
    case 43: read = read_lcf_int_field(special_lateral_party, reader, size); break;
    case 44: read = read_lcf_int_field(special_lateral_enemies, reader, size); break;
    case 45: read = read_lcf_int_field(grid_location, reader, size); break;
    case 46: read = read_lcf_int_field(grid_top_y, reader, size); break;
    case 47: read = read_lcf_int_field(grid_elongation, reader, size); break;
    case 48: read = read_lcf_int_field(grid_inclination, reader, size); break;
    case 200: read = read_lcf_bool_field(cext_damage_in_percent, reader, size); break;
    case 201: read = read_lcf_bool_field(cext_damage_can_kill, reader, size); break;
    default: return false;
  }
  return lcf_field_handled(std::move(read));
}

LcfResult<bool> Terrain::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "name") return read_xml_value(name, reader, parse_xml_string);
  if (field == "damage") return read_xml_value(damage, reader, parse_xml_i32);
  if (field == "encounter_rate") return read_xml_value(encounter_rate, reader, parse_xml_i32);
  if (field == "background_name") return read_xml_value(background_name, reader, parse_xml_string);
  if (field == "boat_pass") return read_xml_value(boat_pass, reader, parse_xml_flag);
  if (field == "ship_pass") return read_xml_value(ship_pass, reader, parse_xml_flag);
  if (field == "airship_pass") return read_xml_value(airship_pass, reader, parse_xml_flag);
  if (field == "airship_land") return read_xml_value(airship_land, reader, parse_xml_flag);
  if (field == "bush_depth") return read_xml_value(bush_depth, reader, parse_xml_i32);
  if (field == "footstep") return xml_field_handled(read_xml_sound(footstep, reader));
  if (field == "on_damage_se") return read_xml_value(on_damage_se, reader, parse_xml_flag);
  if (field == "background_type") return read_xml_value(background_type, reader, parse_xml_i32);
  if (field == "background_a_name") return read_xml_value(background_a_name, reader, parse_xml_string);
  if (field == "background_a_scrollh") return read_xml_value(background_a_scrollh, reader, parse_xml_flag);
  if (field == "background_a_scrollv") return read_xml_value(background_a_scrollv, reader, parse_xml_flag);
  if (field == "background_a_scrollh_speed") return read_xml_value(background_a_scrollh_speed, reader, parse_xml_i32);
  if (field == "background_a_scrollv_speed") return read_xml_value(background_a_scrollv_speed, reader, parse_xml_i32);
  if (field == "background_b") return read_xml_value(background_b, reader, parse_xml_flag);
  if (field == "background_b_name") return read_xml_value(background_b_name, reader, parse_xml_string);
  if (field == "background_b_scrollh") return read_xml_value(background_b_scrollh, reader, parse_xml_flag);
  if (field == "background_b_scrollv") return read_xml_value(background_b_scrollv, reader, parse_xml_flag);
  if (field == "background_b_scrollh_speed") return read_xml_value(background_b_scrollh_speed, reader, parse_xml_i32);
  if (field == "background_b_scrollv_speed") return read_xml_value(background_b_scrollv_speed, reader, parse_xml_i32);
  if (field == "special_flags") return xml_field_handled(read_xml_special_flags(special_flags, reader));
  if (field == "special_back_party") return read_xml_value(special_back_party, reader, parse_xml_i32);
  if (field == "special_back_enemies") return read_xml_value(special_back_enemies, reader, parse_xml_i32);
  if (field == "special_lateral_party") return read_xml_value(special_lateral_party, reader, parse_xml_i32);
  if (field == "special_lateral_enemies") return read_xml_value(special_lateral_enemies, reader, parse_xml_i32);
  if (field == "grid_location") return read_xml_value(grid_location, reader, parse_xml_i32);
  if (field == "grid_top_y") return read_xml_value(grid_top_y, reader, parse_xml_i32);
  if (field == "grid_elongation") return read_xml_value(grid_elongation, reader, parse_xml_i32);
  if (field == "grid_inclination") return read_xml_value(grid_inclination, reader, parse_xml_i32);
  if (field == "cext_damage_in_percent") return read_xml_value(cext_damage_in_percent, reader, parse_xml_flag);
  if (field == "cext_damage_can_kill") return read_xml_value(cext_damage_can_kill, reader, parse_xml_flag);
  return false;
}

LcfResult<bool> Attribute::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (id) {
    case 1: read = read_lcf_string_field(name, reader, size); break;
    case 2: read = read_lcf_int_field(type, reader, size); break;
    case 11: read = read_lcf_int_field(a_rate, reader, size); break;
    case 12: read = read_lcf_int_field(b_rate, reader, size); break;
    case 13: read = read_lcf_int_field(c_rate, reader, size); break;
    case 14: read = read_lcf_int_field(d_rate, reader, size); break;
    case 15: read = read_lcf_int_field(e_rate, reader, size); break;
    default: return false;
  }
  return lcf_field_handled(std::move(read));
}

LcfResult<bool> Attribute::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "name") return read_xml_value(name, reader, parse_xml_string);
  if (field == "type") return read_xml_value(type, reader, parse_xml_i32);
  if (field == "a_rate") return read_xml_value(a_rate, reader, parse_xml_i32);
  if (field == "b_rate") return read_xml_value(b_rate, reader, parse_xml_i32);
  if (field == "c_rate") return read_xml_value(c_rate, reader, parse_xml_i32);
  if (field == "d_rate") return read_xml_value(d_rate, reader, parse_xml_i32);
  if (field == "e_rate") return read_xml_value(e_rate, reader, parse_xml_i32);
  return false;
}

LcfResult<bool> State::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (id) {
    case 1: read = read_lcf_string_field(name, reader, size); break;
    case 2: read = read_lcf_int_field(type, reader, size); break;
    case 3: read = read_lcf_int_field(color, reader, size); break;
    case 4: read = read_lcf_int_field(priority, reader, size); break;
    case 5: read = read_lcf_int_field(restriction, reader, size); break;
    case 11: read = read_lcf_int_field(a_rate, reader, size); break;
    case 12: read = read_lcf_int_field(b_rate, reader, size); break;
    case 13: read = read_lcf_int_field(c_rate, reader, size); break;
    case 14: read = read_lcf_int_field(d_rate, reader, size); break;
    case 15: read = read_lcf_int_field(e_rate, reader, size); break;
    case 21: read = read_lcf_int_field(hold_turn, reader, size); break;
    case 22: read = read_lcf_int_field(auto_release_prob, reader, size); break;
    case 23: read = read_lcf_int_field(release_by_damage, reader, size); break;
    case 30: read = read_lcf_int_field(affect_type, reader, size); break;
    case 31: read = read_lcf_bool_field(affect_attack, reader, size); break;
    case 32: read = read_lcf_bool_field(affect_defense, reader, size); break;
    case 33: read = read_lcf_bool_field(affect_spirit, reader, size); break;
    case 34: read = read_lcf_bool_field(affect_agility, reader, size); break;
    case 35: read = read_lcf_int_field(reduce_hit_ratio, reader, size); break;
    case 36: read = read_lcf_bool_field(avoid_attacks, reader, size); break;
    case 37: read = read_lcf_bool_field(reflect_magic, reader, size); break;
    case 38: read = read_lcf_bool_field(cursed, reader, size); break;
    case 39: read = read_lcf_int_field(battler_animation_id, reader, size); break;
    case 41: read = read_lcf_bool_field(restrict_skill, reader, size); break;
    case 42: read = read_lcf_int_field(restrict_skill_level, reader, size); break;
    case 43: read = read_lcf_bool_field(restrict_magic, reader, size); break;
    case 44: read = read_lcf_int_field(restrict_magic_level, reader, size); break;
    case 45: read = read_lcf_int_field(hp_change_type, reader, size); break;
    case 46: read = read_lcf_int_field(sp_change_type, reader, size); break;
    case 51: read = read_lcf_string_field(message_actor, reader, size); break;
    case 52: read = read_lcf_string_field(message_enemy, reader, size); break;
    case 53: read = read_lcf_string_field(message_already, reader, size); break;
    case 54: read = read_lcf_string_field(message_affected, reader, size); break;
    case 55: read = read_lcf_string_field(message_recovery, reader, size); break;
    case 61: read = read_lcf_int_field(hp_change_max, reader, size); break;
    case 62: read = read_lcf_int_field(hp_change_val, reader, size); break;
    case 63: read = read_lcf_int_field(hp_change_map_steps, reader, size); break;
    case 64: read = read_lcf_int_field(hp_change_map_val, reader, size); break;
    case 65: read = read_lcf_int_field(sp_change_max, reader, size); break;
    case 66: read = read_lcf_int_field(sp_change_val, reader, size); break;
    case 67: read = read_lcf_int_field(sp_change_map_steps, reader, size); break;
    case 68: read = read_lcf_int_field(sp_change_map_val, reader, size); break;
    case 200: read = skip_lcf_ber(reader); break;
    case 201: read = read_lcf_flag_set_field(cext_immune_states, reader, size); break;
    default: return false;
  }
  return lcf_field_handled(std::move(read));
}

LcfResult<bool> State::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "name") return read_xml_value(name, reader, parse_xml_string);
  if (field == "type") return read_xml_value(type, reader, parse_xml_i32);
  if (field == "color") return read_xml_value(color, reader, parse_xml_i32);
  if (field == "priority") return read_xml_value(priority, reader, parse_xml_i32);
  if (field == "restriction") return read_xml_value(restriction, reader, parse_xml_i32);
  if (field == "a_rate") return read_xml_value(a_rate, reader, parse_xml_i32);
  if (field == "b_rate") return read_xml_value(b_rate, reader, parse_xml_i32);
  if (field == "c_rate") return read_xml_value(c_rate, reader, parse_xml_i32);
  if (field == "d_rate") return read_xml_value(d_rate, reader, parse_xml_i32);
  if (field == "e_rate") return read_xml_value(e_rate, reader, parse_xml_i32);
  if (field == "hold_turn") return read_xml_value(hold_turn, reader, parse_xml_i32);
  if (field == "auto_release_prob") return read_xml_value(auto_release_prob, reader, parse_xml_i32);
  if (field == "release_by_damage") return read_xml_value(release_by_damage, reader, parse_xml_i32);
  if (field == "affect_type") return read_xml_value(affect_type, reader, parse_xml_i32);
  if (field == "affect_attack") return read_xml_value(affect_attack, reader, parse_xml_flag);
  if (field == "affect_defense") return read_xml_value(affect_defense, reader, parse_xml_flag);
  if (field == "affect_spirit") return read_xml_value(affect_spirit, reader, parse_xml_flag);
  if (field == "affect_agility") return read_xml_value(affect_agility, reader, parse_xml_flag);
  if (field == "reduce_hit_ratio") return read_xml_value(reduce_hit_ratio, reader, parse_xml_i32);
  if (field == "avoid_attacks") return read_xml_value(avoid_attacks, reader, parse_xml_flag);
  if (field == "reflect_magic") return read_xml_value(reflect_magic, reader, parse_xml_flag);
  if (field == "cursed") return read_xml_value(cursed, reader, parse_xml_flag);
  if (field == "battler_animation_id") return read_xml_value(battler_animation_id, reader, parse_xml_i32);
  if (field == "restrict_skill") return read_xml_value(restrict_skill, reader, parse_xml_flag);
  if (field == "restrict_skill_level") return read_xml_value(restrict_skill_level, reader, parse_xml_i32);
  if (field == "restrict_magic") return read_xml_value(restrict_magic, reader, parse_xml_flag);
  if (field == "restrict_magic_level") return read_xml_value(restrict_magic_level, reader, parse_xml_i32);
  if (field == "hp_change_type") return read_xml_value(hp_change_type, reader, parse_xml_i32);
  if (field == "sp_change_type") return read_xml_value(sp_change_type, reader, parse_xml_i32);
  if (field == "message_actor") return read_xml_value(message_actor, reader, parse_xml_string);
  if (field == "message_enemy") return read_xml_value(message_enemy, reader, parse_xml_string);
  if (field == "message_already") return read_xml_value(message_already, reader, parse_xml_string);
  if (field == "message_affected") return read_xml_value(message_affected, reader, parse_xml_string);
  if (field == "message_recovery") return read_xml_value(message_recovery, reader, parse_xml_string);
  if (field == "hp_change_max") return read_xml_value(hp_change_max, reader, parse_xml_i32);
  if (field == "hp_change_val") return read_xml_value(hp_change_val, reader, parse_xml_i32);
  if (field == "hp_change_map_steps") return read_xml_value(hp_change_map_steps, reader, parse_xml_i32);
  if (field == "hp_change_map_val") return read_xml_value(hp_change_map_val, reader, parse_xml_i32);
  if (field == "sp_change_max") return read_xml_value(sp_change_max, reader, parse_xml_i32);
  if (field == "sp_change_val") return read_xml_value(sp_change_val, reader, parse_xml_i32);
  if (field == "sp_change_map_steps") return read_xml_value(sp_change_map_steps, reader, parse_xml_i32);
  if (field == "sp_change_map_val") return read_xml_value(sp_change_map_val, reader, parse_xml_i32);
  if (field == "cext_immune_states") return read_xml_value(cext_immune_states, reader, parse_xml_bool_list);
  return false;
}

}  // namespace corvalen::lcf
