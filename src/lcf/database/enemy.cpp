/*
 * Decodes enemies and troops one field at a time, from either the binary LCF form or the XML form,
 * using one table per record type. A row ties a chunk id and an XML name to the member they fill,
 * so both forms share one list of fields. The read methods at the end pass the matching table and
 * the record to common table functions. Nesting runs through the rows: a troop leads to its pages,
 * a page to its condition, and the condition to its flags. Only the flags have reading code of
 * their own here, because LCF packs them into bits while XML names them.
 */
#include "lcf/database/enemy.hpp"

#include <algorithm>
#include <array>

#include "lcf/propagate.hpp"
#include "lcf/record/record_fields.hpp"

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
// Entry i names the member at entry i of kConditionFlags, so the two arrays must keep the same
// order. Swapping two names here alone would still compile, but XML would then set the wrong
// flags.
constexpr std::array<std::string_view, 10> kConditionFlagNames = {
    "switch_a", "switch_b", "variable", "turn", "fatigue", "enemy_hp", "actor_hp", "turn_enemy", "turn_actor",
    "command_actor",
};

// Up to two bytes: the first holds flags 0 to 7, the second flags 8 and 9
// in its low bits. A flag whose byte the chunk lacks is cleared; bytes past
// the second are left to the chunk loop.
LcfResult<void> read_lcf_condition_flags(ConditionFlags& flags, LcfReader& reader, std::int64_t size) {
  // The zero fill is what makes the flags of an absent byte come out false in the last loop, which
  // goes through all ten flags whatever the size.
  std::array<std::uint8_t, 2> bytes{};
  // Caps the count at the two bytes the array can hold: size 0 gives 0, size 1 gives 1, and size 2
  // or 5 gives 2.
  const std::size_t present = size == 0 ? 0 : size == 1 ? 1 : 2;
  for (std::size_t i = 0; i < present; ++i) {
    // A failed read returns from here, before any flag is assigned, so the record keeps the flags
    // it had.
    CORVALEN_ASSIGN_OR_RETURN(const auto byte, reader.read_bytes(1));
    bytes[i] = byte[0];
  }
  // Flag i is bit i % 8 of byte i / 8. With the bytes 0x05 and 0x02, flags 0 and 2 are set from
  // the first byte and flag 9 from bit 1 of the second: switch_a, variable and command_actor
  // become true, the other seven false.
  for (std::size_t i = 0; i < kConditionFlags.size(); ++i) flags.*kConditionFlags[i] = (bytes[i / 8] >> (i % 8)) & 1;
  return {};
}

// Where the LCF reader replaces all ten flags, this one updates them: it copies the flags into an
// array, has read_xml_flags work on that array by position, and copies the result back.
LcfResult<void> read_xml_condition_flags(ConditionFlags& flags, XmlPullReader& reader) {
  std::array<bool, kConditionFlags.size()> values{};
  // Loads the current values first. Without this step, a flag the XML does not name would be
  // written back as false by the last loop.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = flags.*kConditionFlags[i];
  // An error returns before the copy back, so a partly read element changes nothing in flags.
  CORVALEN_RETURN_IF_ERROR(read_xml_flags(reader, "TroopPageCondition_Flags", values, kConditionFlagNames));
  for (std::size_t i = 0; i < values.size(); ++i) flags.*kConditionFlags[i] = values[i];
  return {};
}

// The flags row names its two reader functions because its member is a struct of bools; the other
// rows point straight at an integer. A member whose chunk or element is absent keeps its default,
// so a condition without fields 8 and 9 has the fatigue range 0 to 100.
constexpr RecordField<TroopPageCondition> kTroopPageConditionFields[] = {
    {1, "flags", nested_field<&TroopPageCondition::flags, read_lcf_condition_flags, read_xml_condition_flags>},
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
};

// The id member has no row, since a record's id belongs to the list entry and is not one of its
// fields. Defaults matter here: an action that stores neither kind nor basic stays at kind 0 and
// basic 1, a double attack.
constexpr RecordField<EnemyAction> kEnemyActionFields[] = {
    {1, "kind", &EnemyAction::kind},
    {2, "basic", &EnemyAction::basic},
    {3, "skill_id", &EnemyAction::skill_id},
    {4, "enemy_id", &EnemyAction::enemy_id},
    {5, "condition_type", &EnemyAction::condition_type},
    {6, "condition_param1", &EnemyAction::condition_param1},
    {7, "condition_param2", &EnemyAction::condition_param2},
    {8, "switch_id", &EnemyAction::switch_id},
    {9, "switch_on", &EnemyAction::switch_on},
    {10, "switch_on_id", &EnemyAction::switch_on_id},
    {11, "switch_off", &EnemyAction::switch_off},
    {12, "switch_off_id", &EnemyAction::switch_off_id},
    {13, "rating", &EnemyAction::rating},
};

// The name must stay at chunk 1, because read_ldb_sampled_texts reads enemy names by that id
// without consulting this table. The ids have gaps and must not be renumbered, as they are the
// ones stored in the files. The DroppedInteger rows (31, 33, 207, 210) each come right before a
// rank or set field and have no member to fill.
constexpr RecordField<Enemy> kEnemyFields[] = {
    {1, "name", &Enemy::name},
    {2, "battler_name", &Enemy::battler_name},
    {3, "battler_hue", &Enemy::battler_hue},
    {4, "max_hp", &Enemy::max_hp},
    {5, "max_sp", &Enemy::max_sp},
    {6, "attack", &Enemy::attack},
    {7, "defense", &Enemy::defense},
    {8, "spirit", &Enemy::spirit},
    {9, "agility", &Enemy::agility},
    {10, "transparent", &Enemy::transparent},
    {11, "exp", &Enemy::exp},
    {12, "gold", &Enemy::gold},
    {13, "drop_id", &Enemy::drop_id},
    {14, "drop_prob", &Enemy::drop_prob},
    {15, "maniac_unarmed_animation", &Enemy::maniac_unarmed_animation},
    {21, "critical_hit", &Enemy::critical_hit},
    {22, "critical_hit_chance", &Enemy::critical_hit_chance},
    {26, "miss", &Enemy::miss},
    {28, "levitate", &Enemy::levitate},
    {31, "", DroppedInteger{}},
    {32, "state_ranks", &Enemy::state_ranks},
    {33, "", DroppedInteger{}},
    {34, "attribute_ranks", &Enemy::attribute_ranks},
    {42, "actions", record_list_field<&Enemy::actions>},
    {201, "cext_enemyai", &Enemy::cext_enemyai},
    {202, "cext_prevent_critical", &Enemy::cext_prevent_critical},
    {203, "cext_raise_evasion", &Enemy::cext_raise_evasion},
    {204, "cext_immune_to_attribute_downshifts", &Enemy::cext_immune_to_attribute_downshifts},
    {205, "cext_ignore_evasion", &Enemy::cext_ignore_evasion},
    {206, "cext_hit", &Enemy::cext_hit},
    {207, "", DroppedInteger{}},
    {208, "cext_state_set", &Enemy::cext_state_set},
    {209, "cext_state_chance", &Enemy::cext_state_chance},
    {210, "", DroppedInteger{}},
    {211, "cext_attribute_set", &Enemy::cext_attribute_set},
    {212, "cext_super_guard", &Enemy::cext_super_guard},
    {213, "cext_attack_all", &Enemy::cext_attack_all},
};

constexpr RecordField<TroopMember> kTroopMemberFields[] = {
    {1, "enemy_id", &TroopMember::enemy_id},
    {2, "x", &TroopMember::x},
    {3, "y", &TroopMember::y},
    {4, "invisible", &TroopMember::invisible},
};

// The condition is a single record and not a list item, so its XML element name is given in the
// row. The commands use the event command readers, one for each form.
constexpr RecordField<TroopPage> kTroopPageFields[] = {
    {2, "condition", nested_record_field<&TroopPage::condition, "TroopPageCondition">},
    {11, "", DroppedInteger{}},
    {12, "event_commands", nested_field<&TroopPage::event_commands, read_lcf_event_commands, read_xml_event_commands>},
};

// Members and pages are lists of records, each decoded through its own type's table above.
constexpr RecordField<Troop> kTroopFields[] = {
    {1, "name", &Troop::name},
    {2, "members", record_list_field<&Troop::members>},
    {3, "auto_alignment", &Troop::auto_alignment},
    {4, "", DroppedInteger{}},
    {5, "terrain_set", &Troop::terrain_set},
    {6, "appear_randomly", &Troop::appear_randomly},
    {11, "pages", record_list_field<&Troop::pages>},
};

}  // namespace

// The bool in the result says whether the field was taken, which is separate from an error in
// reading it.
LcfResult<bool> EnemyAction::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kEnemyActionFields, *this, id, size, reader);
}

LcfResult<bool> EnemyAction::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kEnemyActionFields, *this, name, reader);
}

// Serves the full read of an enemy; the sampling read for encoding detection takes the name with
// its own field reader and does not come through here.
LcfResult<bool> Enemy::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kEnemyFields, *this, id, size, reader);
}

LcfResult<bool> Enemy::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kEnemyFields, *this, name, reader);
}

LcfResult<bool> TroopMember::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kTroopMemberFields, *this, id, size, reader);
}

LcfResult<bool> TroopMember::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kTroopMemberFields, *this, name, reader);
}

LcfResult<bool> TroopPageCondition::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kTroopPageConditionFields, *this, id, size, reader);
}

// For "flags" the table leads to read_xml_condition_flags, which expects a further element inside.
LcfResult<bool> TroopPageCondition::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kTroopPageConditionFields, *this, name, reader);
}

LcfResult<bool> TroopPage::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kTroopPageFields, *this, id, size, reader);
}

LcfResult<bool> TroopPage::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kTroopPageFields, *this, name, reader);
}

// The size goes along with the id because some readers depend on it, as the flags reader does to
// know how many bytes exist.
LcfResult<bool> Troop::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kTroopFields, *this, id, size, reader);
}

LcfResult<bool> Troop::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kTroopFields, *this, name, reader);
}

}  // namespace corvalen::lcf
