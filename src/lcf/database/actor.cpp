#include "lcf/database/actor.hpp"

#include <algorithm>
#include <array>

#include "lcf/database/database.hpp"

namespace corvalen::lcf {
namespace {

struct Curve {
  std::vector<std::int16_t> Parameters::*values;
  std::string_view name;
  // What the fix-ups append to a short curve.
  std::int16_t fill;
};

// In the order of the LCF chunk.
constexpr std::array<Curve, 6> kCurves = {{
    {&Parameters::maxhp, "maxhp", 1},
    {&Parameters::maxsp, "maxsp", 0},
    {&Parameters::attack, "attack", 1},
    {&Parameters::defense, "defense", 1},
    {&Parameters::spirit, "spirit", 1},
    {&Parameters::agility, "agility", 1},
}};

struct Slot {
  std::int16_t Equipment::*id;
  std::string_view name;
};

// In the order of the LCF chunk.
constexpr std::array<Slot, 5> kSlots = {{
    {&Equipment::weapon_id, "weapon_id"},
    {&Equipment::shield_id, "shield_id"},
    {&Equipment::armor_id, "armor_id"},
    {&Equipment::helmet_id, "helmet_id"},
    {&Equipment::accessory_id, "accessory_id"},
}};

constexpr std::int64_t kEquipmentChunkSize = 2 * kSlots.size();

// The children of the nested element `type_name` are texts: the one named
// like an entry of `fields` is parsed into it by `parse(record, entry,
// text)`; the texts of other names are read and dropped.
template <typename Record, typename Field, std::size_t N, typename Parse>
LcfResult<void> read_xml_named_texts(Record& record, std::string_view type_name, XmlPullReader& reader,
                                     const std::array<Field, N>& fields, Parse parse) {
  return read_xml_nested_record(
      record, type_name, reader, [&](Record& target, std::string_view name, XmlPullReader& xml) -> LcfResult<bool> {
        auto text = read_xml_text(xml);
        if (!text) return std::unexpected(std::move(text.error()));
        const auto field = std::ranges::find(fields, name, &Field::name);
        if (field != fields.end()) parse(target, *field, *text);
        return true;
      });
}

// The fields a class shares with an actor, under the same chunk ids and
// element names.
template <typename Record>
LcfResult<bool> read_lcf_shared_field(Record& record, std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (id) {
    case 1: read = read_lcf_string_field(record.name, reader, size); break;
    case 21: read = read_lcf_bool_field(record.two_weapon, reader, size); break;
    case 22: read = read_lcf_bool_field(record.lock_equipment, reader, size); break;
    case 23: read = read_lcf_bool_field(record.auto_battle, reader, size); break;
    case 24: read = read_lcf_bool_field(record.super_guard, reader, size); break;
    case 31: read = record.parameters.read_lcf(reader, size); break;
    case 41: read = read_lcf_int_field(record.exp_base, reader, size); break;
    case 42: read = read_lcf_int_field(record.exp_inflation, reader, size); break;
    case 43: read = read_lcf_int_field(record.exp_correction, reader, size); break;
    case 62: read = read_lcf_int_field(record.battler_animation, reader, size); break;
    case 63: read = read_lcf_learnings(record.skills, reader); break;
    case 71: read = skip_lcf_ber(reader); break;
    case 72: read = read_lcf_bytes_field(record.state_ranks, reader, size); break;
    case 73: read = skip_lcf_ber(reader); break;
    case 74: read = read_lcf_bytes_field(record.attribute_ranks, reader, size); break;
    case 80: read = read_lcf_i32_array_field(record.battle_commands, reader, size); break;
    default: return false;
  }
  return lcf_field_handled(std::move(read));
}

template <typename Record>
LcfResult<bool> read_xml_shared_field(Record& record, std::string_view field, XmlPullReader& reader) {
  if (field == "name") return read_xml_value(record.name, reader, parse_xml_string);
  if (field == "two_weapon") return read_xml_value(record.two_weapon, reader, parse_xml_flag);
  if (field == "lock_equipment") return read_xml_value(record.lock_equipment, reader, parse_xml_flag);
  if (field == "auto_battle") return read_xml_value(record.auto_battle, reader, parse_xml_flag);
  if (field == "super_guard") return read_xml_value(record.super_guard, reader, parse_xml_flag);
  if (field == "parameters") return xml_field_handled(record.parameters.read_xml(reader));
  if (field == "exp_base") return read_xml_value(record.exp_base, reader, parse_xml_i32);
  if (field == "exp_inflation") return read_xml_value(record.exp_inflation, reader, parse_xml_i32);
  if (field == "exp_correction") return read_xml_value(record.exp_correction, reader, parse_xml_i32);
  if (field == "battler_animation") return read_xml_value(record.battler_animation, reader, parse_xml_i32);
  if (field == "skills") return xml_field_handled(read_xml_list(record.skills, reader));
  if (field == "state_ranks") return read_xml_value(record.state_ranks, reader, parse_xml_u8_list);
  if (field == "attribute_ranks") return read_xml_value(record.attribute_ranks, reader, parse_xml_u8_list);
  if (field == "battle_commands") return read_xml_value(record.battle_commands, reader, parse_xml_i32_list);
  return false;
}

}  // namespace

LcfResult<void> Parameters::read_lcf(LcfReader& reader, std::int64_t size) {
  // A negative size reaches past the data, so the first curve fails at the
  // chunk start.
  const std::int64_t curve_size = size < 0 ? size : size / static_cast<std::int64_t>(kCurves.size());
  for (const auto& curve : kCurves) {
    if (auto read = read_lcf_i16_array_field(this->*curve.values, reader, curve_size); !read) return read;
  }
  return {};
}

LcfResult<void> Parameters::read_xml(XmlPullReader& reader) {
  return read_xml_named_texts(*this, "Parameters", reader, kCurves,
                              [](Parameters& parameters, const Curve& curve, std::string_view text) {
                                parse_xml_i16_list(parameters.*curve.values, text);
                              });
}

void Parameters::pad_curves(std::int32_t length) {
  const auto wanted = static_cast<std::size_t>(std::max(length, 0));
  for (const auto& curve : kCurves) {
    auto& values = this->*curve.values;
    if (values.size() < wanted) values.resize(wanted, curve.fill);
  }
}

LcfResult<void> Equipment::read_lcf(LcfReader& reader, std::int64_t size) {
  if (size != kEquipmentChunkSize) return {};
  for (const auto& slot : kSlots) {
    const auto bytes = reader.read_bytes(2);
    if (!bytes) return std::unexpected(bytes.error());
    this->*slot.id = static_cast<std::int16_t>((*bytes)[0] | ((*bytes)[1] << 8));
  }
  return {};
}

LcfResult<void> Equipment::read_xml(XmlPullReader& reader) {
  return read_xml_named_texts(*this, "Equipment", reader, kSlots,
                              [](Equipment& equipment, const Slot& slot, std::string_view text) {
                                parse_xml_i16(equipment.*slot.id, text);
                              });
}

LcfResult<bool> Learning::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  switch (id) {
    case 1: return lcf_field_handled(read_lcf_int_field(level, reader, size));
    case 2: return lcf_field_handled(read_lcf_int_field(skill_id, reader, size));
    default: return false;
  }
}

LcfResult<bool> Learning::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "level") return read_xml_value(level, reader, parse_xml_i32);
  if (field == "skill_id") return read_xml_value(skill_id, reader, parse_xml_i32);
  return false;
}

LcfResult<void> read_lcf_learnings(std::vector<Learning>& list, LcfReader& reader) {
  return read_lcf_record_list(list, &Learning::id, &Learning::read_lcf_field, reader);
}

LcfResult<bool> Actor::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (id) {
    case 2: read = read_lcf_string_field(title, reader, size); break;
    case 3: read = read_lcf_string_field(character_name, reader, size); break;
    case 4: read = read_lcf_int_field(character_index, reader, size); break;
    case 5: read = read_lcf_bool_field(transparent, reader, size); break;
    case 7: read = read_lcf_int_field(initial_level, reader, size); break;
    case 8: read = read_lcf_int_field(final_level, reader, size); break;
    case 9: read = read_lcf_bool_field(critical_hit, reader, size); break;
    case 10: read = read_lcf_int_field(critical_hit_chance, reader, size); break;
    case 15: read = read_lcf_string_field(face_name, reader, size); break;
    case 16: read = read_lcf_int_field(face_index, reader, size); break;
    case 51: read = initial_equipment.read_lcf(reader, size); break;
    case 56: read = read_lcf_int_field(unarmed_animation, reader, size); break;
    case 57: read = read_lcf_int_field(class_id, reader, size); break;
    case 59: read = read_lcf_int_field(battle_x, reader, size); break;
    case 60: read = read_lcf_int_field(battle_y, reader, size); break;
    case 66: read = read_lcf_bool_field(rename_skill, reader, size); break;
    case 67: read = read_lcf_string_field(skill_name, reader, size); break;
    case 201: read = read_lcf_int_field(cext_actorai, reader, size); break;
    case 202: read = read_lcf_bool_field(cext_prevent_critical, reader, size); break;
    case 203: read = read_lcf_bool_field(cext_raise_evasion, reader, size); break;
    case 204: read = read_lcf_bool_field(cext_immune_to_attribute_downshifts, reader, size); break;
    case 205: read = read_lcf_bool_field(cext_ignore_evasion, reader, size); break;
    case 206: read = read_lcf_int_field(cext_unarmed_hit, reader, size); break;
    case 207: read = skip_lcf_ber(reader); break;
    case 208: read = read_lcf_flag_set_field(cext_unarmed_state_set, reader, size); break;
    case 209: read = read_lcf_int_field(cext_unarmed_state_chance, reader, size); break;
    case 210: read = skip_lcf_ber(reader); break;
    case 211: read = read_lcf_flag_set_field(cext_unarmed_attribute_set, reader, size); break;
    case 212: read = read_lcf_bool_field(cext_dual_attack, reader, size); break;
    case 213: read = read_lcf_bool_field(cext_attack_all, reader, size); break;
    default: return read_lcf_shared_field(*this, id, size, reader);
  }
  return lcf_field_handled(std::move(read));
}

LcfResult<bool> Actor::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "title") return read_xml_value(title, reader, parse_xml_string);
  if (field == "character_name") return read_xml_value(character_name, reader, parse_xml_string);
  if (field == "character_index") return read_xml_value(character_index, reader, parse_xml_i32);
  if (field == "transparent") return read_xml_value(transparent, reader, parse_xml_flag);
  if (field == "initial_level") return read_xml_value(initial_level, reader, parse_xml_i32);
  if (field == "final_level") return read_xml_value(final_level, reader, parse_xml_i32);
  if (field == "critical_hit") return read_xml_value(critical_hit, reader, parse_xml_flag);
  if (field == "critical_hit_chance") return read_xml_value(critical_hit_chance, reader, parse_xml_i32);
  if (field == "face_name") return read_xml_value(face_name, reader, parse_xml_string);
  if (field == "face_index") return read_xml_value(face_index, reader, parse_xml_i32);
  if (field == "initial_equipment") return xml_field_handled(initial_equipment.read_xml(reader));
  if (field == "unarmed_animation") return read_xml_value(unarmed_animation, reader, parse_xml_i32);
  if (field == "class_id") return read_xml_value(class_id, reader, parse_xml_i32);
  if (field == "battle_x") return read_xml_value(battle_x, reader, parse_xml_i32);
  if (field == "battle_y") return read_xml_value(battle_y, reader, parse_xml_i32);
  if (field == "rename_skill") return read_xml_value(rename_skill, reader, parse_xml_flag);
  if (field == "skill_name") return read_xml_value(skill_name, reader, parse_xml_string);
  if (field == "cext_actorai") return read_xml_value(cext_actorai, reader, parse_xml_i32);
  if (field == "cext_prevent_critical") return read_xml_value(cext_prevent_critical, reader, parse_xml_flag);
  if (field == "cext_raise_evasion") return read_xml_value(cext_raise_evasion, reader, parse_xml_flag);
  if (field == "cext_immune_to_attribute_downshifts") {
    return read_xml_value(cext_immune_to_attribute_downshifts, reader, parse_xml_flag);
  }
  if (field == "cext_ignore_evasion") return read_xml_value(cext_ignore_evasion, reader, parse_xml_flag);
  if (field == "cext_unarmed_hit") return read_xml_value(cext_unarmed_hit, reader, parse_xml_i32);
  if (field == "cext_unarmed_state_set") {
    return read_xml_value(cext_unarmed_state_set, reader, parse_xml_bool_list);
  }
  if (field == "cext_unarmed_state_chance") {
    return read_xml_value(cext_unarmed_state_chance, reader, parse_xml_i32);
  }
  if (field == "cext_unarmed_attribute_set") {
    return read_xml_value(cext_unarmed_attribute_set, reader, parse_xml_bool_list);
  }
  if (field == "cext_dual_attack") return read_xml_value(cext_dual_attack, reader, parse_xml_flag);
  if (field == "cext_attack_all") return read_xml_value(cext_attack_all, reader, parse_xml_flag);
  return read_xml_shared_field(*this, field, reader);
}

LcfResult<bool> Class::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_shared_field(*this, id, size, reader);
}

LcfResult<bool> Class::read_xml_field(std::string_view field, XmlPullReader& reader) {
  return read_xml_shared_field(*this, field, reader);
}

void apply_actor_fixups(Database& database) {
  const bool rpg2003 = database.system.ldb_id == kLdbId2003;
  const std::int32_t final_level = rpg2003 ? 99 : 50;
  const std::int32_t exp_base = rpg2003 ? 300 : 30;
  const std::int32_t exp_inflation = rpg2003 ? 300 : 30;
  // A curve holds one stat per level the engine allows.
  const std::int32_t curve_length = final_level;
  for (auto& actor : database.actors) {
    if (actor.final_level == -1) actor.final_level = final_level;
    if (actor.exp_base == -1) actor.exp_base = exp_base;
    if (actor.exp_inflation == -1) actor.exp_inflation = exp_inflation;
    actor.parameters.pad_curves(curve_length);
  }
}

}  // namespace corvalen::lcf
