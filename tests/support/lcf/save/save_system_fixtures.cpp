/*
 * Provides the title, system and screen sections of a save as tables, and as records read back
 * from the LCF bytes of those tables. Small builders make the nested music and sound records and
 * the sparse list of texts, which the system table then uses as ordinary fields. Because the
 * records come out of the reader, an edit to a table is enough to change all forms. A failed read
 * marks the running test as failed and yields a default record.
 */
#include "support/lcf/save/save_system_fixtures.hpp"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "support/lcf/lcf_builder.hpp"

namespace corvalen::test {
namespace {

// A music setting with every field off its default; `seed` keeps the
// twelve settings of the system apart.
FixtureField music_field(std::uint32_t chunk_id, std::string_view xml_name, int seed) {
  // The seed is added to a different base in each field, so neither two settings nor two fields of
  // one setting look alike. Seed 12 gives the name Theme12, fade-in 1012, volume 72, tempo 122 and
  // balance 32.
  const FixtureField fields[] = {
      text_field(1, "name", fmt::format("Theme{} \u66f2", seed)),
      int_field(2, "fadein", 1000 + seed),
      int_field(3, "volume", 60 + seed),
      int_field(4, "tempo", 110 + seed),
      int_field(5, "balance", 20 + seed),
  };
  return record_field(chunk_id, xml_name, "Music", fields);
}

FixtureField sound_field(std::uint32_t chunk_id, std::string_view xml_name, int seed) {
  // A sound has no chunk 2, the number a music setting uses for its fade-in; the other numbers
  // mean the same in both. Seed 12 gives Se12, volume 82, tempo 132 and balance 12.
  const FixtureField fields[] = {
      text_field(1, "name", fmt::format("Se{}", seed)),
      int_field(3, "volume", 70 + seed),
      int_field(4, "tempo", 120 + seed),
      int_field(5, "balance", seed),
  };
  return record_field(chunk_id, xml_name, "Sound", fields);
}

// The sparse layout built by hand: before a non-empty text that follows k
// empty ones, the five BER bytes of 2^35 - k; then its length and bytes.
// In XML one "item" per non-empty text, numbered from 1. No trailing empty
// texts, which the writer drops.
FixtureField sparse_texts_field(std::uint32_t chunk_id, std::string_view xml_name,
                                std::initializer_list<std::string_view> texts) {
  LcfBuilder data;
  std::string items;
  // Length of the run of empty texts since the last one written. It is 64 bits wide like the
  // marker computed from it, as 2^35 does not fit in 32 bits.
  std::uint64_t empty_run = 0;
  int position = 0;
  for (const std::string_view text : texts) {
    // Counted before the empty texts are skipped, so the XML ids keep the gaps: in the system
    // table the second and fifth texts get the ids 2 and 5.
    ++position;
    if (text.empty()) {
      ++empty_run;
      continue;
    }
    if (empty_run > 0) {
      // One empty text gives the bytes FF FF FF FF 7F, two give FF FF FF FF 7E. The low 32 bits of
      // the marker equal -k, so a reader working with 32-bit signed numbers sees -1 or -2, which
      // cannot be mistaken for a length.
      const std::uint64_t marker = (std::uint64_t{1} << 35) - empty_run;
      // Five groups of seven bits, highest first. The groups at shifts 28 to 7 carry the high bit
      // that says more follows; the one at shift 0 goes without it and ends the number.
      for (int shift = 28; shift >= 0; shift -= 7) {
        const auto group = static_cast<std::uint8_t>((marker >> shift) & 0x7F);
        data.raw({static_cast<std::uint8_t>(shift > 0 ? group | 0x80 : group)});
      }
      // Without the reset the next non-empty text would get a marker again, even with no empty
      // text in front of it.
      empty_run = 0;
    }
    // The length is in bytes, not characters: the last text of the system table has four letters
    // but is 6 bytes long, as two of them take two bytes each in UTF-8.
    data.ber(static_cast<std::uint32_t>(text.size())).text(text);
    // The text goes in as it stands, so texts passed here must not contain characters that XML
    // needs escaped, such as & or <.
    items += fmt::format(R"(<item id="{}">{}</item>)", position, text);
  }
  return {chunk_id, std::string(xml_name), std::move(data), std::move(items)};
}

// The failure is recorded without stopping the test, and the default record stands in for the
// value that is missing then.
template <typename Record>
Record read_fixture_record(const std::vector<FixtureField>& fields) {
  const auto record = read_lcf_fixture<Record>(record_fixture(fields).lcf);
  if (!record) ADD_FAILURE() << record.error().format_message();
  return record.value_or(Record{});
}

// Paired by position with hook_flags in save_system_fields; a name added here needs a value at the
// same place there.
constexpr std::array<std::string_view, 4> kHookFlagNames = {"user_event", "create_window", "destroy_window",
                                                            "text_rendering"};

}  // namespace

// The fraction .515625 is 33/64, which a double holds exactly, so the time stamp suffers no
// rounding. The four face ids differ, and the last is negative to check that the sign survives.
std::vector<FixtureField> save_title_fields() {
  return {
      real_field(1, "timestamp", 45000.515625),
      text_field(11, "hero_name", "Alex \u52c7\u8005"),
      int_field(12, "hero_level", 12),
      int_field(13, "hero_hp", 345),
      text_field(21, "face1_name", "Faces1"),
      int_field(22, "face1_id", 1),
      text_field(23, "face2_name", "Faces2"),
      int_field(24, "face2_id", 2),
      text_field(25, "face3_name", "Faces3"),
      int_field(26, "face3_id", 3),
      text_field(27, "face4_name", "Faces4"),
      int_field(28, "face4_id", -4),
  };
}

std::vector<FixtureField> save_system_fields() {
  // Three flags are on and destroy_window is off, so a reader that fills all of them alike, or
  // reverses their order, gives a different result.
  const bool hook_flags[] = {true, true, false, true};
  // The counts in chunks 31 and 33 are written by hand and must match the three switches and three
  // variables after them; the sparse texts have no count. Music seeds are the chunk number minus
  // 70 and sound seeds the number minus 90, so a setting read into the wrong member shows by its
  // values. The last transition byte, 200, would turn into -56 if read as signed. The four
  // permissions in chunks 121 to 124 are false because a flag off its default can have just one
  // value.
  return {
      int_field(1, "scene", 5),
      int_field(11, "frame_count", 123456789),
      text_field(21, "graphics_name", "System2"),
      int_field(22, "message_stretch", 1),
      int_field(23, "font_id", 1),
      count_field(31, 3),
      flag_set_field(32, "switches", {true, false, true}),
      count_field(33, 3),
      i32_array_field(34, "variables", {7, -1, 100000}),
      sparse_texts_field(36, "maniac_strings", {"", "Name", "", "", "\u00d6d\u00f6n"}),
      int_field(41, "message_transparent", 1),
      int_field(42, "message_position", 0),
      int_field(43, "message_prevent_overlap", 0),
      int_field(44, "message_continue_events", 1),
      int_field(45, "maniac_message_window_width", 320),
      int_field(46, "maniac_message_window_height", 80),
      text_field(47, "maniac_message_font_name", "Gothic"),
      int_field(48, "maniac_message_font_size", 12),
      bit_flags_field(50, "maniac_message_hook_flags", "SaveSystem_ManiacMessageHook_Flags", kHookFlagNames,
                      hook_flags),
      text_field(51, "face_name", "Actor1"),
      int_field(52, "face_id", 6),
      flag_field(53, "face_right", true),
      flag_field(54, "face_flip", true),
      flag_field(55, "event_message_active", true),
      flag_field(61, "music_stopping", true),
      int_field(64, "maniac_message_face_width", 96),
      int_field(65, "maniac_message_face_height", 64),
      int_field(66, "maniac_message_hook_common_event_id", 9),
      int_field(67, "maniac_message_hook_callback_system_variable", 10),
      int_field(68, "maniac_message_hook_callback_system_string_variable", 11),
      int_field(69, "maniac_message_hook_callback_user_variable", 12),
      int_field(70, "maniac_message_hook_callback_user_string_variable", 13),
      music_field(71, "title_music", 1),
      music_field(72, "battle_music", 2),
      music_field(73, "battle_end_music", 3),
      music_field(74, "inn_music", 4),
      music_field(75, "current_music", 5),
      music_field(76, "before_vehicle_music", 6),
      music_field(77, "before_battle_music", 7),
      music_field(78, "stored_music", 8),
      music_field(79, "boat_music", 9),
      music_field(80, "ship_music", 10),
      music_field(81, "airship_music", 11),
      music_field(82, "gameover_music", 12),
      sound_field(91, "cursor_se", 1),
      sound_field(92, "decision_se", 2),
      sound_field(93, "cancel_se", 3),
      sound_field(94, "buzzer_se", 4),
      sound_field(95, "battle_se", 5),
      sound_field(96, "escape_se", 6),
      sound_field(97, "enemy_attack_se", 7),
      sound_field(98, "enemy_damaged_se", 8),
      sound_field(99, "actor_damaged_se", 9),
      sound_field(100, "dodge_se", 10),
      sound_field(101, "enemy_death_se", 11),
      sound_field(102, "item_se", 12),
      byte_field(111, "transition_out", 0),
      byte_field(112, "transition_in", 1),
      byte_field(113, "battle_start_fadeout", 2),
      byte_field(114, "battle_start_fadein", 3),
      byte_field(115, "battle_end_fadeout", 4),
      byte_field(116, "battle_end_fadein", 200),
      flag_field(121, "teleport_allowed", false),
      flag_field(122, "escape_allowed", false),
      flag_field(123, "save_allowed", false),
      flag_field(124, "menu_allowed", false),
      text_field(125, "background", "Grass"),
      int_field(131, "save_count", 4),
      int_field(132, "save_slot", 3),
      int_field(133, "maniac_battle_origin", 2),
      int_field(136, "maniac_frameskip", 1),
      int_field(137, "maniac_picture_limit", 2000),
      bytes_field(138, "maniac_options", {1, 0, 255}),
      bytes_field(139, "maniac_joypad_bindings", {7, 8}),
      int_field(140, "atb_mode", 1),
      int_field(142, "maniac_message_spacing_char", -2),
      int_field(143, "maniac_message_spacing_line", 4),
  };
}

// The target tints are integers while the current ones are reals, so the two groups need different
// field builders despite their similar names. The real 1e-3 has no exact binary form, so it also
// tests that the XML text keeps enough digits, and pan_y is the largest 32-bit signed number,
// which any narrower or wider-by-one handling would break.
std::vector<FixtureField> save_screen_fields() {
  return {
      int_field(1, "tint_finish_red", 0),
      int_field(2, "tint_finish_green", 50),
      int_field(3, "tint_finish_blue", 150),
      int_field(4, "tint_finish_sat", 200),
      real_field(11, "tint_current_red", 99.5),
      real_field(12, "tint_current_green", 12.125),
      real_field(13, "tint_current_blue", -0.25),
      real_field(14, "tint_current_sat", 1e-3),
      int_field(15, "tint_time_left", 30),
      flag_field(20, "flash_continuous", true),
      int_field(21, "flash_red", 31),
      int_field(22, "flash_green", -1),
      int_field(23, "flash_blue", 16),
      real_field(24, "flash_current_level", 31.0),
      int_field(25, "flash_time_left", 8),
      flag_field(30, "shake_continuous", true),
      int_field(31, "shake_strength", 5),
      int_field(32, "shake_speed", 6),
      int_field(33, "shake_position", -7),
      int_field(34, "shake_position_y", 3),
      int_field(35, "shake_time_left", 60),
      int_field(41, "pan_x", -16),
      int_field(42, "pan_y", 2147483647),
      int_field(43, "battleanim_id", 12),
      int_field(44, "battleanim_target", 4),
      int_field(45, "battleanim_frame", 9),
      flag_field(46, "battleanim_active", true),
      flag_field(47, "battleanim_global", true),
      int_field(48, "weather", 2),
      int_field(49, "weather_strength", 1),
  };
}

// These three are single sections, not list elements, so there is no id to set after the read.
// Each call reads its table again and returns a separate record that a test may change freely.
lcf::SaveTitle nondefault_save_title() { return read_fixture_record<lcf::SaveTitle>(save_title_fields()); }
lcf::SaveSystem nondefault_save_system() { return read_fixture_record<lcf::SaveSystem>(save_system_fields()); }
lcf::SaveScreen nondefault_save_screen() { return read_fixture_record<lcf::SaveScreen>(save_screen_fields()); }

}  // namespace corvalen::test
