/*
 * Builds tables of chunk id, XML name and value, then turns each table into a record fixture.
 * Small helpers in the unnamed namespace make the nested pieces first: a sound, an animation
 * timing, a cell, a frame, a battle command, a pose. The table functions put these into lists next
 * to the plain fields, and the fixture functions at the end pass each finished table to
 * record_fixture. Every table lists its chunk ids in ascending order, so a new field belongs at
 * the place its id gives it. Nothing is shared between calls: each call builds its table anew, and
 * a test may change its copy freely.
 */
#include "support/lcf/terrain_animation_battle_chipset_fixtures.hpp"

#include <array>
#include <initializer_list>
#include <utility>

namespace corvalen::test {

namespace {

// The terrain's special flags: one byte of bits in LCF, a flags element in
// XML, named in bit order.
FixtureField terrain_special_flags_field(std::array<bool, 4> flags) {
  // A name and its flag are paired by position, so this order has to match the order in which
  // callers fill the array of four.
  constexpr std::array<std::string_view, 4> kNames = {"back_party", "back_enemies", "lateral_party",
                                                      "lateral_enemies"};
  return bit_flags_field(40, "special_flags", "Terrain_Flags", kNames, flags);
}

// Makes a sound as a record nested in one chunk of its owner, used for a terrain's footstep and a
// timing's effect. The nested ids are a numbering of their own and go from 1 to 3, so they may
// repeat the owner's ids without a clash.
FixtureField sound_field(std::uint32_t chunk_id, std::string_view xml_name, std::string_view name,
                         std::int32_t volume, std::int32_t tempo, std::int32_t balance) {
  // This array ends with the function, so the field returned below has to own whatever it needs
  // from it.
  const FixtureField fields[] = {text_field(1, "name", name), int_field(3, "volume", volume),
                                 int_field(4, "tempo", tempo), int_field(5, "balance", balance)};
  return record_field(chunk_id, xml_name, "Sound", fields);
}

// Derives the numbers from base with a different offset for each flash colour, so that swapped
// colours give a different record. Base 2 gives frame 2, sound Hit2 at tempo 102, flash scope 3,
// red 4, green 5, blue 6, power 7 and shake 8.
FixtureElement animation_timing(std::int32_t id, std::int32_t base) {
  return {id,
          {int_field(1, "frame", base), sound_field(2, "se", fmt::format("Hit{}", base), base, 100 + base, base),
           int_field(3, "flash_scope", 1 + base), int_field(4, "flash_red", base + 2),
           int_field(5, "flash_green", base + 3), int_field(6, "flash_blue", base + 4),
           int_field(7, "flash_power", base + 5), int_field(8, "screen_shake", base + 6)}};
}

// Spreads one base over values of different size and sign. Base 11 gives cell id 11, x -11, y
// 11000, zoom 61, tones 11 to 14 and transparency 15, so a reader must handle a negative number
// and one too large for a single byte.
FixtureElement animation_cell(std::int32_t id, std::int32_t base) {
  return {id,
          {int_field(1, "valid", 0), int_field(2, "cell_id", base), int_field(3, "x", -base),
           int_field(4, "y", base * 1000), int_field(5, "zoom", 50 + base), int_field(6, "tone_red", base),
           int_field(7, "tone_green", base + 1), int_field(8, "tone_blue", base + 2),
           int_field(9, "tone_gray", base + 3), int_field(10, "transparency", base + 4)}};
}

// Puts a list inside an element that itself stands in a list. The second cell's base is 10 higher,
// which keeps the two cells apart: tones and transparency run from 1 to 5 and from 11 to 15 for
// base 1.
FixtureElement animation_frame(std::int32_t id, std::int32_t base) {
  const FixtureElement cells[] = {animation_cell(1, base), animation_cell(2, base + 10)};
  return {id, {list_field(1, "cells", "AnimationCellData", cells)}};
}

FixtureElement battle_command(std::int32_t id, std::string_view name, std::int32_t type) {
  return {id, {text_field(1, "name", name), int_field(2, "type", type)}};
}

// Keeps battler name and animation type equal in all poses and varies the rest with base. Base 5
// gives "Pose 5", index 5 and battle animation 6, so index and animation id can't be mistaken for
// each other.
FixtureElement battler_pose(std::int32_t id, std::int32_t base) {
  return {id,
          {text_field(1, "name", fmt::format("Pose {}", base)), text_field(2, "battler_name", "Fighter"),
           int_field(3, "battler_index", base), int_field(4, "animation_type", 1),
           int_field(5, "battle_animation_id", base + 1)}};
}

}  // namespace

// Covers every kind of value this record uses: texts, signed numbers, flags, a nested sound and
// the packed special flags. The four special_ numbers run from 21 to 24, so each differs from its
// neighbours, and grid_inclination holds the largest 32-bit signed value.
std::vector<FixtureField> terrain_fields() {
  // The ampersand and angle brackets are markup characters in XML, so this name only comes back
  // unchanged if it is escaped on the way out and unescaped on the way in.
  return {text_field(1, "name", "Swamp & <Moor>"),
          int_field(2, "damage", -25),
          int_field(3, "encounter_rate", 250),
          text_field(4, "background_name", "Sümpfe"),
          flag_field(5, "boat_pass", true),
          flag_field(6, "ship_pass", true),
          flag_field(7, "airship_pass", false),
          flag_field(9, "airship_land", false),
          int_field(11, "bush_depth", 2),
          sound_field(15, "footstep", "Splash", 80, 120, 30),
          flag_field(16, "on_damage_se", true),
          int_field(17, "background_type", 1),
          text_field(21, "background_a_name", "Sky"),
          flag_field(22, "background_a_scrollh", true),
          flag_field(23, "background_a_scrollv", true),
          int_field(24, "background_a_scrollh_speed", 3),
          int_field(25, "background_a_scrollv_speed", -4),
          flag_field(30, "background_b", true),
          text_field(31, "background_b_name", "Clouds"),
          flag_field(32, "background_b_scrollh", true),
          flag_field(33, "background_b_scrollv", true),
          int_field(34, "background_b_scrollh_speed", 5),
          int_field(35, "background_b_scrollv_speed", 6),
          terrain_special_flags_field({true, true, true, true}),
          int_field(41, "special_back_party", 21),
          int_field(42, "special_back_enemies", 22),
          int_field(43, "special_lateral_party", 23),
          int_field(44, "special_lateral_enemies", 24),
          int_field(45, "grid_location", 2),
          int_field(46, "grid_top_y", 96),
          int_field(47, "grid_elongation", 400),
          int_field(48, "grid_inclination", 2147483647),
          flag_field(200, "cext_damage_in_percent", true),
          flag_field(201, "cext_damage_can_kill", true)};
}

// The five rates all differ, so two rates read in the wrong order show up. The -50 makes one of
// them negative.
std::vector<FixtureField> attribute_fields() {
  return {text_field(1, "name", "Feuer"), int_field(2, "type", 1),     int_field(11, "a_rate", 310),
          int_field(12, "b_rate", 210),   int_field(13, "c_rate", 110), int_field(14, "d_rate", -50),
          int_field(15, "e_rate", 5)};
}

// The messages begin with a space that belongs to the text, so a reader that trims it gives
// another record. The hp and sp groups have the same layout with different numbers, 10, -15, 4, 2
// against 5, 8, 6, 3, which tells the groups apart. The count at id 200 equals the number of flags
// in the set at id 201, three here; change both together.
std::vector<FixtureField> state_fields() {
  return {text_field(1, "name", "Gift"),
          int_field(2, "type", 1),
          int_field(3, "color", 12),
          int_field(4, "priority", 99),
          int_field(5, "restriction", 1),
          int_field(11, "a_rate", 90),
          int_field(12, "b_rate", 70),
          int_field(13, "c_rate", 50),
          int_field(14, "d_rate", 20),
          int_field(15, "e_rate", 10),
          int_field(21, "hold_turn", 3),
          int_field(22, "auto_release_prob", 40),
          int_field(23, "release_by_damage", 60),
          int_field(30, "affect_type", 2),
          flag_field(31, "affect_attack", true),
          flag_field(32, "affect_defense", true),
          flag_field(33, "affect_spirit", true),
          flag_field(34, "affect_agility", true),
          int_field(35, "reduce_hit_ratio", 75),
          flag_field(36, "avoid_attacks", true),
          flag_field(37, "reflect_magic", true),
          flag_field(38, "cursed", true),
          int_field(39, "battler_animation_id", 7),
          flag_field(41, "restrict_skill", true),
          int_field(42, "restrict_skill_level", 30),
          flag_field(43, "restrict_magic", true),
          int_field(44, "restrict_magic_level", 40),
          int_field(45, "hp_change_type", 1),
          int_field(46, "sp_change_type", 1),
          text_field(51, "message_actor", " is poisoned!"),
          text_field(52, "message_enemy", " ist vergiftet!"),
          text_field(53, "message_already", " is already poisoned."),
          text_field(54, "message_affected", " suffers."),
          text_field(55, "message_recovery", " recovers."),
          int_field(61, "hp_change_max", 10),
          int_field(62, "hp_change_val", -15),
          int_field(63, "hp_change_map_steps", 4),
          int_field(64, "hp_change_map_val", 2),
          int_field(65, "sp_change_max", 5),
          int_field(66, "sp_change_val", 8),
          int_field(67, "sp_change_map_steps", 6),
          int_field(68, "sp_change_map_val", 3),
          count_field(200, 3),
          flag_set_field(201, "cext_immune_states", {true, false, true})};
}

// The bases are chosen so that derived numbers don't meet. Timings with bases 2 and 9 cover 2 to 8
// and 9 to 15, apart from their tempos 102 and 109. Frames with bases 1 and 30 hold cells of bases
// 1, 11, 30 and 40, so a timing or cell put in the wrong place can be recognised.
std::vector<FixtureField> animation_fields() {
  const FixtureElement timings[] = {animation_timing(1, 2), animation_timing(2, 9)};
  const FixtureElement frames[] = {animation_frame(1, 1), animation_frame(2, 30)};
  return {text_field(1, "name", "Blitz"),
          text_field(2, "animation_name", "thunder"),
          flag_field(3, "large", true),
          list_field(6, "timings", "AnimationTiming", timings),
          int_field(9, "scope", 1),
          int_field(10, "position", 0),
          list_field(12, "frames", "AnimationFrame", frames)};
}

// The command list stands between plain fields, at id 10, so reading must go on correctly after a
// nested list ends. Teleport x, y and facing are 14, 15 and 2, all different, to show swapped
// coordinates.
std::vector<FixtureField> battle_commands_fields() {
  const FixtureElement commands[] = {battle_command(1, "Attack", 1), battle_command(2, "Magie", 2)};
  return {int_field(2, "placement", 1),
          flag_field(4, "death_handler_unused", true),
          int_field(6, "row", 1),
          int_field(7, "battle_type", 2),
          flag_field(9, "unused_display_normal_parameters", false),
          list_field(10, "commands", "BattleCommand", commands),
          flag_field(15, "death_handler", true),
          int_field(16, "death_event", 12),
          int_field(20, "window_size", 1),
          int_field(24, "transparency", 1),
          flag_field(25, "death_teleport", true),
          int_field(26, "death_teleport_id", 3),
          int_field(27, "death_teleport_x", 14),
          int_field(28, "death_teleport_y", 15),
          int_field(29, "death_teleport_face", 2),
          int_field(200, "cext_default_atb_mode", 1),
          flag_field(201, "cext_enable_battle_row_command", false),
          flag_field(202, "cext_sequential_order", true),
          flag_field(203, "cext_disable_row_feature", true),
          int_field(204, "cext_fixed_actor_facing_direction", 2),
          int_field(205, "cext_fixed_enemy_facing_direction", 1)};
}

// Holds two lists side by side with different element types and lengths: two poses, with bases 1
// and 5, and a single weapon.
std::vector<FixtureField> battler_animation_fields() {
  const FixtureElement poses[] = {battler_pose(1, 1), battler_pose(2, 5)};
  const FixtureElement weapons[] = {
      {1, {text_field(1, "name", "Sword"), text_field(2, "weapon_name", "blades"), int_field(3, "weapon_index", 4)}}};
  return {text_field(1, "name", "Held"), int_field(2, "speed", 8), list_field(10, "poses", "BattlerAnimationPose", poses),
          list_field(11, "weapons", "BattlerAnimationWeapon", weapons)};
}

// The terrain numbers include both limits of a signed 16-bit value, and the lower passability
// bytes both limits of a byte. The three arrays have 5, 4 and 3 entries, so one taken for another
// differs in length as well.
std::vector<FixtureField> chipset_fields() {
  return {text_field(1, "name", "Dungeon"),
          text_field(2, "chipset_name", "dungeon_tiles"),
          i16_array_field(3, "terrain_data", {1, -2, 300, 32767, -32768}),
          bytes_field(4, "passable_data_lower", {0, 1, 15, 255}),
          bytes_field(5, "passable_data_upper", {31, 0, 16}),
          int_field(11, "animation_type", 1),
          int_field(12, "animation_speed", 2)};
}

// Each fixture is just its table passed on whole. A test that needs a changed record can edit the
// table's result and call record_fixture on it in the same way.
RecordFixture terrain_fixture() { return record_fixture(terrain_fields()); }
RecordFixture attribute_fixture() { return record_fixture(attribute_fields()); }
RecordFixture state_fixture() { return record_fixture(state_fields()); }
RecordFixture animation_fixture() { return record_fixture(animation_fields()); }
RecordFixture battle_commands_fixture() { return record_fixture(battle_commands_fields()); }
RecordFixture battler_animation_fixture() { return record_fixture(battler_animation_fields()); }
RecordFixture chipset_fixture() { return record_fixture(chipset_fields()); }

}  // namespace corvalen::test
