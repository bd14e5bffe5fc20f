// The read-only view of an interpreter for diagnostics and the engine-state
// report.
#include <algorithm>

#include "interpreter/core/interpreter.hpp"

namespace corvalen::interpreter {

namespace {

// Frames shown, counted from the top of the stack.
constexpr std::size_t kSnapshotFrames = 32;

}  // namespace

InterpreterSnapshot Interpreter::debug_snapshot(std::uint64_t parallel_count) const {
  InterpreterSnapshot snapshot;
  snapshot.request_text = to_debug_text(request);
  // The smaller of the two sizes keeps the subtraction below from reaching before the first frame.
  // With 40 frames, 32 are shown and the walk starts at index 8; the top frame comes last.
  const auto shown = std::min(stack.size(), kSnapshotFrames);
  snapshot.frames.reserve(shown);
  for (auto frame = stack.end() - static_cast<std::ptrdiff_t>(shown); frame != stack.end(); ++frame) {
    snapshot.frames.push_back({frame->commands->size(), frame->event_id, frame->current_command});
  }
  snapshot.recent.reserve(recent_commands.size());
  // The whole ring is copied, whereas log messages stop at kRecentShown entries.
  for (std::size_t i = 0; i < recent_commands.size(); ++i) snapshot.recent.push_back(recent_commands[i]);
  snapshot.parallel_count = parallel_count;
  snapshot.commands_executed = commands_executed;
  snapshot.unsupported_command_counts = unsupported_command_counts;
  snapshot.commands_this_update = commands_this_update;
  snapshot.wait_time = wait_time;
  snapshot.is_battle = is_battle;
  // Range work counts towards commands_this_update, so a few commands over wide ranges can set
  // this flag as well as 10000 small ones.
  snapshot.at_limit = commands_this_update >= kCommandsPerUpdate;
  snapshot.wait_key_enter = wait_key_enter;
  snapshot.wait_movement = wait_movement;
  snapshot.key_input_waiting = key_input_wait.wait;
  return snapshot;
}

}  // namespace corvalen::interpreter
