// The database's game-wide settings: vehicle and screen graphics, the
// starting party and menu, the music of each situation and the system sound
// effects, screen transitions, the battle-test setup, display options, the
// engine mark `ldb_id` and the engine's own extension settings. Read only,
// never written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/map/music.hpp"
#include "lcf/xml/xml.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

// One member of the battle-test party.
struct TestBattler {
  std::int32_t id = 0;
  std::int32_t actor_id = 1;
  std::int32_t level = 1;
  // Equipment; 0 is none.
  std::int32_t weapon_id = 0;
  std::int32_t shield_id = 0;
  std::int32_t armor_id = 0;
  std::int32_t helmet_id = 0;
  std::int32_t accessory_id = 0;

  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  // The equipment fields are direct children, like actor_id and level.
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const TestBattler&, const TestBattler&) = default;
};

template <> struct XmlListItem<TestBattler> : XmlRecordListItem<TestBattler, "TestBattler"> {};

// The engine mark of an RPG Maker 2003 database; any other ldb_id is taken
// as RPG Maker 2000.
inline constexpr std::int32_t kLdbId2003 = 2003;

// Limits and AI settings of -1 are unset: the game code then applies the
// engine's own value. Values are stored as read, without range checks.
struct System {
  std::int32_t ldb_id = 0;
  std::string boat_name{};
  std::string ship_name{};
  std::string airship_name{};
  std::int32_t boat_index = 0;
  std::int32_t ship_index = 0;
  std::int32_t airship_index = 0;
  std::string title_name{};
  std::string gameover_name{};
  std::string system_name{};
  std::string system2_name{};
  std::vector<std::int16_t> party{1};
  std::vector<std::int16_t> menu_commands{1};
  Music title_music{};
  Music battle_music{};
  Music battle_end_music{};
  Music inn_music{};
  Music boat_music{};
  Music ship_music{};
  Music airship_music{};
  Music gameover_music{};
  Sound cursor_se{};
  Sound decision_se{};
  Sound cancel_se{};
  Sound buzzer_se{};
  Sound battle_se{};
  Sound escape_se{};
  Sound enemy_attack_se{};
  Sound enemy_damaged_se{};
  Sound actor_damaged_se{};
  Sound dodge_se{};
  Sound enemy_death_se{};
  Sound item_se{};
  std::int32_t transition_out = 0;
  std::int32_t transition_in = 0;
  std::int32_t battle_start_fadeout = 0;
  std::int32_t battle_start_fadein = 0;
  std::int32_t battle_end_fadeout = 0;
  std::int32_t battle_end_fadein = 0;
  std::int32_t message_stretch = 0;
  std::int32_t font_id = 0;
  std::int32_t selected_condition = 0;
  std::int32_t selected_hero = 0;
  std::string battletest_background{};
  std::vector<TestBattler> battletest_data{};
  std::int32_t save_count = 0;
  std::int32_t battletest_terrain = 0;
  std::int32_t battletest_formation = 0;
  std::int32_t battletest_condition = 0;
  std::int32_t equipment_setting = 0;
  std::int32_t battletest_alt_terrain = -1;
  bool show_frame = false;
  std::string frame_name{};
  bool invert_animations = false;
  bool show_title = true;
  std::int32_t cext_alternative_exp = 0;
  std::vector<std::int16_t> corvalen_battle_options{0, 1, 2};
  std::int32_t cext_max_actor_hp = -1;
  std::int32_t cext_max_enemy_hp = -1;
  std::int32_t cext_max_damage = -1;
  std::int32_t cext_max_exp = -1;
  std::int32_t cext_max_level = -1;
  std::int32_t cext_max_savefiles = 15;
  std::int32_t cext_max_item_count = -1;
  std::int32_t cext_variable_min_value = 0;
  std::int32_t cext_variable_max_value = 0;
  std::int32_t cext_max_actor_sp = -1;
  std::int32_t cext_max_enemy_sp = -1;
  std::int32_t cext_max_stat_base_value = -1;
  std::int32_t cext_max_stat_battle_value = -1;
  bool cext_use_rpg2k_battle_system = false;
  bool corvalen_battle_use_rpg2ke_strings = false;
  bool cext_use_rpg2k_battle_commands = false;
  std::int32_t cext_default_actorai = -1;
  std::int32_t cext_default_enemyai = -1;

  // Chunks 21 and 26 hold one integer that is read and dropped.
  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);
  // The children of the database's "system" element: each "System" child is
  // read into this record in place, so fields it lacks keep their values.
  LcfResult<void> read_xml(XmlPullReader& reader);

  friend bool operator==(const System&, const System&) = default;
};

}  // namespace corvalen::lcf
