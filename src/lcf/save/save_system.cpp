/*
 * Converts the saved system state to and from LCF chunks and reads its XML form. Plain fields sit
 * in four tables; lists, hook flags, music, sounds and transitions have readers and writers of
 * their own. Writing interleaves these groups so that chunk ids ascend, and the same walk serves
 * sizing and output. Reading takes one chunk or element at a time in whatever order it arrives:
 * special ids or names first, then the runs, then the tables, with false as the answer when
 * nothing matches.
 */
#include "lcf/save/save_system.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "lcf/propagate.hpp"
#include "lcf/record/chunk_walk.hpp"
#include "lcf/record/field_kinds.hpp"
#include "lcf/record/record_fields.hpp"
#include "lcf/xml/xml.hpp"

namespace corvalen::lcf {
namespace {

using SystemField = RecordField<SaveSystem>;

// The fields of plain kinds, in chunk-id order, which is the writer's. The
// lists (31 to 36) stand between the first two tables, the hook flags (50)
// between the next two, and the music, sound and transition runs (71 to
// 116) before the last.
constexpr SystemField kFieldsBeforeLists[] = {
    {1, "scene", &SaveSystem::scene, FieldWrite::always},
    {11, "frame_count", &SaveSystem::frame_count},
    {21, "graphics_name", &SaveSystem::graphics_name},
    {22, "message_stretch", &SaveSystem::message_stretch},
    {23, "font_id", &SaveSystem::font_id},
};

// Holds the plain ids between the lists and the hook flags. A new field goes into the table whose
// id range surrounds it, since the writer emits each table as one block.
constexpr SystemField kFieldsBeforeHookFlags[] = {
    {41, "message_transparent", &SaveSystem::message_transparent},
    {42, "message_position", &SaveSystem::message_position},
    {43, "message_prevent_overlap", &SaveSystem::message_prevent_overlap},
    {44, "message_continue_events", &SaveSystem::message_continue_events},
    {45, "maniac_message_window_width", &SaveSystem::maniac_message_window_width},
    {46, "maniac_message_window_height", &SaveSystem::maniac_message_window_height},
    {47, "maniac_message_font_name", &SaveSystem::maniac_message_font_name},
    {48, "maniac_message_font_size", &SaveSystem::maniac_message_font_size},
};

// The ids from 51 to 70 are not continuous: 62, for instance, has no row, so a chunk with that id
// ends up not handled.
constexpr SystemField kFieldsBeforeRuns[] = {
    {51, "face_name", &SaveSystem::face_name},
    {52, "face_id", &SaveSystem::face_id},
    {53, "face_right", &SaveSystem::face_right},
    {54, "face_flip", &SaveSystem::face_flip},
    {55, "event_message_active", &SaveSystem::event_message_active},
    {61, "music_stopping", &SaveSystem::music_stopping},
    {64, "maniac_message_face_width", &SaveSystem::maniac_message_face_width},
    {65, "maniac_message_face_height", &SaveSystem::maniac_message_face_height},
    {66, "maniac_message_hook_common_event_id", &SaveSystem::maniac_message_hook_common_event_id},
    {67, "maniac_message_hook_callback_system_variable",
     &SaveSystem::maniac_message_hook_callback_system_variable},
    {68, "maniac_message_hook_callback_system_string_variable",
     &SaveSystem::maniac_message_hook_callback_system_string_variable},
    {69, "maniac_message_hook_callback_user_variable", &SaveSystem::maniac_message_hook_callback_user_variable},
    {70, "maniac_message_hook_callback_user_string_variable",
     &SaveSystem::maniac_message_hook_callback_user_string_variable},
};

constexpr SystemField kFieldsAfterRuns[] = {
    {121, "teleport_allowed", &SaveSystem::teleport_allowed},
    {122, "escape_allowed", &SaveSystem::escape_allowed},
    {123, "save_allowed", &SaveSystem::save_allowed},
    {124, "menu_allowed", &SaveSystem::menu_allowed},
    {125, "background", &SaveSystem::background},
    {131, "save_count", &SaveSystem::save_count},
    {132, "save_slot", &SaveSystem::save_slot},
    {133, "maniac_battle_origin", &SaveSystem::maniac_battle_origin},
    {136, "maniac_frameskip", &SaveSystem::maniac_frameskip},
    {137, "maniac_picture_limit", &SaveSystem::maniac_picture_limit},
    {138, "maniac_options", &SaveSystem::maniac_options},
    {139, "maniac_joypad_bindings", &SaveSystem::maniac_joypad_bindings},
    // Read whatever the engine: a 2000 game loading a 2003 save keeps it.
    {140, "atb_mode", &SaveSystem::atb_mode, k2003},
    {142, "maniac_message_spacing_char", &SaveSystem::maniac_message_spacing_char},
    {143, "maniac_message_spacing_line", &SaveSystem::maniac_message_spacing_line},
};

// Used by the two readers, which search the tables in turn. No id or name occurs in two tables, so
// the search order does not affect the result. The writer names the tables one by one instead,
// because other chunks go between them.
constexpr std::span<const SystemField> kTables[] = {kFieldsBeforeLists, kFieldsBeforeHookFlags, kFieldsBeforeRuns,
                                              kFieldsAfterRuns};

// The music, sound and transition settings: runs of fields of one kind
// with consecutive chunk ids, each always written, found by id or by name.
template <typename Value>
struct FieldRun {
  // Id of the chunk; within a run it equals the first entry's id plus the entry's index.
  std::uint32_t id;
  std::string_view name;
  // Pointer to member, so one constant table serves any SaveSystem object: this->* picks the field
  // when reading and system.* when writing.
  Value SaveSystem::*member;
};

// Checks at compile time the property that field_run_by_id depends on when it turns an id into an
// index by subtraction.
template <typename Value, std::size_t N>
constexpr bool consecutive_ids(const std::array<FieldRun<Value>, N>& run) {
  // Entry 0 is the base, so the comparison starts at 1. In the sound run, entry 9 must have id 91
  // + 9 = 100, which is dodge_se.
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
// A gap or two swapped rows would make the id lookup return the wrong member; this turns such a
// slip into a build error.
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
template <typename Value, std::size_t N>
const FieldRun<Value>* field_run_by_id(const std::array<FieldRun<Value>, N>& run, std::int32_t id) {
  // Ids below the run, negative ones included, leave here, so the unsigned subtraction that
  // follows cannot wrap around.
  if (id < static_cast<std::int32_t>(run[0].id)) return nullptr;
  // For music, id 75 gives 75 - 71 = 4, the entry for current_music.
  const auto index = static_cast<std::uint32_t>(id) - run[0].id;
  // The upper bound: id 83 gives index 12 in the 12-entry music run and so yields null.
  return index < N ? &run[index] : nullptr;
}

// Names have no arithmetic order, so this is a linear search with an exact match. The pointer
// returned refers to the constant table and stays valid for the whole program.
template <typename Value, std::size_t N>
const FieldRun<Value>* field_run_by_name(const std::array<FieldRun<Value>, N>& run, std::string_view name) {
  const auto found = std::ranges::find(run, name, &FieldRun<Value>::name);
  return found == run.end() ? nullptr : &*found;
}

constexpr std::size_t kHookFlagCount = 4;
// The position is the bit number, so this order has to agree with hook_flag_bits and
// hook_flags_from_bits; a name moved here alone would set a different flag.
constexpr std::array<std::string_view, kHookFlagCount> kHookFlagNames = {"user_event", "create_window",
                                                                         "destroy_window", "text_rendering"};

// The hook flags in bit order, as the flags record readers and writers
// take them.
std::array<bool, kHookFlagCount> hook_flag_bits(const SaveSystemManiacMessageHookFlags& flags) {
  // The struct has named members while the flag helpers want an indexable array. With just
  // destroy_window set, the result is {false, false, true, false}, that is bit 2.
  return {flags.user_event, flags.create_window, flags.destroy_window, flags.text_rendering};
}

// The inverse of hook_flag_bits; the two must change together, or flags would trade places on a
// read.
SaveSystemManiacMessageHookFlags hook_flags_from_bits(const std::array<bool, kHookFlagCount>& bits) {
  return {.user_event = bits[0], .create_window = bits[1], .destroy_window = bits[2], .text_rendering = bits[3]};
}

LcfResult<void> read_lcf_hook_flags(SaveSystemManiacMessageHookFlags& flags, LcfReader& reader,
                                    std::int64_t size) {
  // Starts from the current flags, so a bit the record reader leaves alone keeps its value.
  auto bits = hook_flag_bits(flags);
  CORVALEN_RETURN_IF_ERROR(read_lcf_flags_record_field(bits, reader, size));
  // Reached only when the read succeeded; after an error the caller's flags are as they were.
  flags = hook_flags_from_bits(bits);
  return {};
}

// Works on a copy like the LCF reader above, with child elements matched by name instead of by
// bit.
LcfResult<void> read_xml_hook_flags(SaveSystemManiacMessageHookFlags& flags, XmlPullReader& reader) {
  auto bits = hook_flag_bits(flags);
  CORVALEN_RETURN_IF_ERROR(read_xml_flags(reader, "SaveSystem_ManiacMessageHook_Flags", bits, kHookFlagNames));
  flags = hook_flags_from_bits(bits);
  return {};
}

// The counts go with the lists for older readers; ours read and drop them
// and take the length from the lists' own chunks.
constexpr std::uint32_t kSwitchCountId = 31;
constexpr std::uint32_t kSwitchesId = 32;
constexpr std::uint32_t kVariableCountId = 33;
constexpr std::uint32_t kVariablesId = 34;
constexpr std::uint32_t kStringsId = 36;
constexpr std::uint32_t kHookFlagsId = 50;

// The one definition of the chunk order, shared by ChunkSizer and ChunkEmitter. The calls must
// stay in ascending id order, and a chunk written anywhere else would be missing from the size.
template <typename Out>
void put_system_chunks(const SaveSystem& system, Out& out) {
  out.fields(kFieldsBeforeLists, system);
  // The count precedes its list: three switches give chunk 31 holding 3, then chunk 32 with the
  // values. An empty list has no count chunk.
  if (!system.switches.empty()) out.integer(kSwitchCountId, static_cast<std::int32_t>(system.switches.size()));
  out.flag_list(kSwitchesId, system.switches);
  if (!system.variables.empty()) out.integer(kVariableCountId, static_cast<std::int32_t>(system.variables.size()));
  out.i32_array(kVariablesId, system.variables);
  // The emptiness test is made here for the strings, whereas the switch and variable lists are
  // passed on even when empty. No count chunk goes with the strings.
  if (!system.maniac_strings.empty()) out.sparse_text_list(kStringsId, system.maniac_strings);
  out.fields(kFieldsBeforeHookFlags, system);
  // Flags that equal a value-initialised struct are left out entirely.
  if (system.maniac_message_hook_flags != SaveSystemManiacMessageHookFlags{}) {
    out.flags(kHookFlagsId, hook_flag_bits(system.maniac_message_hook_flags),
              kSaveSystemManiacMessageHookFlags2003Only);
  }
  out.fields(kFieldsBeforeRuns, system);
  // The three runs cover 71 to 82, 91 to 102 and 111 to 116, which fits them between id 70 of the
  // table before and 121 of the one after. No value is compared with a default here.
  for (const auto& field : kMusicFields) out.record(field.id, system.*field.member);
  for (const auto& field : kSoundFields) out.record(field.id, system.*field.member);
  for (const auto& field : kTransitionFields) out.byte(field.id, system.*field.member);
  out.fields(kFieldsAfterRuns, system);
  out.end();
}

}  // namespace

// Consumes one chunk and returns true, returns false for an id the record does not have, or passes
// on the error. Chunks may come in any order, as no case relies on an earlier one.
LcfResult<bool> SaveSystem::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  switch (id) {
    // Both counts are consumed without storing them, so a count that disagrees with its list has
    // no effect on the list.
    case kSwitchCountId:
    case kVariableCountId: return lcf_field_handled(skip_lcf_ber(reader));
    case kSwitchesId: return lcf_field_handled(read_lcf_flag_set_field(switches, reader, size));
    case kVariablesId: return lcf_field_handled(read_lcf_i32_array_field(variables, reader, size));
    case kStringsId: return lcf_field_handled(read_lcf_sparse_text_list(maniac_strings, reader, size));
    case kHookFlagsId: return lcf_field_handled(read_lcf_hook_flags(maniac_message_hook_flags, reader, size));
    default: break;
  }
  // The runs do not overlap, so at most one of these three lookups finds a field.
  if (const auto* music = field_run_by_id(kMusicFields, id)) {
    return lcf_field_handled(read_lcf_music(this->*music->member, reader));
  }
  if (const auto* sound = field_run_by_id(kSoundFields, id)) {
    return lcf_field_handled(read_lcf_sound(this->*sound->member, reader));
  }
  if (const auto* transition = field_run_by_id(kTransitionFields, id)) {
    return lcf_field_handled(read_lcf_byte_field(this->*transition->member, reader, size));
  }
  for (const auto table : kTables) {
    auto handled = read_lcf_table_field(table, *this, id, size, reader);
    // Stops on an error or once a table has taken the chunk; only a plain false moves on to the
    // next table. Testing for the error first matters, because the result may be dereferenced only
    // when it holds a value.
    if (!handled || *handled) return handled;
  }
  return false;
}

// Follows the same order as the chunk reader: special names, runs, then tables. Calls to
// read_xml_value are returned directly as they already give a handled result, while the other
// readers are wrapped in xml_field_handled.
LcfResult<bool> SaveSystem::read_xml_field(std::string_view name, XmlPullReader& reader) {
  if (name == "switches") return read_xml_value(switches, reader, parse_xml_bool_list);
  if (name == "variables") return read_xml_value(variables, reader, parse_xml_i32_list);
  if (name == "maniac_strings") return xml_field_handled(read_xml_indexed_strings(maniac_strings, reader));
  if (name == "maniac_message_hook_flags") {
    return xml_field_handled(read_xml_hook_flags(maniac_message_hook_flags, reader));
  }
  if (const auto* music = field_run_by_name(kMusicFields, name)) {
    return xml_field_handled(read_xml_music(this->*music->member, reader));
  }
  if (const auto* sound = field_run_by_name(kSoundFields, name)) {
    return xml_field_handled(read_xml_sound(this->*sound->member, reader));
  }
  // The transition members are single bytes, hence the 8-bit parser.
  if (const auto* transition = field_run_by_name(kTransitionFields, name)) {
    return read_xml_value(this->*transition->member, reader, parse_xml_u8);
  }
  for (const auto table : kTables) {
    auto handled = read_xml_table_field(table, *this, name, reader);
    // As with chunks, an error ends the search at once instead of being taken for an unknown name.
    if (!handled || *handled) return handled;
  }
  return false;
}

// Runs the full chunk walk on a sizer, closing end included. The writer is passed because its
// setting affects what is written, so use the one that write_lcf will get.
std::uint32_t SaveSystem::lcf_size(const LcfWriter& writer) const {
  ChunkSizer sizer(writer);
  put_system_chunks(*this, sizer);
  return sizer.size();
}

// Repeats the walk of lcf_size with an emitter; changing the record between the two calls would
// make the size computed earlier wrong.
void SaveSystem::write_lcf(LcfWriter& writer) const {
  ChunkEmitter emitter(writer);
  put_system_chunks(*this, emitter);
}

}  // namespace corvalen::lcf
