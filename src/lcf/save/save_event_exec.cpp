/*
 * Converts the saved state of an event interpreter to and from LCF chunks, and reads it from XML.
 * The structs nest: a common event holds one state, a state holds a stack of frames, and a frame
 * holds commands. The field readers take one chunk or element at a time and answer true when they
 * consumed it, false when the id or name is not theirs, or an error. For output, one
 * put_..._chunks template per struct fixes the chunk order and runs twice, against a ChunkSizer in
 * lcf_size and a ChunkEmitter in write_lcf, so both passes make the same choices.
 */
#include "lcf/save/save_event_exec.hpp"

#include <array>
#include <span>

#include "lcf/record/chunk_walk.hpp"
#include "lcf/record/field_kinds.hpp"
#include "lcf/record/record_fields.hpp"

namespace corvalen::lcf {

// The order must match SaveEventExecStateRuntimeFlag, because a name's position is also its index
// in the flag array: entry 8, "patch_maniac_on", names flags[8]. A name left out in the middle
// would still compile, shifting the later ones and leaving the last entry empty.
const std::array<std::string_view, kSaveEventExecStateRuntimeFlagCount> kSaveEventExecStateRuntimeFlagNames = {
    "conf_override_active",
    "reserved_1",
    "reserved_2",
    "reserved_3",
    "patch_destiny_on",
    "patch_destiny_off",
    "patch_dynrpg_on",
    "patch_dynrpg_off",
    "patch_maniac_on",
    "patch_maniac_off",
    "patch_common_this_event_on",
    "patch_common_this_event_off",
    "patch_unlock_pics_on",
    "patch_unlock_pics_off",
    "patch_keypatch_on",
    "patch_keypatch_off",
    "patch_rpg2k3_cmds_on",
    "patch_rpg2k3_cmds_off",
    "use_rpg2k_battle_system_on",
    "use_rpg2k_battle_system_off",
};

namespace {

using FrameField = RecordField<SaveEventExecFrame>;
using StateField = RecordField<SaveEventExecState>;

// Written between the command list (1, 2) and the branch path (21, 22).
constexpr FrameField kFrameFields[] = {
    {11, "current_command", &SaveEventExecFrame::current_command},
    {12, "event_id", &SaveEventExecFrame::event_id},
    {13, "triggered_by_decision_key", &SaveEventExecFrame::triggered_by_decision_key},
    {14, "maniac_event_info", &SaveEventExecFrame::maniac_event_info},
    {15, "maniac_event_id", &SaveEventExecFrame::maniac_event_id},
    {16, "maniac_event_page_id", &SaveEventExecFrame::maniac_event_page_id},
    {17, "maniac_loop_info_size", &SaveEventExecFrame::maniac_loop_info_size},
    {18, "maniac_loop_info", &SaveEventExecFrame::maniac_loop_info},
};

// These chunks stay out of kFrameFields because they need their own handling: the two lengths have
// no member in the frame and are derived when writing, while the commands and the path have
// readers of their own.
constexpr std::uint32_t kCommandsLengthId = 1;
constexpr std::uint32_t kCommandsId = 2;
constexpr std::uint32_t kPathLengthId = 21;
constexpr std::uint32_t kPathId = 22;
// Shared by frames and states, whose records under this id differ: one flag in a frame, twenty in
// a state.
constexpr std::uint32_t kExecRuntimeFlagsId = 204;

constexpr std::array<std::string_view, 1> kFrameRuntimeFlagNames = {"reserved_1"};

// The stack (1) comes first; the key-input variable (22), a byte, stands
// between the two tables; the flags record (204) follows them.
constexpr StateField kStateFieldsBeforeKeyVariable[] = {
    {4, "show_message", &SaveEventExecState::show_message},
    {11, "abort_on_escape", &SaveEventExecState::abort_on_escape},
    {13, "wait_movement", &SaveEventExecState::wait_movement},
    {21, "keyinput_wait", &SaveEventExecState::keyinput_wait},
};

constexpr StateField kStateFieldsAfterKeyVariable[] = {
    {23, "keyinput_all_directions", &SaveEventExecState::keyinput_all_directions},
    {24, "keyinput_decision", &SaveEventExecState::keyinput_decision},
    {25, "keyinput_cancel", &SaveEventExecState::keyinput_cancel},
    {26, "keyinput_2kshift_2k3numbers", &SaveEventExecState::keyinput_2kshift_2k3numbers},
    {27, "keyinput_2kdown_2k3operators", &SaveEventExecState::keyinput_2kdown_2k3operators},
    {28, "keyinput_2kleft_2k3shift", &SaveEventExecState::keyinput_2kleft_2k3shift},
    {29, "keyinput_2kright", &SaveEventExecState::keyinput_2kright},
    {30, "keyinput_2kup", &SaveEventExecState::keyinput_2kup},
    {31, "wait_time", &SaveEventExecState::wait_time},
    {32, "keyinput_time_variable", &SaveEventExecState::keyinput_time_variable},
    {35, "keyinput_2k3down", &SaveEventExecState::keyinput_2k3down},
    {36, "keyinput_2k3left", &SaveEventExecState::keyinput_2k3left},
    {37, "keyinput_2k3right", &SaveEventExecState::keyinput_2k3right},
    {38, "keyinput_2k3up", &SaveEventExecState::keyinput_2k3up},
    {41, "keyinput_timed", &SaveEventExecState::keyinput_timed},
    {42, "wait_key_enter", &SaveEventExecState::wait_key_enter},
    {201, "cext_active", &SaveEventExecState::cext_active},
    {202, "cext_string", &SaveEventExecState::cext_string},
    {203, "cext_parameters", &SaveEventExecState::cext_parameters},
};

// For the readers, which don't care about order and search both tables in turn. The writer uses
// the tables one by one, since chunk 22 has to go between them.
constexpr std::span<const StateField> kStateTables[] = {kStateFieldsBeforeKeyVariable, kStateFieldsAfterKeyVariable};

constexpr std::uint32_t kStackId = 1;
constexpr std::uint32_t kKeyVariableId = 22;

// Ids are local to a record: 1 is the state here, the stack inside a state and the commands'
// length inside a frame.
constexpr std::uint32_t kCommonEventStateId = 1;

// A command list as a chunk body, with its four-zero terminator.
struct CommandsBody {
  // A reference, so the body must not outlive the frame whose commands it wraps.
  const EventCommandList& commands;

  // Having the same lcf_size and write_lcf pair as the record structs lets a plain command list be
  // passed to out.record.
  std::uint32_t lcf_size(const LcfWriter& writer) const { return event_commands_lcf_size(commands, writer); }
  void write_lcf(LcfWriter& writer) const { write_lcf_event_commands(commands, writer); }
};

// Chunk 1 gives chunk 2's byte size, terminator included, and chunk 22 is
// written even when empty; the path's length (21) only when it is not.
template <typename Out>
void put_frame_chunks(const SaveEventExecFrame& frame, Out& out) {
  const CommandsBody commands{frame.commands};
  // The size depends on the writer, so it is measured with the one that the output object carries.
  // This happens in the sizing pass too, because the length is itself a stored integer that takes
  // up space.
  out.integer(kCommandsLengthId, static_cast<std::int32_t>(commands.lcf_size(out.writer())));
  out.record(kCommandsId, commands);
  out.fields(kFrameFields, frame);
  if (!frame.subcommand_path.empty()) {
    out.integer(kPathLengthId, static_cast<std::int32_t>(frame.subcommand_path.size()));
  }
  out.bytes(kPathId, frame.subcommand_path);
  // The array has a single element, so testing it is the same as comparing the record with its
  // default.
  if (frame.corvalen_runtime_flags[0]) {
    out.flags(kExecRuntimeFlagsId, frame.corvalen_runtime_flags, kSaveEventExecFrameCExtFrameRuntimeFlags2003Only);
  }
  out.end();
}

template <typename Out>
void put_state_chunks(const SaveEventExecState& state, Out& out) {
  // No test for an empty stack here, unlike the optional chunks below. A default state therefore
  // gives 01 (the id), 01 (the body's size), 00 (no frames) and, from out.end(), the closing 00.
  out.record_list(kStackId, std::span<const SaveEventExecFrame>(state.stack), &SaveEventExecFrame::id);
  out.fields(kStateFieldsBeforeKeyVariable, state);
  if (state.keyinput_variable != 0) out.byte(kKeyVariableId, state.keyinput_variable);
  out.fields(kStateFieldsAfterKeyVariable, state);
  // One set flag is enough to write the whole record; with none set the chunk is left out, and a
  // fresh state reads back as all false.
  if (state.corvalen_runtime_flags != SaveEventExecStateRuntimeFlags{}) {
    out.flags(kExecRuntimeFlagsId, state.corvalen_runtime_flags, kSaveEventExecStateCExtStateRuntimeFlags2003Only);
  }
  out.end();
}

template <typename Out>
void put_common_event_chunks(const SaveCommonEvent& common_event, Out& out) {
  // Written even for a default state, whose four bytes become the body: 01 04, then 01 01 00 00,
  // then the closing 00 of the common event itself.
  out.record(kCommonEventStateId, common_event.parallel_event_execstate);
  out.end();
}

}  // namespace

LcfResult<bool> SaveEventExecFrame::read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader) {
  switch (chunk_id) {
    // The stored lengths are consumed so that the reader stands at the next chunk, but their
    // values are not kept. Writing derives them again from the commands and the path, so an edited
    // frame needs no length to be updated.
    case kCommandsLengthId:
    case kPathLengthId: return lcf_field_handled(skip_lcf_ber(reader));
    case kCommandsId: return lcf_field_handled(read_lcf_event_commands(commands, reader, size));
    case kPathId: return lcf_field_handled(read_lcf_bytes_field(subcommand_path, reader, size));
    case kExecRuntimeFlagsId: return lcf_field_handled(read_lcf_flags_record_field(corvalen_runtime_flags, reader, size));
    default: return read_lcf_table_field<SaveEventExecFrame>(kFrameFields, *this, chunk_id, size, reader);
  }
}

LcfResult<bool> SaveEventExecFrame::read_xml_field(std::string_view name, XmlPullReader& reader) {
  if (name == "commands") return xml_field_handled(read_xml_event_commands(commands, reader));
  if (name == "subcommand_path") return read_xml_value(subcommand_path, reader, parse_xml_u8_list);
  if (name == "corvalen_runtime_flags") {
    return xml_field_handled(read_xml_flags(reader, "SaveEventExecFrame_CExtFrameRuntime_Flags",
                                            corvalen_runtime_flags, kFrameRuntimeFlagNames));
  }
  return read_xml_table_field<SaveEventExecFrame>(kFrameFields, *this, name, reader);
}

std::uint32_t SaveEventExecFrame::lcf_size(const LcfWriter& writer) const {
  // Nothing is cached: each call walks the whole frame again. The result fits what write_lcf puts
  // out only while the frame is unchanged and the same encoding is used.
  ChunkSizer sizer(writer);
  put_frame_chunks(*this, sizer);
  return sizer.size();
}

void SaveEventExecFrame::write_lcf(LcfWriter& writer) const {
  ChunkEmitter emitter(writer);
  put_frame_chunks(*this, emitter);
}

LcfResult<bool> SaveEventExecState::read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader) {
  switch (chunk_id) {
    case kStackId:
      // The chunk's size isn't passed on, as the list holds its own element count. The frame's id
      // comes from the number in front of each element, not from a chunk.
      return lcf_field_handled(
          read_lcf_record_list(stack, &SaveEventExecFrame::id, &SaveEventExecFrame::read_lcf_field, reader));
    case kKeyVariableId: return lcf_field_handled(read_lcf_byte_field(keyinput_variable, reader, size));
    case kExecRuntimeFlagsId: return lcf_field_handled(read_lcf_state_runtime_flags(corvalen_runtime_flags, size, reader));
    default: break;
  }
  // An error or true ends the search at once; false moves on to the next table. Chunk 31
  // (wait_time), for example, gets false from the first table and true from the second. Trying
  // another table after an error would go on reading from a position that is no longer known.
  for (const auto table : kStateTables) {
    auto handled = read_lcf_table_field(table, *this, chunk_id, size, reader);
    if (!handled || *handled) return handled;
  }
  return false;
}

LcfResult<bool> SaveEventExecState::read_xml_field(std::string_view name, XmlPullReader& reader) {
  if (name == "stack") return xml_field_handled(read_xml_list(stack, reader));
  if (name == "keyinput_variable") return read_xml_value(keyinput_variable, reader, parse_xml_u8);
  if (name == "corvalen_runtime_flags") {
    return xml_field_handled(read_xml_state_runtime_flags(corvalen_runtime_flags, reader));
  }
  // The same search as for chunks, by name: an error or a handled field returns, and an unknown
  // name falls through to false.
  for (const auto table : kStateTables) {
    auto handled = read_xml_table_field(table, *this, name, reader);
    if (!handled || *handled) return handled;
  }
  return false;
}

std::uint32_t SaveEventExecState::lcf_size(const LcfWriter& writer) const {
  ChunkSizer sizer(writer);
  put_state_chunks(*this, sizer);
  return sizer.size();
}

void SaveEventExecState::write_lcf(LcfWriter& writer) const {
  ChunkEmitter emitter(writer);
  put_state_chunks(*this, emitter);
}

LcfResult<bool> SaveCommonEvent::read_lcf_field(std::int32_t chunk_id, std::int64_t, LcfReader& reader) {
  if (chunk_id != static_cast<std::int32_t>(kCommonEventStateId)) return false;
  // The size parameter is left unnamed because it is not needed: the nested state ends at its own
  // id 0.
  return lcf_field_handled(read_lcf_exec_state(parallel_event_execstate, reader));
}

LcfResult<bool> SaveCommonEvent::read_xml_field(std::string_view name, XmlPullReader& reader) {
  if (name != "parallel_event_execstate") return false;
  return xml_field_handled(read_xml_exec_state(parallel_event_execstate, reader));
}

std::uint32_t SaveCommonEvent::lcf_size(const LcfWriter& writer) const {
  ChunkSizer sizer(writer);
  put_common_event_chunks(*this, sizer);
  return sizer.size();
}

void SaveCommonEvent::write_lcf(LcfWriter& writer) const {
  ChunkEmitter emitter(writer);
  put_common_event_chunks(*this, emitter);
}

LcfResult<void> read_lcf_exec_state(SaveEventExecState& state, LcfReader& reader) {
  // The state isn't reset first, so a chunk that is absent leaves the member as it was. Pass a
  // fresh state to get the defaults.
  return read_lcf_chunks(state, &SaveEventExecState::read_lcf_field, reader);
}

LcfResult<void> read_xml_exec_state(SaveEventExecState& state, XmlPullReader& reader) {
  return read_xml_nested_record(state, "SaveEventExecState", reader, &SaveEventExecState::read_xml_field);
}

LcfResult<void> read_lcf_state_runtime_flags(SaveEventExecStateRuntimeFlags& flags, std::int64_t size,
                                             LcfReader& reader) {
  return read_lcf_flags_record_field(flags, reader, size);
}

LcfResult<void> read_xml_state_runtime_flags(SaveEventExecStateRuntimeFlags& flags, XmlPullReader& reader) {
  return read_xml_flags(reader, "SaveEventExecState_CExtStateRuntime_Flags", flags,
                        kSaveEventExecStateRuntimeFlagNames);
}

}  // namespace corvalen::lcf
