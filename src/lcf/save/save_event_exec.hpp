// The saved state of one event interpreter, so that a loaded game resumes
// its scripts where they stopped: the stack of running command lists, the
// waits being served, a pending key-input command and the engine's own
// overrides. A save holds it for the map scene's main interpreter (section
// 113), for every running parallel common event (section 114, one
// SaveCommonEvent each) and for every map event's parallel page (chunk 108
// of SaveMapEvent).
//
// Every field defaults to 0, false or empty, and the writer leaves a field
// out when it equals that default, except the stack (chunk 1), which is
// always written: a default state is the four bytes 01 01 00 00. The
// key-input fields are stored as the file has them; converting them to and
// from the interpreter's key mask is the game state's business.
//
// The XML form is read only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/text/encoding.hpp"
#include "lcf/map/event_command.hpp"
#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/reader/lcf_writer.hpp"
#include "lcf/xml/xml.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

// The interpreter's overrides of the game's patch settings, in bit order
// (chunk 204 packs them into 3 bytes). When conf_override_active is set and
// the on or the off flag of a feature is set, the feature is enabled exactly
// when its on flag is set. The reserved flags are carried unchanged.
enum class SaveEventExecStateRuntimeFlag : std::size_t {
  conf_override_active,
  reserved_1,
  reserved_2,
  reserved_3,
  patch_destiny_on,
  patch_destiny_off,
  patch_dynrpg_on,
  patch_dynrpg_off,
  patch_maniac_on,
  patch_maniac_off,
  patch_common_this_event_on,
  patch_common_this_event_off,
  patch_unlock_pics_on,
  patch_unlock_pics_off,
  patch_keypatch_on,
  patch_keypatch_off,
  patch_rpg2k3_cmds_on,
  patch_rpg2k3_cmds_off,
  use_rpg2k_battle_system_on,
  use_rpg2k_battle_system_off,
};

inline constexpr std::size_t kSaveEventExecStateRuntimeFlagCount = 20;

// Indexed by SaveEventExecStateRuntimeFlag.
using SaveEventExecStateRuntimeFlags = std::array<bool, kSaveEventExecStateRuntimeFlagCount>;

// The XML names of the flags, in bit order.
extern const std::array<std::string_view, kSaveEventExecStateRuntimeFlagCount> kSaveEventExecStateRuntimeFlagNames;

// One running command list of an interpreter's stack.
struct SaveEventExecFrame {
  // The frame's position in the stack when it was pushed, counting from 1.
  std::int32_t id = 0;
  EventCommandList commands{};
  // Index of the next command to run.
  std::int32_t current_command = 0;
  // The map event's id when the frame runs a map event, else 0.
  std::int32_t event_id = 0;
  bool triggered_by_decision_key = false;
  // Source kind x 16 + trigger code; kind 1 is a map event.
  std::int32_t maniac_event_info = 0;
  std::int32_t maniac_event_id = 0;
  std::int32_t maniac_event_page_id = 0;
  // Number of value pairs in maniac_loop_info.
  std::int32_t maniac_loop_info_size = 0;
  // Per indent level of the counted Loop forms: the loop value, its bound.
  std::vector<std::int32_t> maniac_loop_info{};
  // One branch-state byte per indent level, 255 when unset.
  Bytes subcommand_path{};
  // "reserved_1", carried unchanged.
  std::array<bool, 1> corvalen_runtime_flags{};

  // The two length chunks (1: the commands' byte size, 21: the path's
  // length) are read and dropped: the command list and the path carry
  // their own lengths.
  LcfResult<bool> read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  // Chunks 1, 2 and 22 are always written; the others when not default.
  std::uint32_t lcf_size(const LcfWriter& writer) const;
  void write_lcf(LcfWriter& writer) const;

  friend bool operator==(const SaveEventExecFrame&, const SaveEventExecFrame&) = default;
};

struct SaveEventExecState {
  // Bottom first.
  std::vector<SaveEventExecFrame> stack{};
  // Waits while a message, choice or number input is open.
  bool show_message = false;
  bool abort_on_escape = false;
  // Waits until the forced move routes have ended.
  bool wait_movement = false;
  bool keyinput_wait = false;
  // Low 8 bits of the variable that receives the key code.
  std::uint8_t keyinput_variable = 0;
  bool keyinput_all_directions = false;
  std::int32_t keyinput_decision = 0;
  std::int32_t keyinput_cancel = 0;
  std::int32_t keyinput_2kshift_2k3numbers = 0;
  std::int32_t keyinput_2kdown_2k3operators = 0;
  std::int32_t keyinput_2kleft_2k3shift = 0;
  std::int32_t keyinput_2kright = 0;
  std::int32_t keyinput_2kup = 0;
  // Frames still to wait.
  std::int32_t wait_time = 0;
  std::int32_t keyinput_time_variable = 0;
  std::int32_t keyinput_2k3down = 0;
  std::int32_t keyinput_2k3left = 0;
  std::int32_t keyinput_2k3right = 0;
  std::int32_t keyinput_2k3up = 0;
  bool keyinput_timed = false;
  bool wait_key_enter = false;
  // A single-movement wait of the engine's own commands is pending, with
  // its resolved operands in cext_parameters.
  bool cext_active = false;
  std::string cext_string{};
  std::vector<std::int32_t> cext_parameters{};
  SaveEventExecStateRuntimeFlags corvalen_runtime_flags{};

  LcfResult<bool> read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  // The state's chunks and the closing 0, texts measured in the writer's
  // encoding.
  std::uint32_t lcf_size(const LcfWriter& writer) const;
  void write_lcf(LcfWriter& writer) const;

  friend bool operator==(const SaveEventExecState&, const SaveEventExecState&) = default;
};

// One element of section 114: the interpreter of a running parallel common
// event.
struct SaveCommonEvent {
  // The common event's id.
  std::int32_t id = 0;
  SaveEventExecState parallel_event_execstate{};

  // Chunk 1 is the state; every other chunk is not handled.
  LcfResult<bool> read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader);
  // "parallel_event_execstate", read with read_xml_exec_state.
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  // Chunk 1 always, then 0; the element id is the list's to write.
  std::uint32_t lcf_size(const LcfWriter& writer) const;
  void write_lcf(LcfWriter& writer) const;

  friend bool operator==(const SaveCommonEvent&, const SaveCommonEvent&) = default;
};

// The state's chunks at the reader's position, up to id 0 or the end of
// the data, over the values already in `state`.
LcfResult<void> read_lcf_exec_state(SaveEventExecState& state, LcfReader& reader);

// Inside the holding element ("foreground_event_execstate",
// "parallel_event_execstate"): every "SaveEventExecState" child is read
// into the same state, later values over earlier ones; other children are
// skipped.
LcfResult<void> read_xml_exec_state(SaveEventExecState& state, XmlPullReader& reader);

// Chunk 204 of a state: all 20 flags are replaced. Size 0 clears them;
// otherwise up to 3 bytes are unpacked and flags without a byte are false.
LcfResult<void> read_lcf_state_runtime_flags(SaveEventExecStateRuntimeFlags& flags, std::int64_t size,
                                             LcfReader& reader);

// Inside "corvalen_runtime_flags": the "SaveEventExecState_CExtStateRuntime_Flags"
// child's flag elements; flags not named keep their values.
LcfResult<void> read_xml_state_runtime_flags(SaveEventExecStateRuntimeFlags& flags, XmlPullReader& reader);

template <> struct XmlListItem<SaveEventExecFrame> : XmlRecordListItem<SaveEventExecFrame, "SaveEventExecFrame"> {};
template <> struct XmlListItem<SaveCommonEvent> : XmlRecordListItem<SaveCommonEvent, "SaveCommonEvent"> {};

}  // namespace corvalen::lcf
