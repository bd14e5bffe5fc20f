// A read-only view of one interpreter for diagnostics and the engine-state
// report.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "interpreter/core/recent_commands.hpp"

namespace corvalen::interpreter {

struct SnapshotFrame {
  std::uint64_t command_count = 0;
  std::int32_t event_id = 0;
  std::int32_t current_command = 0;
};

struct InterpreterSnapshot {
  // The pending request in its debug form ("None" when there is none).
  std::string request_text;
  // The top 32 frames at most, bottom first.
  std::vector<SnapshotFrame> frames;
  std::vector<RecentCommand> recent;
  // Given by the caller: the map scene's parallel interpreters, 0 in battle.
  std::uint64_t parallel_count = 0;
  std::uint64_t commands_executed = 0;
  std::map<std::int32_t, std::uint64_t> unsupported_command_counts;
  std::int32_t commands_this_update = 0;
  std::int32_t wait_time = 0;
  bool is_battle = false;
  // More than 9999 commands ran in this update.
  bool at_limit = false;
  bool wait_key_enter = false;
  bool wait_movement = false;
  bool key_input_waiting = false;
};

}  // namespace corvalen::interpreter
