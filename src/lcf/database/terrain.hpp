// Three tables of the database that the map, battle and status rules look
// up by id: terrains (what a tile's terrain means for movement, encounters,
// footsteps and the battle background), attributes (damage attributes with
// a damage rate per rank) and states (status conditions). Read only: the
// game never writes them back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lcf/reader/flag_set.hpp"
#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/map/music.hpp"
#include "lcf/xml/xml.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

// The terrain's special battle flags. In LCF they are bits 0 to 3 of one
// byte in this order; in XML the children of a "Terrain_Flags" element.
struct TerrainSpecialFlags {
  bool back_party = false;
  bool back_enemies = false;
  bool lateral_party = false;
  bool lateral_enemies = false;

  friend bool operator==(const TerrainSpecialFlags&, const TerrainSpecialFlags&) = default;
};

struct Terrain {
  std::int32_t id = 0;
  std::string name{};
  std::int32_t damage = 0;
  std::int32_t encounter_rate = 100;
  std::string background_name{};
  bool boat_pass = false;
  bool ship_pass = false;
  bool airship_pass = true;
  bool airship_land = true;
  std::int32_t bush_depth = 0;
  Sound footstep{};
  bool on_damage_se = false;
  std::int32_t background_type = 0;
  std::string background_a_name{};
  bool background_a_scrollh = false;
  bool background_a_scrollv = false;
  std::int32_t background_a_scrollh_speed = 0;
  std::int32_t background_a_scrollv_speed = 0;
  bool background_b = false;
  std::string background_b_name{};
  bool background_b_scrollh = false;
  bool background_b_scrollv = false;
  std::int32_t background_b_scrollh_speed = 0;
  std::int32_t background_b_scrollv_speed = 0;
  TerrainSpecialFlags special_flags{};
  // The values that go with the special flags, one each.
  std::int32_t special_back_party = 15;
  std::int32_t special_back_enemies = 10;
  std::int32_t special_lateral_party = 10;
  std::int32_t special_lateral_enemies = 5;
  std::int32_t grid_location = 0;
  std::int32_t grid_top_y = 120;
  std::int32_t grid_elongation = 392;
  std::int32_t grid_inclination = 1000;
  bool cext_damage_in_percent = false;
  bool cext_damage_can_kill = false;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const Terrain&, const Terrain&) = default;
};

// The rates a_rate to e_rate are the damage percentages for a battler whose
// rank for the attribute is 0 to 4.
struct Attribute {
  std::int32_t id = 0;
  std::string name{};
  std::int32_t type = 0;
  std::int32_t a_rate = 300;
  std::int32_t b_rate = 200;
  std::int32_t c_rate = 100;
  std::int32_t d_rate = 50;
  std::int32_t e_rate = 0;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const Attribute&, const Attribute&) = default;
};

struct State {
  std::int32_t id = 0;
  std::string name{};
  std::int32_t type = 0;
  std::int32_t color = 6;
  std::int32_t priority = 50;
  // 1: the battler cannot act.
  std::int32_t restriction = 0;
  // Chances by the battler's rank for this state, 0 to 4.
  std::int32_t a_rate = 100;
  std::int32_t b_rate = 80;
  std::int32_t c_rate = 60;
  std::int32_t d_rate = 30;
  std::int32_t e_rate = 0;
  // After this many turns the automatic release is tried.
  std::int32_t hold_turn = 0;
  std::int32_t auto_release_prob = 0;
  std::int32_t release_by_damage = 0;
  std::int32_t affect_type = 0;
  bool affect_attack = false;
  bool affect_defense = false;
  bool affect_spirit = false;
  bool affect_agility = false;
  // 100: the hit ratio is unchanged.
  std::int32_t reduce_hit_ratio = 100;
  bool avoid_attacks = false;
  bool reflect_magic = false;
  // Equipment cannot be changed while the state is held.
  bool cursed = false;
  std::int32_t battler_animation_id = 100;
  bool restrict_skill = false;
  std::int32_t restrict_skill_level = 0;
  bool restrict_magic = false;
  std::int32_t restrict_magic_level = 0;
  // 0: loss, 1: gain.
  std::int32_t hp_change_type = 0;
  std::int32_t sp_change_type = 0;
  std::string message_actor{};
  std::string message_enemy{};
  std::string message_already{};
  std::string message_affected{};
  std::string message_recovery{};
  // A turn's change is hp_change_max percent of the maximum plus
  // hp_change_val; on the map, hp_change_map_val every
  // hp_change_map_steps steps. The same for SP.
  std::int32_t hp_change_max = 0;
  std::int32_t hp_change_val = 0;
  std::int32_t hp_change_map_steps = 0;
  std::int32_t hp_change_map_val = 0;
  std::int32_t sp_change_max = 0;
  std::int32_t sp_change_val = 0;
  std::int32_t sp_change_map_steps = 0;
  std::int32_t sp_change_map_val = 0;
  // One flag per state of the database, in the order of its table.
  FlagSet cext_immune_states{};

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const State&, const State&) = default;
};

template <> struct XmlListItem<Terrain> : XmlRecordListItem<Terrain, "Terrain"> {};
template <> struct XmlListItem<Attribute> : XmlRecordListItem<Attribute, "Attribute"> {};
template <> struct XmlListItem<State> : XmlRecordListItem<State, "State"> {};

}  // namespace corvalen::lcf
