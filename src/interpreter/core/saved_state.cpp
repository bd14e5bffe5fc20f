// The interpreter's saved form. A save file is untrusted: what it holds is
// bounded on the way in, so a restored interpreter keeps the invariants of
// one that ran (at most kMaxFrames frames, every index within its list,
// branch and loop data within the indent cap).
#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "interpreter/core/interpreter.hpp"
#include "lcf/limits.hpp"

namespace corvalen::interpreter {

namespace {

// Branch states and loop pairs are kept per indent level up to the cap.
constexpr auto kIndentLevels = static_cast<std::size_t>(limits::kMaxCommandIndent) + 1;

lcf::SaveEventExecFrame saved_frame(const ExecutionFrame& frame) {
  lcf::SaveEventExecFrame saved;
  saved.id = frame.depth;
  // Copies the whole list, since the frame holds it through a shared pointer and the save needs
  // its own.
  saved.commands = *frame.commands;
  saved.current_command = frame.current_command;
  saved.event_id = frame.event_id;
  saved.triggered_by_decision_key = frame.triggered_by_decision_key;
  saved.maniac_event_info = frame.maniac_event_info;
  saved.maniac_event_id = frame.maniac_event_id;
  saved.maniac_event_page_id = frame.maniac_event_page_id;
  saved.maniac_loop_info_size = frame.maniac_loop_info_size;
  saved.maniac_loop_info = frame.maniac_loop_info;
  saved.subcommand_path = frame.subcommand_path;
  // Only bit 0 of the runtime flags is kept; restored_frame() reads back the same bit.
  saved.corvalen_runtime_flags[0] = (frame.runtime_flags & 1u) != 0;
  return saved;
}

// Takes the saved frame by value so that its lists can be moved out instead of copied.
ExecutionFrame restored_frame(lcf::SaveEventExecFrame saved) {
  ExecutionFrame frame;
  frame.commands = std::make_shared<const lcf::EventCommandList>(std::move(saved.commands));
  frame.subcommand_path = std::move(saved.subcommand_path);
  // A path that is too long is cut; a shorter one keeps its length.
  if (frame.subcommand_path.size() > kIndentLevels) frame.subcommand_path.resize(kIndentLevels);
  // The pairs the list holds count, whatever size the save gives them.
  const auto pairs = std::min(saved.maniac_loop_info.size() / 2, kIndentLevels);
  frame.maniac_loop_info = std::move(saved.maniac_loop_info);
  // Makes the list match the pair count, which also drops an odd last value: 7 values give 3
  // pairs, so 6 remain.
  frame.maniac_loop_info.resize(2 * pairs);
  frame.maniac_loop_info_size = static_cast<std::int32_t>(pairs);
  frame.depth = saved.id;
  // An index equal to the size is valid and means the frame has finished; the update loop then
  // pops it.
  frame.current_command = std::clamp(saved.current_command, 0, frame.size());
  frame.event_id = saved.event_id;
  frame.maniac_event_info = saved.maniac_event_info;
  frame.maniac_event_id = saved.maniac_event_id;
  frame.maniac_event_page_id = saved.maniac_event_page_id;
  frame.triggered_by_decision_key = saved.triggered_by_decision_key;
  frame.runtime_flags = saved.corvalen_runtime_flags[0] ? 1 : 0;
  return frame;
}

}  // namespace

// Writes the frames bottom first, the order restore_save_state() expects. The pending request and
// the shop, battle, inn and message-result waits are not written here.
lcf::SaveEventExecState Interpreter::to_save_state(bool is_2003, bool maniac) const {
  lcf::SaveEventExecState state;
  state.stack.reserve(stack.size());
  for (const auto& frame : stack) state.stack.push_back(saved_frame(frame));
  state.cext_string = cext_string;
  state.cext_parameters = cext_parameters;
  state.corvalen_runtime_flags = runtime_flags.flags;
  state.wait_time = wait_time;
  state.show_message = show_message;
  state.abort_on_escape = abort_on_escape;
  state.wait_movement = wait_movement;
  state.wait_key_enter = wait_key_enter;
  state.cext_active = cext_active;
  pack_key_input(key_input_wait, state, is_2003, maniac);
  return state;
}

void Interpreter::restore_save_state(lcf::SaveEventExecState state, bool is_2003, bool maniac,
                                     const lcf::LogSink& log) {
  // Must come first: the frames below are appended to the stack, and the later assignments would
  // otherwise be wiped.
  clear();
  // Both flags must match those used for saving, because one field can stand for different keys:
  // keyinput_2kleft_2k3shift set to 1 reads as Left in a 2000 game and as Shift in a 2003 game.
  key_input_wait = unpack_key_input(state, is_2003, maniac);
  auto& frames = state.stack;
  if (frames.size() > kMaxFrames) {
    lcf::log(log, lcf::LogLevel::Warning,
             fmt::format("Saved interpreter holds {} frames; the {} above the limit of {} are dropped", frames.size(),
                         frames.size() - kMaxFrames, kMaxFrames));
    // Cuts from the end, which is the top of the stack, so the outermost callers survive and the
    // innermost calls are lost.
    frames.erase(frames.begin() + static_cast<std::ptrdiff_t>(kMaxFrames), frames.end());
  }
  stack.reserve(frames.size());
  for (auto& frame : frames) stack.push_back(restored_frame(std::move(frame)));
  cext_string = std::move(state.cext_string);
  cext_parameters = std::move(state.cext_parameters);
  runtime_flags.flags = state.corvalen_runtime_flags;
  wait_time = state.wait_time;
  show_message = state.show_message;
  abort_on_escape = state.abort_on_escape;
  wait_movement = state.wait_movement;
  wait_key_enter = state.wait_key_enter;
  cext_active = state.cext_active;
}

}  // namespace corvalen::interpreter
