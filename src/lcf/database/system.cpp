/*
 * Reads the database's game-wide settings and the battle-test party members from either form of
 * the data, binary chunks or XML elements. Two constant tables tie each chunk id and element name
 * to a member, and the field readers hand one field at a time to the shared table readers together
 * with the record to fill. Rows for music and sound effects go into nested records, and the
 * battletest_data row goes into a list of TestBattler, which has its own table and readers.
 * Nothing is kept between calls, so a field that never arrives leaves its member at the default
 * from the header.
 */
#include "lcf/database/system.hpp"

#include "lcf/record/record_fields.hpp"

namespace corvalen::lcf {
namespace {

// One row serves both forms: chunk 12 and the element shield_id both fill TestBattler::shield_id,
// so a row changed for one form changes the other too. The record's own id has no row here, so
// neither field reader fills it from a field. A battler that stores only chunk 2 keeps actor_id 1
// and has no equipment.
constexpr RecordField<TestBattler> kTestBattlerFields[] = {
    {1, "actor_id", &TestBattler::actor_id},
    {2, "level", &TestBattler::level},
    {11, "weapon_id", &TestBattler::weapon_id},
    {12, "shield_id", &TestBattler::shield_id},
    {13, "armor_id", &TestBattler::armor_id},
    {14, "helmet_id", &TestBattler::helmet_id},
    {15, "accessory_id", &TestBattler::accessory_id},
};

// Chunks 21 and 26 hold an integer nothing keeps.
constexpr RecordField<System> kSystemFields[] = {
    {10, "ldb_id", &System::ldb_id},
    {11, "boat_name", &System::boat_name},
    {12, "ship_name", &System::ship_name},
    {13, "airship_name", &System::airship_name},
    {14, "boat_index", &System::boat_index},
    {15, "ship_index", &System::ship_index},
    {16, "airship_index", &System::airship_index},
    {17, "title_name", &System::title_name},
    {18, "gameover_name", &System::gameover_name},
    {19, "system_name", &System::system_name},
    {20, "system2_name", &System::system2_name},
    {21, "", DroppedInteger{}},
    {22, "party", &System::party},
    {26, "", DroppedInteger{}},
    {27, "menu_commands", &System::menu_commands},
    {31, "title_music", nested_record_field<&System::title_music, "Music">},
    {32, "battle_music", nested_record_field<&System::battle_music, "Music">},
    {33, "battle_end_music", nested_record_field<&System::battle_end_music, "Music">},
    {34, "inn_music", nested_record_field<&System::inn_music, "Music">},
    {35, "boat_music", nested_record_field<&System::boat_music, "Music">},
    {36, "ship_music", nested_record_field<&System::ship_music, "Music">},
    {37, "airship_music", nested_record_field<&System::airship_music, "Music">},
    {38, "gameover_music", nested_record_field<&System::gameover_music, "Music">},
    {41, "cursor_se", nested_record_field<&System::cursor_se, "Sound">},
    {42, "decision_se", nested_record_field<&System::decision_se, "Sound">},
    {43, "cancel_se", nested_record_field<&System::cancel_se, "Sound">},
    {44, "buzzer_se", nested_record_field<&System::buzzer_se, "Sound">},
    {45, "battle_se", nested_record_field<&System::battle_se, "Sound">},
    {46, "escape_se", nested_record_field<&System::escape_se, "Sound">},
    {47, "enemy_attack_se", nested_record_field<&System::enemy_attack_se, "Sound">},
    {48, "enemy_damaged_se", nested_record_field<&System::enemy_damaged_se, "Sound">},
    {49, "actor_damaged_se", nested_record_field<&System::actor_damaged_se, "Sound">},
    {50, "dodge_se", nested_record_field<&System::dodge_se, "Sound">},
    {51, "enemy_death_se", nested_record_field<&System::enemy_death_se, "Sound">},
    {52, "item_se", nested_record_field<&System::item_se, "Sound">},
    {61, "transition_out", &System::transition_out},
    {62, "transition_in", &System::transition_in},
    {63, "battle_start_fadeout", &System::battle_start_fadeout},
    {64, "battle_start_fadein", &System::battle_start_fadein},
    {65, "battle_end_fadeout", &System::battle_end_fadeout},
    {66, "battle_end_fadein", &System::battle_end_fadein},
    {71, "message_stretch", &System::message_stretch},
    {72, "font_id", &System::font_id},
    {81, "selected_condition", &System::selected_condition},
    {82, "selected_hero", &System::selected_hero},
    {84, "battletest_background", &System::battletest_background},
    {85, "battletest_data", record_list_field<&System::battletest_data>},
    {91, "save_count", &System::save_count},
    {94, "battletest_terrain", &System::battletest_terrain},
    {95, "battletest_formation", &System::battletest_formation},
    {96, "battletest_condition", &System::battletest_condition},
    {97, "equipment_setting", &System::equipment_setting},
    {98, "battletest_alt_terrain", &System::battletest_alt_terrain},
    {99, "show_frame", &System::show_frame},
    {100, "frame_name", &System::frame_name},
    {101, "invert_animations", &System::invert_animations},
    {111, "show_title", &System::show_title},
    {200, "cext_alternative_exp", &System::cext_alternative_exp},
    {201, "corvalen_battle_options", &System::corvalen_battle_options},
    {202, "cext_max_actor_hp", &System::cext_max_actor_hp},
    {203, "cext_max_enemy_hp", &System::cext_max_enemy_hp},
    {204, "cext_max_damage", &System::cext_max_damage},
    {205, "cext_max_exp", &System::cext_max_exp},
    {206, "cext_max_level", &System::cext_max_level},
    {207, "cext_max_savefiles", &System::cext_max_savefiles},
    {208, "cext_max_item_count", &System::cext_max_item_count},
    {209, "cext_variable_min_value", &System::cext_variable_min_value},
    {210, "cext_variable_max_value", &System::cext_variable_max_value},
    {211, "cext_max_actor_sp", &System::cext_max_actor_sp},
    {212, "cext_max_enemy_sp", &System::cext_max_enemy_sp},
    {213, "cext_max_stat_base_value", &System::cext_max_stat_base_value},
    {214, "cext_max_stat_battle_value", &System::cext_max_stat_battle_value},
    {215, "cext_use_rpg2k_battle_system", &System::cext_use_rpg2k_battle_system},
    {216, "corvalen_battle_use_rpg2ke_strings", &System::corvalen_battle_use_rpg2ke_strings},
    {217, "cext_use_rpg2k_battle_commands", &System::cext_use_rpg2k_battle_commands},
    {218, "cext_default_actorai", &System::cext_default_actorai},
    {219, "cext_default_enemyai", &System::cext_default_enemyai},
};

}  // namespace

// The parameter id is the chunk's id and hides the member TestBattler::id inside this body. Chunk
// 11, for instance, selects weapon_id whatever the battler's own id is. The table reader's result,
// error or bool, goes back unchanged.
LcfResult<bool> TestBattler::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kTestBattlerFields, *this, id, size, reader);
}

// Selects the row by element name instead of chunk id, from the same table as read_lcf_field, so
// both forms fill the same members.
LcfResult<bool> TestBattler::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kTestBattlerFields, *this, name, reader);
}

// Handles one chunk per call and writes straight into this record, so fields read earlier stay as
// they are. Chunk 22 replaces the default party of actor 1, while chunk 21 has a row with no
// member behind it, which leaves the record untouched.
LcfResult<bool> System::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kSystemFields, *this, id, size, reader);
}

// Takes one child element of a "System" element per call. read_xml passes this method on as its
// field handler, so its signature has to stay in step with what read_xml_nested_record accepts.
LcfResult<bool> System::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kSystemFields, *this, name, reader);
}

LcfResult<void> System::read_xml(XmlPullReader& reader) {
  // The text "System" is the element name to look for, and every field inside it goes through
  // read_xml_field and so through kSystemFields. If one such element sets save_count to 3 and a
  // second sets only font_id to 1, the record ends with both values.
  return read_xml_nested_record(*this, "System", reader, &System::read_xml_field);
}

}  // namespace corvalen::lcf
