// The enemies (Enemy, with the actions that decide what each does in
// battle) and the troops (Troop: a group of enemies placed on the battle
// screen, with battle event pages) of the database. These records are only
// read, never written back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/text/encoding.hpp"
#include "lcf/map/event_command.hpp"
#include "lcf/reader/flag_set.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/xml/xml.hpp"

namespace corvalen::lcf {

// One entry of an enemy's battle behaviour: what it does and when.
struct EnemyAction {
  std::int32_t id = 0;
  // 0 the basic action, 1 the skill skill_id, 2 a transformation into
  // enemy_id; any other value does nothing.
  std::int32_t kind = 0;
  // With kind 0: 0 attack, 1 double attack, 2 defend, 3 observe, 4 charge,
  // 5 self-destruct, 6 escape, 7 do nothing; any other value does nothing.
  std::int32_t basic = 1;
  std::int32_t skill_id = 1;
  std::int32_t enemy_id = 1;
  // 0 always; 1 switch switch_id is ON; 2 the turn number (both
  // parameters); for 3 to 7 the measured value lies within [param1, param2]:
  // 3 visible living enemies, 4 own HP percent, 5 own SP percent, 6 the
  // party's average level, 7 the party's fatigue. Other values: always.
  std::int32_t condition_type = 0;
  std::int32_t condition_param1 = 0;
  std::int32_t condition_param2 = 0;
  std::int32_t switch_id = 1;
  // After the action, switch switch_on_id is turned ON and switch
  // switch_off_id OFF when these are set.
  bool switch_on = false;
  std::int32_t switch_on_id = 1;
  bool switch_off = false;
  std::int32_t switch_off_id = 1;
  // Weight of the choice among the actions whose condition holds.
  std::int32_t rating = 50;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const EnemyAction&, const EnemyAction&) = default;
};

// An enemy. The cext_ fields are the engine's own extensions, the maniac_
// field the Maniac patch's.
struct Enemy {
  std::int32_t id = 0;
  std::string name;
  std::string battler_name;
  std::int32_t battler_hue = 0;
  std::int32_t max_hp = 10;
  std::int32_t max_sp = 10;
  std::int32_t attack = 10;
  std::int32_t defense = 10;
  std::int32_t spirit = 10;
  std::int32_t agility = 10;
  bool transparent = false;
  std::int32_t exp = 0;
  std::int32_t gold = 0;
  std::int32_t drop_id = 0;
  std::int32_t drop_prob = 100;
  std::int32_t maniac_unarmed_animation = 1;
  bool critical_hit = false;
  // With critical_hit, a critical hit happens with probability 1 / this;
  // 0 or below never.
  std::int32_t critical_hit_chance = 30;
  // Without cext_hit, the hit rate is 70 instead of 90.
  bool miss = false;
  bool levitate = false;
  // One rank 0 to 4 (the rates a to e) per state or attribute, the first
  // byte for id 1. A state past the end counts as rank 1, an attribute as
  // rank 2.
  Bytes state_ranks;
  Bytes attribute_ranks;
  std::vector<EnemyAction> actions;
  std::int32_t cext_enemyai = -1;
  bool cext_prevent_critical = false;
  bool cext_raise_evasion = false;
  bool cext_immune_to_attribute_downshifts = false;
  bool cext_ignore_evasion = false;
  // -1: not set (then 90, or 70 with miss).
  std::int32_t cext_hit = -1;
  FlagSet cext_state_set;
  std::int32_t cext_state_chance = 0;
  FlagSet cext_attribute_set;
  bool cext_super_guard = false;
  bool cext_attack_all = false;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const Enemy&, const Enemy&) = default;
};

// An enemy placed in a troop.
struct TroopMember {
  std::int32_t id = 0;
  std::int32_t enemy_id = 1;
  std::int32_t x = 0;
  std::int32_t y = 0;
  // Hidden when the battle starts.
  bool invisible = false;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const TroopMember&, const TroopMember&) = default;
};

// When a battle event page runs: each kind of condition is active when its
// flag is set and uses the fields named after it.
struct TroopPageCondition {
  struct Flags {
    bool switch_a = false;
    bool switch_b = false;
    bool variable = false;
    bool turn = false;
    bool fatigue = false;
    bool enemy_hp = false;
    bool actor_hp = false;
    bool turn_enemy = false;
    bool turn_actor = false;
    bool command_actor = false;

    friend bool operator==(const Flags&, const Flags&) = default;
  };

  Flags flags;
  std::int32_t switch_a_id = 1;
  std::int32_t switch_b_id = 1;
  std::int32_t variable_id = 1;
  std::int32_t variable_value = 0;
  std::int32_t turn_a = 0;
  std::int32_t turn_b = 0;
  std::int32_t fatigue_min = 0;
  std::int32_t fatigue_max = 100;
  std::int32_t enemy_id = 0;
  std::int32_t enemy_hp_min = 0;
  std::int32_t enemy_hp_max = 100;
  std::int32_t actor_id = 1;
  std::int32_t actor_hp_min = 0;
  std::int32_t actor_hp_max = 100;
  std::int32_t turn_enemy_id = 0;
  std::int32_t turn_enemy_a = 0;
  std::int32_t turn_enemy_b = 0;
  std::int32_t turn_actor_id = 1;
  std::int32_t turn_actor_a = 0;
  std::int32_t turn_actor_b = 0;
  std::int32_t command_actor_id = 1;
  std::int32_t command_id = 1;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  // The "flags" element holds a "TroopPageCondition_Flags" element with
  // one child per flag named; unnamed flags keep their values.
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const TroopPageCondition&, const TroopPageCondition&) = default;
};

// A battle event page.
struct TroopPage {
  std::int32_t id = 0;
  TroopPageCondition condition;
  EventCommandList event_commands;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const TroopPage&, const TroopPage&) = default;
};

// A group of enemies met together in battle.
struct Troop {
  std::int32_t id = 0;
  std::string name;
  std::vector<TroopMember> members;
  bool auto_alignment = false;
  // One flag per terrain, flag i for terrain i + 1.
  FlagSet terrain_set;
  // Members may be hidden at random when a battle starts.
  bool appear_randomly = false;
  std::vector<TroopPage> pages;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const Troop&, const Troop&) = default;
};

template <> struct XmlListItem<EnemyAction> : XmlRecordListItem<EnemyAction, "EnemyAction"> {};
template <> struct XmlListItem<Enemy> : XmlRecordListItem<Enemy, "Enemy"> {};
template <> struct XmlListItem<TroopMember> : XmlRecordListItem<TroopMember, "TroopMember"> {};
template <> struct XmlListItem<TroopPage> : XmlRecordListItem<TroopPage, "TroopPage"> {};
template <> struct XmlListItem<Troop> : XmlRecordListItem<Troop, "Troop"> {};

}  // namespace corvalen::lcf
