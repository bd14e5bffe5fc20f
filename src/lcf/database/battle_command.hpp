// How a battle is laid out and how battlers are drawn: the database's single
// BattleCommands record (layout settings, what happens on a lost battle, the
// battle commands and the engine's own extension settings) and its table of
// battler animations (poses and weapon animations). Values are stored as
// read; the battle and game code interpret them. Read only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/xml/xml.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

struct BattleCommand {
  std::int32_t id = 0;
  // As shown in the battle menu.
  std::string name{};
  std::int32_t type = 0;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const BattleCommand&, const BattleCommand&) = default;
};

// One record of the database, without an id; read in place over the
// defaults, so fields absent from the data keep their earlier values.
struct BattleCommands {
  std::int32_t placement = 0;
  bool death_handler_unused = false;
  std::int32_t row = 0;
  std::int32_t battle_type = 0;
  bool unused_display_normal_parameters = true;
  std::vector<BattleCommand> commands{};
  // What happens when the party loses a battle.
  bool death_handler = false;
  std::int32_t death_event = 1;
  std::int32_t window_size = 0;
  std::int32_t transparency = 0;
  bool death_teleport = false;
  std::int32_t death_teleport_id = 1;
  std::int32_t death_teleport_x = 0;
  std::int32_t death_teleport_y = 0;
  std::int32_t death_teleport_face = 0;
  std::int32_t cext_default_atb_mode = 0;
  bool cext_enable_battle_row_command = true;
  bool cext_sequential_order = false;
  bool cext_disable_row_feature = false;
  std::int32_t cext_fixed_actor_facing_direction = 0;
  std::int32_t cext_fixed_enemy_facing_direction = 0;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const BattleCommands&, const BattleCommands&) = default;
};

struct BattlerAnimationPose {
  std::int32_t id = 0;
  std::string name{};
  // The battler graphic and the index within it.
  std::string battler_name{};
  std::int32_t battler_index = 0;
  std::int32_t animation_type = 0;
  // A battle animation's number.
  std::int32_t battle_animation_id = 1;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const BattlerAnimationPose&, const BattlerAnimationPose&) = default;
};

struct BattlerAnimationWeapon {
  std::int32_t id = 0;
  std::string name{};
  // The weapon graphic and the index within it.
  std::string weapon_name{};
  std::int32_t weapon_index = 0;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const BattlerAnimationWeapon&, const BattlerAnimationWeapon&) = default;
};

struct BattlerAnimation {
  std::int32_t id = 0;
  std::string name{};
  std::int32_t speed = 20;
  std::vector<BattlerAnimationPose> poses{};
  std::vector<BattlerAnimationWeapon> weapons{};

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const BattlerAnimation&, const BattlerAnimation&) = default;
};

template <> struct XmlListItem<BattleCommand> : XmlRecordListItem<BattleCommand, "BattleCommand"> {};
template <>
struct XmlListItem<BattlerAnimationPose> : XmlRecordListItem<BattlerAnimationPose, "BattlerAnimationPose"> {};
template <>
struct XmlListItem<BattlerAnimationWeapon> : XmlRecordListItem<BattlerAnimationWeapon, "BattlerAnimationWeapon"> {};
template <> struct XmlListItem<BattlerAnimation> : XmlRecordListItem<BattlerAnimation, "BattlerAnimation"> {};

}  // namespace corvalen::lcf
