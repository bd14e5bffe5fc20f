/*
 * Fills Terrain, Attribute and State records one field at a time from either of two sources, the
 * binary LCF form or XML. Each record type has one constexpr table whose rows tie an LCF field id
 * and an XML name to a member, and its two read methods hand that table, the record itself and the
 * reader to a shared lookup, by id for LCF and by name for XML. Terrain's special flags need
 * readers of their own, because LCF packs them into a byte while XML names them singly; both go
 * through a four-element array in the same order.
 */
#include "lcf/database/terrain.hpp"

#include <array>

#include "lcf/propagate.hpp"
#include "lcf/record/record_fields.hpp"

namespace corvalen::lcf {

namespace {

// The special flags by position: bit in the LCF byte, index of the XML name.
constexpr std::array<std::string_view, 4> kSpecialFlagNames = {"back_party", "back_enemies", "lateral_party",
                                                               "lateral_enemies"};

// The element order must match kSpecialFlagNames and special_flags_from. Swapping two entries in
// only one of the three would still compile, since all are bool, but would exchange those flags.
std::array<bool, 4> special_flag_array(const TerrainSpecialFlags& flags) {
  return {flags.back_party, flags.back_enemies, flags.lateral_party, flags.lateral_enemies};
}

// Inverse of special_flag_array: converting to the array and back gives the same flags.
TerrainSpecialFlags special_flags_from(const std::array<bool, 4>& flags) {
  return {.back_party = flags[0], .back_enemies = flags[1], .lateral_party = flags[2], .lateral_enemies = flags[3]};
}

// One byte whose bits 0 to 3 are the flags; the rest of the chunk is
// skipped by the chunk loop. Size 0 clears them all.
LcfResult<void> read_lcf_special_flags(TerrainSpecialFlags& flags, LcfReader& reader, std::int64_t size) {
  // An empty chunk has no byte of its own, so reading one here would consume a byte that belongs
  // to whatever follows.
  if (size == 0) {
    flags = {};
    return {};
  }
  // Takes a single byte even when size is larger. A failed read returns from here, before flags is
  // assigned, so the record keeps its earlier flags.
  CORVALEN_ASSIGN_OR_RETURN(const auto byte, reader.read_bytes(1));
  std::array<bool, 4> bits{};
  // Bit 0 is the lowest bit. A byte of 5 (binary 0101) sets elements 0 and 2, which become
  // back_party and lateral_party; bits 4 to 7 are never looked at, so 0xF5 gives the same result.
  for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = (byte[0] >> i) & 1;
  flags = special_flags_from(bits);
  return {};
}

LcfResult<void> read_xml_special_flags(TerrainSpecialFlags& flags, XmlPullReader& reader) {
  // Starts from the flags the record already holds rather than from all false, and works on a
  // copy: when read_xml_flags reports an error, the function returns before the copy is written
  // back and the record's flags stay as they were.
  auto values = special_flag_array(flags);
  CORVALEN_RETURN_IF_ERROR(read_xml_flags(reader, "Terrain_Flags", values, kSpecialFlagNames));
  flags = special_flags_from(values);
  return {};
}

// One row serves both formats, so id 9 in LCF and "airship_land" in XML reach the same member. A
// new member needs a row here to be read at all. Terrain::id has no row, so these reads do not set
// it. Two rows are not plain members: footstep is a nested record with "Sound" as its element
// name, and special_flags carries its own pair of readers, LCF first.
constexpr RecordField<Terrain> kTerrainFields[] = {
    {1, "name", &Terrain::name},
    {2, "damage", &Terrain::damage},
    {3, "encounter_rate", &Terrain::encounter_rate},
    {4, "background_name", &Terrain::background_name},
    {5, "boat_pass", &Terrain::boat_pass},
    {6, "ship_pass", &Terrain::ship_pass},
    {7, "airship_pass", &Terrain::airship_pass},
    {9, "airship_land", &Terrain::airship_land},
    {11, "bush_depth", &Terrain::bush_depth},
    {15, "footstep", nested_record_field<&Terrain::footstep, "Sound">},
    {16, "on_damage_se", &Terrain::on_damage_se},
    {17, "background_type", &Terrain::background_type},
    {21, "background_a_name", &Terrain::background_a_name},
    {22, "background_a_scrollh", &Terrain::background_a_scrollh},
    {23, "background_a_scrollv", &Terrain::background_a_scrollv},
    {24, "background_a_scrollh_speed", &Terrain::background_a_scrollh_speed},
    {25, "background_a_scrollv_speed", &Terrain::background_a_scrollv_speed},
    {30, "background_b", &Terrain::background_b},
    {31, "background_b_name", &Terrain::background_b_name},
    {32, "background_b_scrollh", &Terrain::background_b_scrollh},
    {33, "background_b_scrollv", &Terrain::background_b_scrollv},
    {34, "background_b_scrollh_speed", &Terrain::background_b_scrollh_speed},
    {35, "background_b_scrollv_speed", &Terrain::background_b_scrollv_speed},
    {40, "special_flags", nested_field<&Terrain::special_flags, read_lcf_special_flags, read_xml_special_flags>},
    {41, "special_back_party", &Terrain::special_back_party},
    {42, "special_back_enemies", &Terrain::special_back_enemies},
    {43, "special_lateral_party", &Terrain::special_lateral_party},
    {44, "special_lateral_enemies", &Terrain::special_lateral_enemies},
    {45, "grid_location", &Terrain::grid_location},
    {46, "grid_top_y", &Terrain::grid_top_y},
    {47, "grid_elongation", &Terrain::grid_elongation},
    {48, "grid_inclination", &Terrain::grid_inclination},
    {200, "cext_damage_in_percent", &Terrain::cext_damage_in_percent},
    {201, "cext_damage_can_kill", &Terrain::cext_damage_can_kill},
};

// Ids count within one table only: 11 is a_rate here and in kStateFields, but bush_depth in
// kTerrainFields.
constexpr RecordField<Attribute> kAttributeFields[] = {
    {1, "name", &Attribute::name},
    {2, "type", &Attribute::type},
    {11, "a_rate", &Attribute::a_rate},
    {12, "b_rate", &Attribute::b_rate},
    {13, "c_rate", &Attribute::c_rate},
    {14, "d_rate", &Attribute::d_rate},
    {15, "e_rate", &Attribute::e_rate},
};

// Id 200 is tied to no member of State, unlike in kTerrainFields, where the same id is
// cext_damage_in_percent. The flag set for immune states follows at 201.
constexpr RecordField<State> kStateFields[] = {
    {1, "name", &State::name},
    {2, "type", &State::type},
    {3, "color", &State::color},
    {4, "priority", &State::priority},
    {5, "restriction", &State::restriction},
    {11, "a_rate", &State::a_rate},
    {12, "b_rate", &State::b_rate},
    {13, "c_rate", &State::c_rate},
    {14, "d_rate", &State::d_rate},
    {15, "e_rate", &State::e_rate},
    {21, "hold_turn", &State::hold_turn},
    {22, "auto_release_prob", &State::auto_release_prob},
    {23, "release_by_damage", &State::release_by_damage},
    {30, "affect_type", &State::affect_type},
    {31, "affect_attack", &State::affect_attack},
    {32, "affect_defense", &State::affect_defense},
    {33, "affect_spirit", &State::affect_spirit},
    {34, "affect_agility", &State::affect_agility},
    {35, "reduce_hit_ratio", &State::reduce_hit_ratio},
    {36, "avoid_attacks", &State::avoid_attacks},
    {37, "reflect_magic", &State::reflect_magic},
    {38, "cursed", &State::cursed},
    {39, "battler_animation_id", &State::battler_animation_id},
    {41, "restrict_skill", &State::restrict_skill},
    {42, "restrict_skill_level", &State::restrict_skill_level},
    {43, "restrict_magic", &State::restrict_magic},
    {44, "restrict_magic_level", &State::restrict_magic_level},
    {45, "hp_change_type", &State::hp_change_type},
    {46, "sp_change_type", &State::sp_change_type},
    {51, "message_actor", &State::message_actor},
    {52, "message_enemy", &State::message_enemy},
    {53, "message_already", &State::message_already},
    {54, "message_affected", &State::message_affected},
    {55, "message_recovery", &State::message_recovery},
    {61, "hp_change_max", &State::hp_change_max},
    {62, "hp_change_val", &State::hp_change_val},
    {63, "hp_change_map_steps", &State::hp_change_map_steps},
    {64, "hp_change_map_val", &State::hp_change_map_val},
    {65, "sp_change_max", &State::sp_change_max},
    {66, "sp_change_val", &State::sp_change_val},
    {67, "sp_change_map_steps", &State::sp_change_map_steps},
    {68, "sp_change_map_val", &State::sp_change_map_val},
    {200, "", DroppedInteger{}},
    {201, "cext_immune_states", &State::cext_immune_states},
};

}  // namespace

// The record is not reset first, so fields may arrive one call at a time and add up; a fresh
// Terrain without field 3 keeps its encounter_rate of 100.
LcfResult<bool> Terrain::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kTerrainFields, *this, id, size, reader);
}

LcfResult<bool> Terrain::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kTerrainFields, *this, name, reader);
}

LcfResult<bool> Attribute::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kAttributeFields, *this, id, size, reader);
}

LcfResult<bool> Attribute::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kAttributeFields, *this, name, reader);
}

LcfResult<bool> State::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kStateFields, *this, id, size, reader);
}

LcfResult<bool> State::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kStateFields, *this, name, reader);
}

}  // namespace corvalen::lcf
