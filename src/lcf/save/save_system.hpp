// The saved system state of a game (section 101): the scene it was saved
// in, the frame count, the switches, variables and string variables, the
// message and face settings, the system graphic, the music and sound
// settings, the screen transitions, the access flags, the save counters,
// the RPG Maker 2003 battle mode and the settings of the Maniac patch.
// A default SaveSystem is also the system state a new game starts from.
//
// The writer leaves out each field equal to its default, except the scene,
// the switch and variable lists, the 24 music and sound settings and the six
// transitions, which are always written. The battle mode exists only in RPG
// Maker 2003 saves and is written only with the writer's 2003 setting. The
// XML form is read only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/text/encoding.hpp"
#include "lcf/reader/flag_set.hpp"
#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/reader/lcf_writer.hpp"
#include "lcf/map/music.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

// Which message events the Maniac patch hands to its hook common event.
// Packed into one byte in this order, bit 0 first; none is 2003-only.
struct SaveSystemManiacMessageHookFlags {
  bool user_event = false;
  bool create_window = false;
  bool destroy_window = false;
  bool text_rendering = false;

  friend bool operator==(const SaveSystemManiacMessageHookFlags&,
                         const SaveSystemManiacMessageHookFlags&) = default;
};

struct SaveSystem {
  std::int32_t scene = 0;
  std::int32_t frame_count = 0;
  // The system graphic.
  std::string graphics_name{};
  std::int32_t message_stretch = 0;
  std::int32_t font_id = 0;
  // Switch i + 1 and variable i + 1 at index i.
  FlagSet switches{};
  std::vector<std::int32_t> variables{};
  // The Maniac string variables, variable i + 1 at index i.
  std::vector<std::string> maniac_strings{};
  std::int32_t message_transparent = 0;
  std::int32_t message_position = 2;
  std::int32_t message_prevent_overlap = 1;
  std::int32_t message_continue_events = 0;
  std::int32_t maniac_message_window_width = 0;
  std::int32_t maniac_message_window_height = 0;
  std::string maniac_message_font_name{};
  std::int32_t maniac_message_font_size = 0;
  SaveSystemManiacMessageHookFlags maniac_message_hook_flags{};
  std::string face_name{};
  std::int32_t face_id = 0;
  bool face_right = false;
  bool face_flip = false;
  bool event_message_active = false;
  bool music_stopping = false;
  std::int32_t maniac_message_face_width = 48;
  std::int32_t maniac_message_face_height = 48;
  std::int32_t maniac_message_hook_common_event_id = 0;
  std::int32_t maniac_message_hook_callback_system_variable = 0;
  std::int32_t maniac_message_hook_callback_system_string_variable = 0;
  std::int32_t maniac_message_hook_callback_user_variable = 0;
  std::int32_t maniac_message_hook_callback_user_string_variable = 0;
  // Empty names and "(OFF)" both mean no music: the title, battle and
  // vehicle themes of a new game are empty, the music playing and the
  // memorised ones "(OFF)"; every sound effect is empty.
  Music title_music = {.name = ""};
  Music battle_music = {.name = ""};
  Music battle_end_music = {.name = ""};
  Music inn_music = {.name = ""};
  // The music playing.
  Music current_music = {.name = "(OFF)"};
  Music before_vehicle_music = {.name = "(OFF)"};
  Music before_battle_music = {.name = "(OFF)"};
  // The memorised music.
  Music stored_music = {.name = "(OFF)"};
  Music boat_music = {.name = ""};
  Music ship_music = {.name = ""};
  Music airship_music = {.name = ""};
  Music gameover_music = {.name = ""};
  Sound cursor_se = {.name = ""};
  Sound decision_se = {.name = ""};
  Sound cancel_se = {.name = ""};
  Sound buzzer_se = {.name = ""};
  Sound battle_se = {.name = ""};
  Sound escape_se = {.name = ""};
  Sound enemy_attack_se = {.name = ""};
  Sound enemy_damaged_se = {.name = ""};
  Sound actor_damaged_se = {.name = ""};
  Sound dodge_se = {.name = ""};
  Sound enemy_death_se = {.name = ""};
  Sound item_se = {.name = ""};
  // Screen transition types; 255 is the game's default.
  std::uint8_t transition_out = 255;
  std::uint8_t transition_in = 255;
  std::uint8_t battle_start_fadeout = 255;
  std::uint8_t battle_start_fadein = 255;
  std::uint8_t battle_end_fadeout = 255;
  std::uint8_t battle_end_fadein = 255;
  bool teleport_allowed = true;
  bool escape_allowed = true;
  bool save_allowed = true;
  bool menu_allowed = true;
  // The battle background.
  std::string background{};
  std::int32_t save_count = 0;
  std::int32_t save_slot = 1;
  std::int32_t maniac_battle_origin = 0;
  std::int32_t maniac_frameskip = 0;
  std::int32_t maniac_picture_limit = 0;
  Bytes maniac_options{};
  Bytes maniac_joypad_bindings{};
  // RPG Maker 2003 only.
  std::int32_t atb_mode = 0;
  std::int32_t maniac_message_spacing_char = 0;
  std::int32_t maniac_message_spacing_line = 0;

  // The chunk ids of the fields above; the counts of switches and
  // variables (31, 33) are read and dropped, the lists take their length
  // from their own chunks. Other ids are not handled.
  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  // The field names above; other names are not handled.
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  // The exact byte count write_lcf appends: texts measured in the writer's
  // encoding, the battle mode counted only with its 2003 setting, the
  // closing 0 included.
  std::uint32_t lcf_size(const LcfWriter& writer) const;
  void write_lcf(LcfWriter& writer) const;

  friend bool operator==(const SaveSystem&, const SaveSystem&) = default;
};

}  // namespace corvalen::lcf
