#include "lcf/save/save_system.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "lcf/propagate.hpp"
#include "lcf/record/chunk_walk.hpp"
#include "lcf/record/field_kinds.hpp"
#include "lcf/xml/xml.hpp"

namespace corvalen::lcf {
namespace {

// Fields of one kind with consecutive chunk ids, found by id or by name.
template <typename Field>
struct FieldRun {
  std::uint32_t id;
  std::string_view name;
  Field SaveSystem::*member;
};

template <typename Field, std::size_t N>
constexpr bool consecutive_ids(const std::array<FieldRun<Field>, N>& run) {
  for (std::size_t i = 1; i < N; ++i) {
    if (run[i].id != run[0].id + i) return false;
  }
  return true;
}

constexpr std::array<FieldRun<Music>, 12> kMusicFields = {{
    {71, "title_music", &SaveSystem::title_music},
    {72, "battle_music", &SaveSystem::battle_music},
    {73, "battle_end_music", &SaveSystem::battle_end_music},
    {74, "inn_music", &SaveSystem::inn_music},
    {75, "current_music", &SaveSystem::current_music},
    {76, "before_vehicle_music", &SaveSystem::before_vehicle_music},
    {77, "before_battle_music", &SaveSystem::before_battle_music},
    {78, "stored_music", &SaveSystem::stored_music},
    {79, "boat_music", &SaveSystem::boat_music},
    {80, "ship_music", &SaveSystem::ship_music},
    {81, "airship_music", &SaveSystem::airship_music},
    {82, "gameover_music", &SaveSystem::gameover_music},
}};
static_assert(consecutive_ids(kMusicFields));

constexpr std::array<FieldRun<Sound>, 12> kSoundFields = {{
    {91, "cursor_se", &SaveSystem::cursor_se},
    {92, "decision_se", &SaveSystem::decision_se},
    {93, "cancel_se", &SaveSystem::cancel_se},
    {94, "buzzer_se", &SaveSystem::buzzer_se},
    {95, "battle_se", &SaveSystem::battle_se},
    {96, "escape_se", &SaveSystem::escape_se},
    {97, "enemy_attack_se", &SaveSystem::enemy_attack_se},
    {98, "enemy_damaged_se", &SaveSystem::enemy_damaged_se},
    {99, "actor_damaged_se", &SaveSystem::actor_damaged_se},
    {100, "dodge_se", &SaveSystem::dodge_se},
    {101, "enemy_death_se", &SaveSystem::enemy_death_se},
    {102, "item_se", &SaveSystem::item_se},
}};
static_assert(consecutive_ids(kSoundFields));

constexpr std::array<FieldRun<std::uint8_t>, 6> kTransitionFields = {{
    {111, "transition_out", &SaveSystem::transition_out},
    {112, "transition_in", &SaveSystem::transition_in},
    {113, "battle_start_fadeout", &SaveSystem::battle_start_fadeout},
    {114, "battle_start_fadein", &SaveSystem::battle_start_fadein},
    {115, "battle_end_fadeout", &SaveSystem::battle_end_fadeout},
    {116, "battle_end_fadein", &SaveSystem::battle_end_fadein},
}};
static_assert(consecutive_ids(kTransitionFields));

// The run's field for a chunk id, or none.
template <typename Field, std::size_t N>
const FieldRun<Field>* field_run_by_id(const std::array<FieldRun<Field>, N>& run, std::int32_t id) {
  if (id < static_cast<std::int32_t>(run[0].id)) return nullptr;
  const auto index = static_cast<std::uint32_t>(id) - run[0].id;
  return index < N ? &run[index] : nullptr;
}

template <typename Field, std::size_t N>
const FieldRun<Field>* field_run_by_name(const std::array<FieldRun<Field>, N>& run, std::string_view name) {
  const auto found = std::ranges::find(run, name, &FieldRun<Field>::name);
  return found == run.end() ? nullptr : &*found;
}

constexpr std::size_t kHookFlagCount = 4;
constexpr std::array<std::string_view, kHookFlagCount> kHookFlagNames = {"user_event", "create_window",
                                                                         "destroy_window", "text_rendering"};

// The hook flags in bit order, as the flags record readers and writers
// take them.
std::array<bool, kHookFlagCount> hook_flag_bits(const SaveSystemManiacMessageHookFlags& flags) {
  return {flags.user_event, flags.create_window, flags.destroy_window, flags.text_rendering};
}

SaveSystemManiacMessageHookFlags hook_flags_from_bits(const std::array<bool, kHookFlagCount>& bits) {
  return {.user_event = bits[0], .create_window = bits[1], .destroy_window = bits[2], .text_rendering = bits[3]};
}

LcfResult<void> read_lcf_hook_flags(SaveSystemManiacMessageHookFlags& flags, LcfReader& reader,
                                    std::int64_t size) {
  auto bits = hook_flag_bits(flags);
  CORVALEN_RETURN_IF_ERROR(read_lcf_flags_record_field(bits, reader, size));
  flags = hook_flags_from_bits(bits);
  return {};
}

LcfResult<void> read_xml_hook_flags(SaveSystemManiacMessageHookFlags& flags, XmlPullReader& reader) {
  auto bits = hook_flag_bits(flags);
  CORVALEN_RETURN_IF_ERROR(read_xml_flags(reader, "SaveSystem_ManiacMessageHook_Flags", bits, kHookFlagNames));
  flags = hook_flags_from_bits(bits);
  return {};
}

// The chunks in chunk-id order with their leave-out rules.
template <typename Sink>
void visit_chunks(const SaveSystem& system, Sink& sink) {
  const SaveSystem defaults;
  const auto integer = [&](std::uint32_t id, std::int32_t SaveSystem::*field) {
    if (system.*field != defaults.*field) sink.integer(id, system.*field);
  };
  const auto flag = [&](std::uint32_t id, bool SaveSystem::*field) {
    if (system.*field != defaults.*field) sink.flag(id, system.*field);
  };
  const auto text = [&](std::uint32_t id, const std::string& value) {
    if (!value.empty()) sink.text(id, value);
  };

  sink.integer(1, system.scene);
  integer(11, &SaveSystem::frame_count);
  text(21, system.graphics_name);
  integer(22, &SaveSystem::message_stretch);
  integer(23, &SaveSystem::font_id);
  // The counts go with the lists for older readers; ours take the length
  // from the lists' own chunks.
  if (!system.switches.empty()) sink.integer(31, static_cast<std::int32_t>(system.switches.size()));
  sink.flag_list(32, system.switches);
  if (!system.variables.empty()) sink.integer(33, static_cast<std::int32_t>(system.variables.size()));
  sink.i32_array(34, system.variables);
  if (!system.maniac_strings.empty()) sink.sparse_text_list(36, system.maniac_strings);
  integer(41, &SaveSystem::message_transparent);
  integer(42, &SaveSystem::message_position);
  integer(43, &SaveSystem::message_prevent_overlap);
  integer(44, &SaveSystem::message_continue_events);
  integer(45, &SaveSystem::maniac_message_window_width);
  integer(46, &SaveSystem::maniac_message_window_height);
  text(47, system.maniac_message_font_name);
  integer(48, &SaveSystem::maniac_message_font_size);
  if (system.maniac_message_hook_flags != defaults.maniac_message_hook_flags) {
    sink.flags(50, hook_flag_bits(system.maniac_message_hook_flags), kSaveSystemManiacMessageHookFlags2003Only);
  }
  text(51, system.face_name);
  integer(52, &SaveSystem::face_id);
  flag(53, &SaveSystem::face_right);
  flag(54, &SaveSystem::face_flip);
  flag(55, &SaveSystem::event_message_active);
  flag(61, &SaveSystem::music_stopping);
  integer(64, &SaveSystem::maniac_message_face_width);
  integer(65, &SaveSystem::maniac_message_face_height);
  integer(66, &SaveSystem::maniac_message_hook_common_event_id);
  integer(67, &SaveSystem::maniac_message_hook_callback_system_variable);
  integer(68, &SaveSystem::maniac_message_hook_callback_system_string_variable);
  integer(69, &SaveSystem::maniac_message_hook_callback_user_variable);
  integer(70, &SaveSystem::maniac_message_hook_callback_user_string_variable);
  for (const auto& field : kMusicFields) sink.record(field.id, system.*field.member);
  for (const auto& field : kSoundFields) sink.record(field.id, system.*field.member);
  for (const auto& field : kTransitionFields) sink.byte(field.id, system.*field.member);
  flag(121, &SaveSystem::teleport_allowed);
  flag(122, &SaveSystem::escape_allowed);
  flag(123, &SaveSystem::save_allowed);
  flag(124, &SaveSystem::menu_allowed);
  text(125, system.background);
  integer(131, &SaveSystem::save_count);
  integer(132, &SaveSystem::save_slot);
  integer(133, &SaveSystem::maniac_battle_origin);
  integer(136, &SaveSystem::maniac_frameskip);
  integer(137, &SaveSystem::maniac_picture_limit);
  if (!system.maniac_options.empty()) sink.bytes(138, system.maniac_options);
  if (!system.maniac_joypad_bindings.empty()) sink.bytes(139, system.maniac_joypad_bindings);
  if (sink.writer().engine_2003()) integer(140, &SaveSystem::atb_mode);
  integer(142, &SaveSystem::maniac_message_spacing_char);
  integer(143, &SaveSystem::maniac_message_spacing_line);
  sink.end();
}

}  // namespace

LcfResult<bool> SaveSystem::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  if (const auto* music = field_run_by_id(kMusicFields, id)) {
    return lcf_field_handled(read_lcf_music(this->*music->member, reader));
  }
  if (const auto* sound = field_run_by_id(kSoundFields, id)) {
    return lcf_field_handled(read_lcf_sound(this->*sound->member, reader));
  }
  if (const auto* transition = field_run_by_id(kTransitionFields, id)) {
    return lcf_field_handled(read_lcf_byte_field(this->*transition->member, reader, size));
  }
  switch (id) {
    case 1: return lcf_field_handled(read_lcf_int_field(scene, reader, size));
    case 11: return lcf_field_handled(read_lcf_int_field(frame_count, reader, size));
    case 21: return lcf_field_handled(read_lcf_string_field(graphics_name, reader, size));
    case 22: return lcf_field_handled(read_lcf_int_field(message_stretch, reader, size));
    case 23: return lcf_field_handled(read_lcf_int_field(font_id, reader, size));
    case 31: return lcf_field_handled(skip_lcf_ber(reader));
    case 32: return lcf_field_handled(read_lcf_flag_set_field(switches, reader, size));
    case 33: return lcf_field_handled(skip_lcf_ber(reader));
    case 34: return lcf_field_handled(read_lcf_i32_array_field(variables, reader, size));
    case 36: return lcf_field_handled(read_lcf_sparse_text_list(maniac_strings, reader, size));
    case 41: return lcf_field_handled(read_lcf_int_field(message_transparent, reader, size));
    case 42: return lcf_field_handled(read_lcf_int_field(message_position, reader, size));
    case 43: return lcf_field_handled(read_lcf_int_field(message_prevent_overlap, reader, size));
    case 44: return lcf_field_handled(read_lcf_int_field(message_continue_events, reader, size));
    case 45: return lcf_field_handled(read_lcf_int_field(maniac_message_window_width, reader, size));
    case 46: return lcf_field_handled(read_lcf_int_field(maniac_message_window_height, reader, size));
    case 47: return lcf_field_handled(read_lcf_string_field(maniac_message_font_name, reader, size));
    case 48: return lcf_field_handled(read_lcf_int_field(maniac_message_font_size, reader, size));
    case 50: return lcf_field_handled(read_lcf_hook_flags(maniac_message_hook_flags, reader, size));
    case 51: return lcf_field_handled(read_lcf_string_field(face_name, reader, size));
    case 52: return lcf_field_handled(read_lcf_int_field(face_id, reader, size));
    case 53: return lcf_field_handled(read_lcf_bool_field(face_right, reader, size));
    case 54: return lcf_field_handled(read_lcf_bool_field(face_flip, reader, size));
    case 55: return lcf_field_handled(read_lcf_bool_field(event_message_active, reader, size));
    case 61: return lcf_field_handled(read_lcf_bool_field(music_stopping, reader, size));
    case 64: return lcf_field_handled(read_lcf_int_field(maniac_message_face_width, reader, size));
    case 65: return lcf_field_handled(read_lcf_int_field(maniac_message_face_height, reader, size));
    case 66: return lcf_field_handled(read_lcf_int_field(maniac_message_hook_common_event_id, reader, size));
    case 67:
      return lcf_field_handled(read_lcf_int_field(maniac_message_hook_callback_system_variable, reader, size));
    case 68:
      return lcf_field_handled(
          read_lcf_int_field(maniac_message_hook_callback_system_string_variable, reader, size));
    case 69:
      return lcf_field_handled(read_lcf_int_field(maniac_message_hook_callback_user_variable, reader, size));
    case 70:
      return lcf_field_handled(read_lcf_int_field(maniac_message_hook_callback_user_string_variable, reader, size));
    case 121: return lcf_field_handled(read_lcf_bool_field(teleport_allowed, reader, size));
    case 122: return lcf_field_handled(read_lcf_bool_field(escape_allowed, reader, size));
    case 123: return lcf_field_handled(read_lcf_bool_field(save_allowed, reader, size));
    case 124: return lcf_field_handled(read_lcf_bool_field(menu_allowed, reader, size));
    case 125: return lcf_field_handled(read_lcf_string_field(background, reader, size));
    case 131: return lcf_field_handled(read_lcf_int_field(save_count, reader, size));
    case 132: return lcf_field_handled(read_lcf_int_field(save_slot, reader, size));
    case 133: return lcf_field_handled(read_lcf_int_field(maniac_battle_origin, reader, size));
    case 136: return lcf_field_handled(read_lcf_int_field(maniac_frameskip, reader, size));
    case 137: return lcf_field_handled(read_lcf_int_field(maniac_picture_limit, reader, size));
    case 138: return lcf_field_handled(read_lcf_bytes_field(maniac_options, reader, size));
    case 139: return lcf_field_handled(read_lcf_bytes_field(maniac_joypad_bindings, reader, size));
    // Read whatever the engine: a 2000 game loading a 2003 save keeps it.
    case 140: return lcf_field_handled(read_lcf_int_field(atb_mode, reader, size));
    case 142: return lcf_field_handled(read_lcf_int_field(maniac_message_spacing_char, reader, size));
    case 143: return lcf_field_handled(read_lcf_int_field(maniac_message_spacing_line, reader, size));
    default: return false;
  }
}

LcfResult<bool> SaveSystem::read_xml_field(std::string_view name, XmlPullReader& reader) {
  if (const auto* music = field_run_by_name(kMusicFields, name)) {
    return xml_field_handled(read_xml_music(this->*music->member, reader));
  }
  if (const auto* sound = field_run_by_name(kSoundFields, name)) {
    return xml_field_handled(read_xml_sound(this->*sound->member, reader));
  }
  if (const auto* transition = field_run_by_name(kTransitionFields, name)) {
    return read_xml_value(this->*transition->member, reader, parse_xml_u8);
  }
  if (name == "scene") return read_xml_value(scene, reader, parse_xml_i32);
  if (name == "frame_count") return read_xml_value(frame_count, reader, parse_xml_i32);
  if (name == "graphics_name") return read_xml_value(graphics_name, reader, parse_xml_string);
  if (name == "message_stretch") return read_xml_value(message_stretch, reader, parse_xml_i32);
  if (name == "font_id") return read_xml_value(font_id, reader, parse_xml_i32);
  if (name == "switches") return read_xml_value(switches, reader, parse_xml_bool_list);
  if (name == "variables") return read_xml_value(variables, reader, parse_xml_i32_list);
  if (name == "maniac_strings") return xml_field_handled(read_xml_indexed_strings(maniac_strings, reader));
  if (name == "message_transparent") return read_xml_value(message_transparent, reader, parse_xml_i32);
  if (name == "message_position") return read_xml_value(message_position, reader, parse_xml_i32);
  if (name == "message_prevent_overlap") return read_xml_value(message_prevent_overlap, reader, parse_xml_i32);
  if (name == "message_continue_events") return read_xml_value(message_continue_events, reader, parse_xml_i32);
  if (name == "maniac_message_window_width") {
    return read_xml_value(maniac_message_window_width, reader, parse_xml_i32);
  }
  if (name == "maniac_message_window_height") {
    return read_xml_value(maniac_message_window_height, reader, parse_xml_i32);
  }
  if (name == "maniac_message_font_name") {
    return read_xml_value(maniac_message_font_name, reader, parse_xml_string);
  }
  if (name == "maniac_message_font_size") return read_xml_value(maniac_message_font_size, reader, parse_xml_i32);
  if (name == "maniac_message_hook_flags") {
    return xml_field_handled(read_xml_hook_flags(maniac_message_hook_flags, reader));
  }
  if (name == "face_name") return read_xml_value(face_name, reader, parse_xml_string);
  if (name == "face_id") return read_xml_value(face_id, reader, parse_xml_i32);
  if (name == "face_right") return read_xml_value(face_right, reader, parse_xml_flag);
  if (name == "face_flip") return read_xml_value(face_flip, reader, parse_xml_flag);
  if (name == "event_message_active") return read_xml_value(event_message_active, reader, parse_xml_flag);
  if (name == "music_stopping") return read_xml_value(music_stopping, reader, parse_xml_flag);
  if (name == "maniac_message_face_width") {
    return read_xml_value(maniac_message_face_width, reader, parse_xml_i32);
  }
  if (name == "maniac_message_face_height") {
    return read_xml_value(maniac_message_face_height, reader, parse_xml_i32);
  }
  if (name == "maniac_message_hook_common_event_id") {
    return read_xml_value(maniac_message_hook_common_event_id, reader, parse_xml_i32);
  }
  if (name == "maniac_message_hook_callback_system_variable") {
    return read_xml_value(maniac_message_hook_callback_system_variable, reader, parse_xml_i32);
  }
  if (name == "maniac_message_hook_callback_system_string_variable") {
    return read_xml_value(maniac_message_hook_callback_system_string_variable, reader, parse_xml_i32);
  }
  if (name == "maniac_message_hook_callback_user_variable") {
    return read_xml_value(maniac_message_hook_callback_user_variable, reader, parse_xml_i32);
  }
  if (name == "maniac_message_hook_callback_user_string_variable") {
    return read_xml_value(maniac_message_hook_callback_user_string_variable, reader, parse_xml_i32);
  }
  if (name == "teleport_allowed") return read_xml_value(teleport_allowed, reader, parse_xml_flag);
  if (name == "escape_allowed") return read_xml_value(escape_allowed, reader, parse_xml_flag);
  if (name == "save_allowed") return read_xml_value(save_allowed, reader, parse_xml_flag);
  if (name == "menu_allowed") return read_xml_value(menu_allowed, reader, parse_xml_flag);
  if (name == "background") return read_xml_value(background, reader, parse_xml_string);
  if (name == "save_count") return read_xml_value(save_count, reader, parse_xml_i32);
  if (name == "save_slot") return read_xml_value(save_slot, reader, parse_xml_i32);
  if (name == "maniac_battle_origin") return read_xml_value(maniac_battle_origin, reader, parse_xml_i32);
  if (name == "maniac_frameskip") return read_xml_value(maniac_frameskip, reader, parse_xml_i32);
  if (name == "maniac_picture_limit") return read_xml_value(maniac_picture_limit, reader, parse_xml_i32);
  if (name == "maniac_options") return read_xml_value(maniac_options, reader, parse_xml_u8_list);
  if (name == "maniac_joypad_bindings") return read_xml_value(maniac_joypad_bindings, reader, parse_xml_u8_list);
  if (name == "atb_mode") return read_xml_value(atb_mode, reader, parse_xml_i32);
  if (name == "maniac_message_spacing_char") {
    return read_xml_value(maniac_message_spacing_char, reader, parse_xml_i32);
  }
  if (name == "maniac_message_spacing_line") {
    return read_xml_value(maniac_message_spacing_line, reader, parse_xml_i32);
  }
  return false;
}

std::uint32_t SaveSystem::lcf_size(const LcfWriter& writer) const {
  ChunkSizer sizer(writer);
  visit_chunks(*this, sizer);
  return sizer.size();
}

void SaveSystem::write_lcf(LcfWriter& writer) const {
  ChunkEmitter emitter(writer);
  visit_chunks(*this, emitter);
}

}  // namespace corvalen::lcf
