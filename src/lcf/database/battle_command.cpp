/*
 * Reads the battle layout record and the battler animations from LCF chunks or XML elements. Five
 * tables tie chunk numbers and element names to members, and the paired read methods pass their
 * table to the shared readers, so supporting a further field means adding a member and one row.
 * Two records contain lists: the layout holds the battle commands, and a battler animation holds
 * poses and weapons, whose items are read through their own tables.
 */
#include "lcf/database/battle_command.hpp"

#include "lcf/record/record_fields.hpp"

namespace corvalen::lcf {
namespace {

// One entry of the battle menu. Its table differs by a single letter from that of the layout
// record below, which reaches these entries through its row 10.
constexpr RecordField<BattleCommand> kBattleCommandFields[] = {
    {1, "name", &BattleCommand::name},
    {2, "type", &BattleCommand::type},
};

// Rows 4 and 15 are separate fields with similar names: chunk 4 fills death_handler_unused and
// leaves death_handler alone. Rows 200 to 205 are the engine's extensions, numbered far above the
// rest. A database without them keeps the defaults of the struct, so the row command stays enabled
// (true) while sequential order stays off (false).
constexpr RecordField<BattleCommands> kBattleCommandsFields[] = {
    {2, "placement", &BattleCommands::placement},
    {4, "death_handler_unused", &BattleCommands::death_handler_unused},
    {6, "row", &BattleCommands::row},
    {7, "battle_type", &BattleCommands::battle_type},
    {9, "unused_display_normal_parameters", &BattleCommands::unused_display_normal_parameters},
    {10, "commands", record_list_field<&BattleCommands::commands>},
    {15, "death_handler", &BattleCommands::death_handler},
    {16, "death_event", &BattleCommands::death_event},
    {20, "window_size", &BattleCommands::window_size},
    {24, "transparency", &BattleCommands::transparency},
    {25, "death_teleport", &BattleCommands::death_teleport},
    {26, "death_teleport_id", &BattleCommands::death_teleport_id},
    {27, "death_teleport_x", &BattleCommands::death_teleport_x},
    {28, "death_teleport_y", &BattleCommands::death_teleport_y},
    {29, "death_teleport_face", &BattleCommands::death_teleport_face},
    {200, "cext_default_atb_mode", &BattleCommands::cext_default_atb_mode},
    {201, "cext_enable_battle_row_command", &BattleCommands::cext_enable_battle_row_command},
    {202, "cext_sequential_order", &BattleCommands::cext_sequential_order},
    {203, "cext_disable_row_feature", &BattleCommands::cext_disable_row_feature},
    {204, "cext_fixed_actor_facing_direction", &BattleCommands::cext_fixed_actor_facing_direction},
    {205, "cext_fixed_enemy_facing_direction", &BattleCommands::cext_fixed_enemy_facing_direction},
};

// The rows carry no type information beyond the member pointer, so changing a member's type in the
// header also changes how its stored value is read.
constexpr RecordField<BattlerAnimationPose> kBattlerAnimationPoseFields[] = {
    {1, "name", &BattlerAnimationPose::name},
    {2, "battler_name", &BattlerAnimationPose::battler_name},
    {3, "battler_index", &BattlerAnimationPose::battler_index},
    {4, "animation_type", &BattlerAnimationPose::animation_type},
    {5, "battle_animation_id", &BattlerAnimationPose::battle_animation_id},
};

// Same shape as the first three pose rows, but chunk 2 names a weapon graphic here and a battler
// graphic there; the meaning of a chunk number depends on the record around it.
constexpr RecordField<BattlerAnimationWeapon> kBattlerAnimationWeaponFields[] = {
    {1, "name", &BattlerAnimationWeapon::name},
    {2, "weapon_name", &BattlerAnimationWeapon::weapon_name},
    {3, "weapon_index", &BattlerAnimationWeapon::weapon_index},
};

// Poses and weapons are independent lists under chunks 10 and 11. An animation that stores neither
// keeps both empty, and one without chunk 2 has speed 20.
constexpr RecordField<BattlerAnimation> kBattlerAnimationFields[] = {
    {1, "name", &BattlerAnimation::name},
    {2, "speed", &BattlerAnimation::speed},
    {10, "poses", record_list_field<&BattlerAnimation::poses>},
    {11, "weapons", record_list_field<&BattlerAnimation::weapons>},
};

}  // namespace

LcfResult<bool> BattleCommand::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kBattleCommandFields, *this, id, size, reader);
}

LcfResult<bool> BattleCommand::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kBattleCommandFields, *this, name, reader);
}

// The target is the record the database already holds, not a fresh one, so a second battle
// commands chunk changes the fields it contains and leaves the others as the first one set them.
LcfResult<bool> BattleCommands::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kBattleCommandsFields, *this, id, size, reader);
}

LcfResult<bool> BattleCommands::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kBattleCommandsFields, *this, name, reader);
}

LcfResult<bool> BattlerAnimationPose::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kBattlerAnimationPoseFields, *this, id, size, reader);
}

LcfResult<bool> BattlerAnimationPose::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kBattlerAnimationPoseFields, *this, name, reader);
}

LcfResult<bool> BattlerAnimationWeapon::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kBattlerAnimationWeaponFields, *this, id, size, reader);
}

LcfResult<bool> BattlerAnimationWeapon::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kBattlerAnimationWeaponFields, *this, name, reader);
}

LcfResult<bool> BattlerAnimation::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kBattlerAnimationFields, *this, id, size, reader);
}

LcfResult<bool> BattlerAnimation::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kBattlerAnimationFields, *this, name, reader);
}

}  // namespace corvalen::lcf
