/*
 * Holds one table of values per record and derives the record itself by running the table's LCF
 * bytes through the reader, instead of writing the values a second time. A changed table value
 * therefore reaches the bytes, the XML and the record together. Element ids are the exception: a
 * table has no place for them, so the functions for pictures, actors and targets set them after
 * the read. A read that fails is reported to the running test and leaves a default record, so
 * these functions belong inside a test.
 */
#include "support/lcf/save/save_party_fixtures.hpp"

#include <array>
#include <string_view>

#include "support/lcf/save/save_event_fixtures.hpp"

namespace corvalen::test {
namespace {

// Paired by position with the values below, the first name being bit 0. The true values stand at
// bits 1, 2, 4 and 6, so the set as a number is 2 + 4 + 16 + 64 = 86.
constexpr std::array<std::string_view, 7> kPictureFlagNames = {
    "erase_on_map_change", "erase_on_battle_end", "unused_bit",        "unused_bit2",
    "affected_by_tint",    "affected_by_flash",   "affected_by_shake",
};

// Each default flipped except bit 0, whose false also differs from its
// default true.
constexpr std::array<bool, 7> kPictureFlags = {false, true, true, false, true, false, true};

// Goes from table to bytes to record, so the result shows what the LCF reader makes of the table.
template <typename Record>
Record read_fixture(const std::vector<FixtureField>& fields) {
  auto record = read_lcf_fixture<Record>(record_fixture(fields).lcf);
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
  // function that returns a record. The error text is asked for just when the check fails.
  EXPECT_TRUE(record) << record.error().format_message();
  // After a failed read there is no value to take, so the caller gets a default record and the
  // test goes on, already marked as failed.
  return record.value_or(Record{});
}

}  // namespace

// The chunk numbers have gaps, for example from 16 to 18 and from 36 to 41, so a number must not
// be worked out from a field's place in the list. The image bytes include 255 and end in 0, which
// shows up a reader that treats them as signed numbers or as a text ending at 0.
std::vector<FixtureField> save_picture_fields() {
  return {
      text_field(1, "name", "Sunset \u65e5"),
      real_field(2, "start_x", 12.5),
      real_field(3, "start_y", -3.25),
      real_field(4, "current_x", 40.75),
      real_field(5, "current_y", 0.001),
      flag_field(6, "fixed_to_map", true),
      real_field(7, "current_magnify", 150.5),
      real_field(8, "current_top_trans", 25.0),
      flag_field(9, "use_transparent_color", true),
      real_field(10, "maniac_current_magnify_height", 80.0),
      real_field(11, "current_red", 90.0),
      real_field(12, "current_green", 110.0),
      real_field(13, "current_blue", 0.0),
      real_field(14, "current_sat", 50.0),
      int_field(15, "effect_mode", 3),
      real_field(16, "current_effect_power", 7.5),
      real_field(18, "current_bot_trans", 12.0),
      int_field(19, "spritesheet_cols", 4),
      int_field(20, "spritesheet_rows", 2),
      int_field(21, "spritesheet_frame", 5),
      int_field(22, "spritesheet_speed", 6),
      int_field(23, "frames", 77),
      flag_field(24, "spritesheet_play_once", true),
      int_field(25, "map_layer", 0),
      int_field(26, "battle_layer", 3),
      bit_flags_field(27, "flags", "SavePicture_Flags", kPictureFlagNames, kPictureFlags),
      bytes_field(28, "maniac_image_data", {1, 2, 255, 0}),
      real_field(31, "finish_x", 100.25),
      real_field(32, "finish_y", -8.5),
      int_field(33, "finish_magnify", 0),
      int_field(34, "finish_top_trans", 40),
      int_field(35, "finish_bot_trans", 60),
      int_field(36, "maniac_finish_magnify_height", 150),
      int_field(41, "finish_red", 0),
      int_field(42, "finish_green", 50),
      int_field(43, "finish_blue", 200),
      int_field(44, "finish_sat", -1),
      int_field(46, "finish_effect_power", 9),
      int_field(51, "time_left", 30),
      real_field(52, "current_rotation", 45.5),
      int_field(53, "current_waver", 2),
      int_field(200, "cext_flip", 1),
      int_field(201, "cext_blend_mode", 2),
      int_field(202, "cext_type", 3),
  };
}

// Chunks 51 and 81 hold the lengths of the arrays after them and have no XML name: three skills
// give 3, two states give 2. They are plain numbers here, so a changed array needs its count
// changed by hand. The skill 300 does not fit in one byte, so it also tests that both bytes of an
// element are kept.
std::vector<FixtureField> save_actor_fields() {
  return {
      text_field(1, "name", "Alex"),
      text_field(2, "title", ""),
      text_field(11, "sprite_name", "Hero2"),
      int_field(12, "sprite_id", 3),
      int_field(13, "transparency", 2),
      text_field(21, "face_name", "Face \u9854"),
      int_field(22, "face_id", 5),
      int_field(31, "level", 0),
      int_field(32, "exp", 3400),
      int_field(33, "hp_mod", 0),
      int_field(34, "sp_mod", 25),
      int_field(41, "attack_mod", 3),
      int_field(42, "defense_mod", -2),
      int_field(43, "spirit_mod", 4),
      int_field(44, "agility_mod", 5),
      count_field(51, 3),
      i16_array_field(52, "skills", {1, 5, 300}),
      i16_array_field(61, "equipped", {12, 0, 7, 0, 30}),
      int_field(71, "current_hp", 120),
      int_field(72, "current_sp", 0),
      i32_array_field(80, "battle_commands", {1, 2, -1, 5}),
      count_field(81, 2),
      i16_array_field(82, "status", {0, 3}),
      flag_field(83, "changed_battle_commands", true),
      int_field(90, "class_id", 2),
      int_field(91, "row", 1),
      flag_field(92, "two_weapon", true),
      flag_field(93, "lock_equipment", true),
      flag_field(94, "auto_battle", true),
      flag_field(95, "super_guard", true),
      int_field(96, "battler_animation", 4),
  };
}

// The count 2 in chunk 11 covers three parallel arrays: item 3 has count 5 and usage 0, item 17
// has count 99 and usage 2. An item added to one array has to be added to the other two and to the
// count. The battle totals agree as well, 2 defeats + 3 escapes + 5 victories making 10 battles.
std::vector<FixtureField> save_inventory_fields() {
  return {
      count_field(1, 3),
      i16_array_field(2, "party", {1, 4, 2}),
      count_field(11, 2),
      i16_array_field(12, "item_ids", {3, 17}),
      bytes_field(13, "item_counts", {5, 99}),
      bytes_field(14, "item_usage", {0, 2}),
      int_field(21, "gold", 12345),
      int_field(23, "timer1_frames", 600),
      flag_field(24, "timer1_active", true),
      flag_field(25, "timer1_visible", true),
      flag_field(26, "timer1_battle", true),
      int_field(27, "timer2_frames", 1200),
      flag_field(28, "timer2_active", true),
      flag_field(29, "timer2_visible", true),
      flag_field(30, "timer2_battle", true),
      int_field(32, "battles", 10),
      int_field(33, "defeats", 2),
      int_field(34, "escapes", 3),
      int_field(35, "victories", 5),
      int_field(41, "turns", 77),
      int_field(42, "steps", 100000),
  };
}

// The element id is not among these fields; map_id 5 is a field of its own, even though
// nondefault_save_target picks the same number as id.
std::vector<FixtureField> save_target_fields() {
  return {
      int_field(1, "map_id", 5),
      int_field(2, "map_x", 10),
      int_field(3, "map_y", 12),
      flag_field(4, "switch_on", true),
      int_field(5, "switch_id", 8),
  };
}

std::vector<FixtureField> save_map_info_fields() {
  // Both events use the same table and are told apart by the ids 3 and 9, which the list writes.
  // The id 7 of nondefault_save_map_event does not appear here.
  const FixtureElement events[] = {{3, save_map_event_fields()}, {9, save_map_event_fields()}};
  // The ten lower tiles run downwards from 9 to 0, so a shifted or reversed read gives a different
  // array. The upper tiles are present but empty, which a reader must keep apart from a missing
  // field.
  return {
      int_field(1, "position_x", 320),
      int_field(2, "position_y", -16),
      int_field(3, "encounter_steps", 0),
      int_field(5, "chipset_id", 2),
      list_field(11, "events", "SaveMapEvent", events),
      bytes_field(21, "lower_tiles", {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}),
      bytes_field(22, "upper_tiles", {}),
      text_field(32, "parallax_name", "Sky"),
      flag_field(33, "parallax_horz", true),
      flag_field(34, "parallax_vert", true),
      flag_field(35, "parallax_horz_auto", true),
      int_field(36, "parallax_horz_speed", 3),
      flag_field(37, "parallax_vert_auto", true),
      int_field(38, "parallax_vert_speed", -2),
  };
}

std::vector<FixtureField> save_panorama_fields() {
  return {int_field(1, "pan_x", 100), int_field(2, "pan_y", -1)};
}

lcf::SavePicture nondefault_save_picture() {
  auto picture = read_fixture<lcf::SavePicture>(save_picture_fields());
  // Set after the read because the id belongs to the list around the record. save_section_fields
  // takes it from the record, so a new number here also changes the stored forms of the whole
  // save.
  picture.id = 7;
  return picture;
}

lcf::SaveActor nondefault_save_actor() {
  auto actor = read_fixture<lcf::SaveActor>(save_actor_fields());
  actor.id = 2;
  return actor;
}

lcf::SaveInventory nondefault_save_inventory() { return read_fixture<lcf::SaveInventory>(save_inventory_fields()); }

lcf::SaveTarget nondefault_save_target() {
  auto target = read_fixture<lcf::SaveTarget>(save_target_fields());
  target.id = 5;
  return target;
}

// Needs no id of its own, being a single section; the ids of its events already come out of the
// bytes.
lcf::SaveMapInfo nondefault_save_map_info() { return read_fixture<lcf::SaveMapInfo>(save_map_info_fields()); }

lcf::SavePanorama nondefault_save_panorama() { return read_fixture<lcf::SavePanorama>(save_panorama_fields()); }

}  // namespace corvalen::test
