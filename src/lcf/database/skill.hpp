// The skills (Skill) and items (Item) of the database, weapons and armour
// among the items, and the battle-screen animation settings both carry
// (BattlerAnimationItemSkill). These records are only read, never written
// back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/reader/flag_set.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/map/music.hpp"
#include "lcf/xml/xml.hpp"

namespace corvalen::lcf {

// A message field holding this text gives no message of its own: whoever
// shows the message builds it from the terms or from its own text.
inline constexpr std::string_view kDefaultMessage = "default_message";

// How a skill or weapon looks on the 2003 battle screen, one entry per
// battler animation set.
struct BattlerAnimationItemSkill {
  std::int32_t id = 0;
  // Kept as the file holds it; nothing reads it.
  std::int32_t unknown02 = 0;
  std::int32_t type = 0;
  std::int32_t weapon_animation_id = 0;
  std::int32_t movement = 0;
  std::int32_t after_image = 0;
  std::int32_t attacks = 0;
  bool ranged = false;
  std::int32_t ranged_animation_id = 0;
  std::int32_t ranged_speed = 0;
  std::int32_t battle_animation_id = 1;
  std::int32_t pose = 3;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const BattlerAnimationItemSkill&, const BattlerAnimationItemSkill&) = default;
};

// A skill. Flag sets hold one flag per state or attribute, flag i for id
// i + 1. The cext_ fields are the engine's own extensions.
struct Skill {
  std::int32_t id = 0;
  std::string name;
  std::string description;
  std::string using_message1;
  std::string using_message2;
  std::int32_t failure_message = 0;
  std::int32_t type = 0;
  // 1: the cost is sp_percent percent of the user's maximum SP; otherwise
  // sp_cost.
  std::int32_t sp_type = 0;
  std::int32_t sp_percent = 0;
  std::int32_t sp_cost = 0;
  std::int32_t scope = 0;
  std::int32_t switch_id = 1;
  std::int32_t animation_id = 1;
  Sound sound_effect;
  bool occasion_field = true;
  bool occasion_battle = false;
  bool reverse_state_effect = false;
  std::int32_t physical_rate = 0;
  std::int32_t magical_rate = 3;
  std::int32_t variance = 4;
  std::int32_t power = 0;
  std::int32_t hit = 100;
  bool affect_hp = false;
  bool affect_sp = false;
  bool affect_attack = false;
  bool affect_defense = false;
  bool affect_spirit = false;
  bool affect_agility = false;
  bool absorb_damage = false;
  bool ignore_defense = false;
  FlagSet state_effects;
  FlagSet attribute_effects;
  bool affect_attr_defence = false;
  // -1: none.
  std::int32_t battler_animation = -1;
  std::vector<BattlerAnimationItemSkill> battler_animation_data;
  // The message of the 2003 battle layout; its XML name has no cext_ form.
  std::string corvalen_battle2k3_message{kDefaultMessage};
  bool cext_ignore_reflect = false;
  std::int32_t cext_state_hit = -1;
  std::int32_t cext_attribute_hit = -1;
  bool cext_ignore_restrict_skill = false;
  bool cext_ignore_restrict_magic = false;
  bool cext_enable_stat_absorbing = false;
  bool cext_affected_by_evade_all_physical_attacks = false;
  std::int32_t cext_critical_hit_chance = 0;
  bool cext_affected_by_row_modifiers = false;
  // 1: the cost is cext_hp_percent percent of the user's maximum HP;
  // otherwise cext_hp_cost.
  std::int32_t cext_hp_type = 0;
  std::int32_t cext_hp_percent = 0;
  std::int32_t cext_hp_cost = 0;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const Skill&, const Skill&) = default;
};

// Anything the party can carry, weapons and armour included. The *_points1
// fields are equipment bonuses, the *_points2 fields permanent increases.
struct Item {
  std::int32_t id = 0;
  std::string name;
  std::string description;
  std::int32_t type = 0;
  std::int32_t price = 0;
  std::int32_t uses = 1;
  std::int32_t atk_points1 = 0;
  std::int32_t def_points1 = 0;
  std::int32_t spi_points1 = 0;
  std::int32_t agi_points1 = 0;
  bool two_handed = false;
  std::int32_t sp_cost = 0;
  std::int32_t hit = 90;
  std::int32_t critical_hit = 0;
  std::int32_t animation_id = 1;
  bool preemptive = false;
  bool dual_attack = false;
  bool attack_all = false;
  bool ignore_evasion = false;
  bool prevent_critical = false;
  bool raise_evasion = false;
  bool half_sp_cost = false;
  bool no_terrain_damage = false;
  bool cursed = false;
  bool entire_party = false;
  std::int32_t recover_hp_rate = 0;
  std::int32_t recover_hp = 0;
  std::int32_t recover_sp_rate = 0;
  std::int32_t recover_sp = 0;
  bool occasion_field1 = false;
  bool ko_only = false;
  std::int32_t max_hp_points = 0;
  std::int32_t max_sp_points = 0;
  std::int32_t atk_points2 = 0;
  std::int32_t def_points2 = 0;
  std::int32_t spi_points2 = 0;
  std::int32_t agi_points2 = 0;
  std::int32_t using_message = 0;
  std::int32_t skill_id = 1;
  std::int32_t switch_id = 1;
  bool occasion_field2 = true;
  bool occasion_battle = false;
  FlagSet actor_set;
  FlagSet state_set;
  FlagSet attribute_set;
  std::int32_t state_chance = 0;
  // Reverses state_set: worn armour with it keeps those states on the
  // wearer.
  bool reverse_state_effect = false;
  // -1: none.
  std::int32_t weapon_animation = -1;
  std::vector<BattlerAnimationItemSkill> animation_data;
  // The equipment can be used to cast skill_id.
  bool use_skill = false;
  FlagSet class_set;
  std::int32_t ranged_trajectory = 0;
  std::int32_t ranged_target = 0;
  std::string cext_using_message{kDefaultMessage};
  // -1: not set.
  std::int32_t cext_max_count = -1;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const Item&, const Item&) = default;
};

template <>
struct XmlListItem<BattlerAnimationItemSkill>
    : XmlRecordListItem<BattlerAnimationItemSkill, "BattlerAnimationItemSkill"> {};
template <> struct XmlListItem<Skill> : XmlRecordListItem<Skill, "Skill"> {};
template <> struct XmlListItem<Item> : XmlRecordListItem<Item, "Item"> {};

}  // namespace corvalen::lcf
