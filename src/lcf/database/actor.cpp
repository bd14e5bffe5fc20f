/*
 * Reads the actor, class and skill-learning records of the game database from binary LCF chunks or
 * from XML, and afterwards fills in what the data left unset. Constant tables drive both formats:
 * a row ties a chunk id and an element name to a member, so a new field normally needs only a new
 * row. Stat curves and equipment are nested values packed without tags, which read themselves by
 * walking their own tables in order. The fix-ups depend on the engine version in the system
 * record, so they must run once the whole database is loaded.
 */
#include "lcf/database/actor.hpp"

#include <algorithm>
#include <array>

#include "lcf/database/database.hpp"
#include "lcf/propagate.hpp"
#include "lcf/record/record_fields.hpp"

namespace corvalen::lcf {
namespace {

// One stat curve of Parameters, reached through a member pointer, so that the LCF reader, the XML
// reader and the padding all walk the same table.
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

// One equipment slot. The name matters only to XML; the LCF chunk identifies a slot by its
// position alone, so reordering the table would put ids into the wrong slots.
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

// Five slots of two bytes each, 10 bytes in all.
constexpr std::int64_t kEquipmentChunkSize = 2 * kSlots.size();

// The children of the nested element `type_name` are texts: the one named
// like an entry of `fields` is parsed into it by `parse(record, entry,
// text)`; the texts of other names are read and dropped.
template <typename Record, typename Field, std::size_t N, typename Parse>
LcfResult<void> read_xml_named_texts(Record& record, std::string_view type_name, XmlPullReader& reader,
                                     const std::array<Field, N>& fields, Parse parse) {
  return read_xml_nested_record(
      record, type_name, reader, [&](Record& target, std::string_view name, XmlPullReader& xml) -> LcfResult<bool> {
        // The text is read before the name is looked up, so the reader moves past an unknown
        // element too.
        CORVALEN_ASSIGN_OR_RETURN(auto text, read_xml_text(xml));
        const auto field = std::ranges::find(fields, name, &Field::name);
        if (field != fields.end()) parse(target, *field, text);
        // Unknown names also count as handled, since their text has already been consumed.
        return true;
      });
}

// The fields a class shares with an actor, under the same chunk ids and
// element names. Chunks 71 and 73 hold the rank lists' lengths.
template <typename Record>
constexpr RecordField<Record> kSharedFields[] = {
    {1, "name", &Record::name},
    {21, "two_weapon", &Record::two_weapon},
    {22, "lock_equipment", &Record::lock_equipment},
    {23, "auto_battle", &Record::auto_battle},
    {24, "super_guard", &Record::super_guard},
    {31, "parameters", nested_field<&Record::parameters, &Parameters::read_lcf, &Parameters::read_xml>},
    {41, "exp_base", &Record::exp_base},
    {42, "exp_inflation", &Record::exp_inflation},
    {43, "exp_correction", &Record::exp_correction},
    {62, "battler_animation", &Record::battler_animation},
    {63, "skills", record_list_field<&Record::skills>},
    {71, "", DroppedInteger{}},
    {72, "state_ranks", &Record::state_ranks},
    {73, "", DroppedInteger{}},
    {74, "attribute_ranks", &Record::attribute_ranks},
    {80, "battle_commands", &Record::battle_commands},
};

// These ids are local to a learning entry: 1 is the level here but the name in kSharedFields.
constexpr RecordField<Learning> kLearningFields[] = {
    {1, "level", &Learning::level},
    {2, "skill_id", &Learning::skill_id},
};

// Chunks 207 and 210 hold the unarmed sets' lengths.
constexpr RecordField<Actor> kActorFields[] = {
    {2, "title", &Actor::title},
    {3, "character_name", &Actor::character_name},
    {4, "character_index", &Actor::character_index},
    {5, "transparent", &Actor::transparent},
    {7, "initial_level", &Actor::initial_level},
    {8, "final_level", &Actor::final_level},
    {9, "critical_hit", &Actor::critical_hit},
    {10, "critical_hit_chance", &Actor::critical_hit_chance},
    {15, "face_name", &Actor::face_name},
    {16, "face_index", &Actor::face_index},
    {51, "initial_equipment", nested_field<&Actor::initial_equipment, &Equipment::read_lcf, &Equipment::read_xml>},
    {56, "unarmed_animation", &Actor::unarmed_animation},
    {57, "class_id", &Actor::class_id},
    {59, "battle_x", &Actor::battle_x},
    {60, "battle_y", &Actor::battle_y},
    {66, "rename_skill", &Actor::rename_skill},
    {67, "skill_name", &Actor::skill_name},
    {201, "cext_actorai", &Actor::cext_actorai},
    {202, "cext_prevent_critical", &Actor::cext_prevent_critical},
    {203, "cext_raise_evasion", &Actor::cext_raise_evasion},
    {204, "cext_immune_to_attribute_downshifts", &Actor::cext_immune_to_attribute_downshifts},
    {205, "cext_ignore_evasion", &Actor::cext_ignore_evasion},
    {206, "cext_unarmed_hit", &Actor::cext_unarmed_hit},
    {207, "", DroppedInteger{}},
    {208, "cext_unarmed_state_set", &Actor::cext_unarmed_state_set},
    {209, "cext_unarmed_state_chance", &Actor::cext_unarmed_state_chance},
    {210, "", DroppedInteger{}},
    {211, "cext_unarmed_attribute_set", &Actor::cext_unarmed_attribute_set},
    {212, "cext_dual_attack", &Actor::cext_dual_attack},
    {213, "cext_attack_all", &Actor::cext_attack_all},
};

}  // namespace

// The chunk stores no length per curve, so the six curves share its size equally. With 99 levels
// it holds 6 * 99 * 2 = 1188 bytes, and each curve takes 198 bytes, or 99 values. A remainder of
// the division, at most 5 bytes, is not read here.
LcfResult<void> Parameters::read_lcf(LcfReader& reader, std::int64_t size) {
  // A negative size reaches past the data, so the first curve fails at the
  // chunk start.
  const std::int64_t curve_size = size < 0 ? size : size / static_cast<std::int64_t>(kCurves.size());
  for (const auto& curve : kCurves) {
    // A failure returns at once, and the curves read before it keep their new values.
    CORVALEN_RETURN_IF_ERROR(read_lcf_i16_array_field(this->*curve.values, reader, curve_size));
  }
  return {};
}

LcfResult<void> Parameters::read_xml(XmlPullReader& reader) {
  // In XML the curves are found by element name, so their order is free and an absent one keeps
  // what it held.
  return read_xml_named_texts(*this, "Parameters", reader, kCurves,
                              [](Parameters& parameters, const Curve& curve, std::string_view text) {
                                parse_xml_i16_list(parameters.*curve.values, text);
                              });
}

// Only lengthens curves; longer ones are not cut. A curve of 50 values padded to 99 gains 49
// entries, 0 for maxsp and 1 for the others. A negative length is raised to 0 first, because as
// std::size_t it would become a huge size.
void Parameters::pad_curves(std::int32_t length) {
  const auto wanted = static_cast<std::size_t>(std::max(length, 0));
  for (const auto& curve : kCurves) {
    auto& values = this->*curve.values;
    if (values.size() < wanted) values.resize(wanted, curve.fill);
  }
}

LcfResult<void> Equipment::read_lcf(LcfReader& reader, std::int64_t size) {
  // The slots have no tags, so a chunk of another size cannot be matched to them. It is no error:
  // nothing is read from it and the ids stay as they were.
  if (size != kEquipmentChunkSize) return {};
  for (const auto& slot : kSlots) {
    CORVALEN_ASSIGN_OR_RETURN(const auto bytes, reader.read_bytes(2));
    // The low byte comes first: 0x2C, 0x01 gives 0x012C, which is 300.
    this->*slot.id = static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
  }
  return {};
}

LcfResult<void> Equipment::read_xml(XmlPullReader& reader) {
  return read_xml_named_texts(*this, "Equipment", reader, kSlots,
                              [](Equipment& equipment, const Slot& slot, std::string_view text) {
                                parse_xml_i16(equipment.*slot.id, text);
                              });
}

// A result of false tells the caller that the id is not in the table, which is distinct from an
// error.
LcfResult<bool> Learning::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kLearningFields, *this, id, size, reader);
}

LcfResult<bool> Learning::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kLearningFields, *this, name, reader);
}

LcfResult<bool> Actor::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  // False here means only that the actor's own table lacks the id, so the shared table is tried
  // next. The two tables have no id in common, and a new row must keep it so, or the shared one
  // would never be reached for an actor. An error returns without trying the second table.
  CORVALEN_ASSIGN_OR_RETURN(const bool handled, read_lcf_table_field(kActorFields, *this, id, size, reader));
  if (handled) return true;
  return read_lcf_table_field<Actor>(kSharedFields<Actor>, *this, id, size, reader);
}

LcfResult<bool> Actor::read_xml_field(std::string_view name, XmlPullReader& reader) {
  // The same two steps by element name; a name found in neither table comes back as false.
  CORVALEN_ASSIGN_OR_RETURN(const bool handled, read_xml_table_field(kActorFields, *this, name, reader));
  if (handled) return true;
  return read_xml_table_field<Actor>(kSharedFields<Actor>, *this, name, reader);
}

// A class has only the shared fields, so an actor's id such as 51, the initial equipment, is
// reported as not handled.
LcfResult<bool> Class::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field<Class>(kSharedFields<Class>, *this, id, size, reader);
}

LcfResult<bool> Class::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field<Class>(kSharedFields<Class>, *this, name, reader);
}

// Replaces the -1 that marks an unset value and pads the actors' curves; classes are not touched.
// Running it again changes nothing, since set values and full curves are kept.
void apply_actor_fixups(Database& database) {
  // An ldb_id other than kLdbId2003 takes the lower set: level 50 and 30 for both experience
  // values.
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
    // The length is the engine's limit and not the actor's own final level: with the 2003 id, an
    // actor that ends at level 20 still gets 99 values per curve.
    actor.parameters.pad_curves(curve_length);
  }
}

}  // namespace corvalen::lcf
