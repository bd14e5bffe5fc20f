#include "lcf/database/system.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace corvalen::lcf {
namespace {

// One field of a record: its LCF chunk id, its XML element name and its
// member. The readers of both forms look fields up in the same tables.
template <typename Record, typename Field>
struct NamedField {
  std::int32_t id;
  std::string_view name;
  Field Record::*member;
};

template <typename Field>
using SystemField = NamedField<System, Field>;

constexpr auto kSystemIntegers = std::to_array<SystemField<std::int32_t>>({
    {10, "ldb_id", &System::ldb_id},
    {14, "boat_index", &System::boat_index},
    {15, "ship_index", &System::ship_index},
    {16, "airship_index", &System::airship_index},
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
    {91, "save_count", &System::save_count},
    {94, "battletest_terrain", &System::battletest_terrain},
    {95, "battletest_formation", &System::battletest_formation},
    {96, "battletest_condition", &System::battletest_condition},
    {97, "equipment_setting", &System::equipment_setting},
    {98, "battletest_alt_terrain", &System::battletest_alt_terrain},
    {200, "cext_alternative_exp", &System::cext_alternative_exp},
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
    {218, "cext_default_actorai", &System::cext_default_actorai},
    {219, "cext_default_enemyai", &System::cext_default_enemyai},
});

constexpr auto kSystemTexts = std::to_array<SystemField<std::string>>({
    {11, "boat_name", &System::boat_name},
    {12, "ship_name", &System::ship_name},
    {13, "airship_name", &System::airship_name},
    {17, "title_name", &System::title_name},
    {18, "gameover_name", &System::gameover_name},
    {19, "system_name", &System::system_name},
    {20, "system2_name", &System::system2_name},
    {84, "battletest_background", &System::battletest_background},
    {100, "frame_name", &System::frame_name},
});

constexpr auto kSystemFlags = std::to_array<SystemField<bool>>({
    {99, "show_frame", &System::show_frame},
    {101, "invert_animations", &System::invert_animations},
    {111, "show_title", &System::show_title},
    {215, "cext_use_rpg2k_battle_system", &System::cext_use_rpg2k_battle_system},
    {216, "corvalen_battle_use_rpg2ke_strings", &System::corvalen_battle_use_rpg2ke_strings},
    {217, "cext_use_rpg2k_battle_commands", &System::cext_use_rpg2k_battle_commands},
});

constexpr auto kSystemArrays = std::to_array<SystemField<std::vector<std::int16_t>>>({
    {22, "party", &System::party},
    {27, "menu_commands", &System::menu_commands},
    {201, "corvalen_battle_options", &System::corvalen_battle_options},
});

constexpr auto kSystemMusics = std::to_array<SystemField<Music>>({
    {31, "title_music", &System::title_music},
    {32, "battle_music", &System::battle_music},
    {33, "battle_end_music", &System::battle_end_music},
    {34, "inn_music", &System::inn_music},
    {35, "boat_music", &System::boat_music},
    {36, "ship_music", &System::ship_music},
    {37, "airship_music", &System::airship_music},
    {38, "gameover_music", &System::gameover_music},
});

constexpr auto kSystemSounds = std::to_array<SystemField<Sound>>({
    {41, "cursor_se", &System::cursor_se},
    {42, "decision_se", &System::decision_se},
    {43, "cancel_se", &System::cancel_se},
    {44, "buzzer_se", &System::buzzer_se},
    {45, "battle_se", &System::battle_se},
    {46, "escape_se", &System::escape_se},
    {47, "enemy_attack_se", &System::enemy_attack_se},
    {48, "enemy_damaged_se", &System::enemy_damaged_se},
    {49, "actor_damaged_se", &System::actor_damaged_se},
    {50, "dodge_se", &System::dodge_se},
    {51, "enemy_death_se", &System::enemy_death_se},
    {52, "item_se", &System::item_se},
});

constexpr auto kTestBattlerIntegers = std::to_array<NamedField<TestBattler, std::int32_t>>({
    {1, "actor_id", &TestBattler::actor_id},
    {2, "level", &TestBattler::level},
    {11, "weapon_id", &TestBattler::weapon_id},
    {12, "shield_id", &TestBattler::shield_id},
    {13, "armor_id", &TestBattler::armor_id},
    {14, "helmet_id", &TestBattler::helmet_id},
    {15, "accessory_id", &TestBattler::accessory_id},
});

// The member of `record` that `table` gives for the chunk id or element name
// `key`; null when the table has none.
template <typename Record, typename Field, std::size_t N, typename Key>
Field* find_field(Record& record, const std::array<NamedField<Record, Field>, N>& table, Key key) {
  for (const auto& field : table) {
    if constexpr (std::is_same_v<Key, std::int32_t>) {
      if (field.id == key) return &(record.*field.member);
    } else {
      if (field.name == key) return &(record.*field.member);
    }
  }
  return nullptr;
}

}  // namespace

LcfResult<bool> TestBattler::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  auto* field = find_field(*this, kTestBattlerIntegers, id);
  if (field == nullptr) return false;
  return lcf_field_handled(read_lcf_int_field(*field, reader, size));
}

LcfResult<bool> TestBattler::read_xml_field(std::string_view name, XmlPullReader& reader) {
  auto* field = find_field(*this, kTestBattlerIntegers, name);
  if (field == nullptr) return false;
  return read_xml_value(*field, reader, parse_xml_i32);
}

LcfResult<void> read_lcf_test_battlers(std::vector<TestBattler>& list, LcfReader& reader) {
  return read_lcf_record_list(list, &TestBattler::id, &TestBattler::read_lcf_field, reader);
}

LcfResult<bool> System::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  if (auto* field = find_field(*this, kSystemIntegers, id)) {
    return lcf_field_handled(read_lcf_int_field(*field, reader, size));
  }
  if (auto* field = find_field(*this, kSystemTexts, id)) {
    return lcf_field_handled(read_lcf_string_field(*field, reader, size));
  }
  if (auto* field = find_field(*this, kSystemFlags, id)) {
    return lcf_field_handled(read_lcf_bool_field(*field, reader, size));
  }
  if (auto* field = find_field(*this, kSystemArrays, id)) {
    return lcf_field_handled(read_lcf_i16_array_field(*field, reader, size));
  }
  if (auto* field = find_field(*this, kSystemMusics, id)) return lcf_field_handled(read_lcf_music(*field, reader));
  if (auto* field = find_field(*this, kSystemSounds, id)) return lcf_field_handled(read_lcf_sound(*field, reader));
  switch (id) {
    // Integers nothing keeps.
    case 21:
    case 26: return lcf_field_handled(skip_lcf_ber(reader));
    case 85: return lcf_field_handled(read_lcf_test_battlers(battletest_data, reader));
    default: return false;
  }
}

LcfResult<bool> System::read_xml_field(std::string_view name, XmlPullReader& reader) {
  if (auto* field = find_field(*this, kSystemIntegers, name)) return read_xml_value(*field, reader, parse_xml_i32);
  if (auto* field = find_field(*this, kSystemTexts, name)) return read_xml_value(*field, reader, parse_xml_string);
  if (auto* field = find_field(*this, kSystemFlags, name)) return read_xml_value(*field, reader, parse_xml_flag);
  if (auto* field = find_field(*this, kSystemArrays, name)) {
    return read_xml_value(*field, reader, parse_xml_i16_list);
  }
  if (auto* field = find_field(*this, kSystemMusics, name)) return xml_field_handled(read_xml_music(*field, reader));
  if (auto* field = find_field(*this, kSystemSounds, name)) return xml_field_handled(read_xml_sound(*field, reader));
  if (name == "battletest_data") return xml_field_handled(read_xml_list(battletest_data, reader));
  return false;
}

LcfResult<void> System::read_xml(XmlPullReader& reader) {
  return read_xml_nested_record(*this, "System", reader, &System::read_xml_field);
}

}  // namespace corvalen::lcf
