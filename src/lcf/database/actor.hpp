// The heroes (Actor) and classes (Class) of the database, the parts they
// share (stat curves, skills learned by level, starting equipment), and the
// actor fix-ups that fill in what a database leaves unset once it has been
// read. These records are only read, never written back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/text/encoding.hpp"
#include "lcf/reader/flag_set.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/xml/xml.hpp"

namespace corvalen::lcf {

struct Database;

// Six stat curves; entry k of a curve is the stat at level k + 1.
struct Parameters {
  std::vector<std::int16_t> maxhp;
  std::vector<std::int16_t> maxsp;
  std::vector<std::int16_t> attack;
  std::vector<std::int16_t> defense;
  std::vector<std::int16_t> spirit;
  std::vector<std::int16_t> agility;

  // The LCF form is one chunk holding the six curves one after another in
  // the order above, each floor(size / 6) bytes long; the bytes left over
  // are not read.
  LcfResult<void> read_lcf(LcfReader& reader, std::int64_t size);
  // The children of the "parameters" field element: a "Parameters" element
  // with one element per curve. A token that is not a 16-bit number gives 0.
  LcfResult<void> read_xml(XmlPullReader& reader);
  // Lengthens every curve shorter than `length` with its fill value (0 for
  // maxsp, 1 for the others), so that a hero's stats exist at every level
  // the engine allows. Never shortens a curve.
  void pad_curves(std::int32_t length);

  friend bool operator==(const Parameters&, const Parameters&) = default;
};

// A hero's starting equipment: item ids, 0 for an empty slot.
struct Equipment {
  std::int16_t weapon_id = 0;
  std::int16_t shield_id = 0;
  std::int16_t armor_id = 0;
  std::int16_t helmet_id = 0;
  std::int16_t accessory_id = 0;

  // The LCF form is one chunk of five little-endian 16-bit values; a chunk
  // of any other size than 10 bytes is passed over and changes nothing.
  LcfResult<void> read_lcf(LcfReader& reader, std::int64_t size);
  // The children of the "initial_equipment" field element: an "Equipment"
  // element with one element per slot.
  LcfResult<void> read_xml(XmlPullReader& reader);

  friend bool operator==(const Equipment&, const Equipment&) = default;
};

// A skill learned at a level.
struct Learning {
  std::int32_t id = 0;
  std::int32_t level = 1;
  std::int32_t skill_id = 1;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const Learning&, const Learning&) = default;
};

// A hero. -1 in final_level, exp_base and exp_inflation means "not given";
// the fix-ups replace it. The cext_ fields are the engine's own extensions.
struct Actor {
  std::int32_t id = 0;
  std::string name;
  std::string title;
  std::string character_name;
  std::int32_t character_index = 0;
  bool transparent = false;
  std::int32_t initial_level = 1;
  std::int32_t final_level = -1;
  bool critical_hit = true;
  std::int32_t critical_hit_chance = 30;
  std::string face_name;
  std::int32_t face_index = 0;
  // The second slot holds a weapon instead of a shield.
  bool two_weapon = false;
  bool lock_equipment = false;
  bool auto_battle = false;
  bool super_guard = false;
  Parameters parameters;
  std::int32_t exp_base = -1;
  std::int32_t exp_inflation = -1;
  std::int32_t exp_correction = 0;
  Equipment initial_equipment;
  std::int32_t unarmed_animation = 1;
  std::int32_t class_id = 0;
  std::int32_t battle_x = 220;
  std::int32_t battle_y = 120;
  std::int32_t battler_animation = 1;
  std::vector<Learning> skills;
  // The skill command shows skill_name instead of its usual name.
  bool rename_skill = false;
  std::string skill_name;
  // Entry k: rank 0 to 4 (A to E) of the state or attribute with id k + 1.
  Bytes state_ranks;
  Bytes attribute_ranks;
  std::vector<std::int32_t> battle_commands;
  std::int32_t cext_actorai = -1;
  bool cext_prevent_critical = false;
  bool cext_raise_evasion = false;
  bool cext_immune_to_attribute_downshifts = false;
  bool cext_ignore_evasion = false;
  std::int32_t cext_unarmed_hit = -1;
  FlagSet cext_unarmed_state_set;
  std::int32_t cext_unarmed_state_chance = 0;
  FlagSet cext_unarmed_attribute_set;
  bool cext_dual_attack = false;
  bool cext_attack_all = false;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const Actor&, const Actor&) = default;
};

// A class. Unlike an actor's, its experience curve is set from the start
// and the fix-ups leave it alone.
struct Class {
  std::int32_t id = 0;
  std::string name;
  bool two_weapon = false;
  bool lock_equipment = false;
  bool auto_battle = false;
  bool super_guard = false;
  Parameters parameters;
  std::int32_t exp_base = 300;
  std::int32_t exp_inflation = 300;
  std::int32_t exp_correction = 0;
  std::int32_t battler_animation = 0;
  std::vector<Learning> skills;
  Bytes state_ranks;
  Bytes attribute_ranks;
  std::vector<std::int32_t> battle_commands;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const Class&, const Class&) = default;
};

// Run once on a database that has been read completely, from either form.
// With the engine's limits of the database's version (System ldb_id 2003:
// level 99, experience 300/300; any other: level 50, experience 30/30), every
// actor whose final_level, exp_base or exp_inflation is exactly -1 gets the
// limit, and every actor's curves are padded to the engine's level count.
// Nothing else changes. Never fails.
void apply_actor_fixups(Database& database);

template <> struct XmlListItem<Learning> : XmlRecordListItem<Learning, "Learning"> {};
template <> struct XmlListItem<Actor> : XmlRecordListItem<Actor, "Actor"> {};
template <> struct XmlListItem<Class> : XmlRecordListItem<Class, "Class"> {};

}  // namespace corvalen::lcf
