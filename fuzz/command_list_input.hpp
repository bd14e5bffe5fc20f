// The input of the interpreter harnesses: a byte reader, the command list
// read from its bytes, and the interpreter's invariants checked after every
// update.
//
// Commands: each a row selector (below the table's size a table row, else
// the raw code that follows), an indent byte, a parameter count byte with
// 4-byte parameters, and a text length byte with the text; at most 256.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/commands/command_table.hpp"
#include "interpreter/core/interpreter.hpp"
#include "lcf/limits.hpp"
#include "lcf/map/event_command.hpp"

namespace corvalen::fuzzing {

class Input {
 public:
  explicit Input(std::string_view bytes) : bytes_(bytes) {}
  bool empty() const { return bytes_.empty(); }
  std::uint8_t byte() {
    if (bytes_.empty()) return 0;
    const auto value = static_cast<std::uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return value;
  }
  std::int32_t i32() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | byte();
    return static_cast<std::int32_t>(value);
  }
  std::string text(std::size_t length) {
    length = std::min(length, bytes_.size());
    std::string result(bytes_.substr(0, length));
    bytes_.remove_prefix(length);
    return result;
  }

 private:
  std::string_view bytes_;
};

inline lcf::EventCommand read_command(Input& input) {
  const auto table = interpreter::command_table();
  lcf::EventCommand command;
  const auto selector = input.byte();
  command.code = selector < table.size() ? static_cast<std::int32_t>(table[selector].kind) : input.i32();
  command.indent = static_cast<std::int8_t>(input.byte());
  const std::size_t count = input.byte() % 40u;
  for (std::size_t i = 0; i < count; ++i) command.parameters.push_back(input.i32());
  command.string = input.text(input.byte() % 32);
  return command;
}

inline std::vector<lcf::EventCommand> read_commands(Input& input) {
  std::vector<lcf::EventCommand> commands;
  while (!input.empty() && commands.size() < 256) commands.push_back(read_command(input));
  return commands;
}

inline void require(bool condition) {
  if (!condition) std::abort();
}

// The commands one update runs here. The engine allows 10,000 a frame; a
// list that loops meets the end of its budget alike after a few hundred,
// while thirty full budgets cost a hundred times a quick input.
inline constexpr std::int32_t kCommandsPerFuzzUpdate = 256;

// One frame's update with that budget: the frame starts with all but
// kCommandsPerFuzzUpdate of the engine's budget counted as spent.
inline void update_frame(interpreter::Interpreter& interpreter, interpreter::RuntimeBridge& bridge) {
  interpreter.commands_this_update = interpreter::kCommandsPerUpdate - kCommandsPerFuzzUpdate;
  interpreter.range_work_this_update = 0;
  interpreter.update(bridge, interpreter::null_battle_bridge(), false);
}

// At most 1,000 frames, indices within their lists, the budget kept,
// branch and loop data within the indent cap.
inline void check_invariants(const interpreter::Interpreter& interpreter) {
  require(interpreter.stack.size() <= interpreter::kMaxFrames);
  require(interpreter.commands_this_update <= interpreter::kCommandsPerUpdate);
  for (const auto& frame : interpreter.stack) {
    require(frame.current_command >= 0 && frame.current_command <= frame.size());
    require(frame.subcommand_path.size() <= static_cast<std::size_t>(limits::kMaxCommandIndent) + 1);
    require(frame.maniac_loop_info.size() <= 2 * static_cast<std::size_t>(limits::kMaxCommandIndent) + 2);
  }
}

}  // namespace corvalen::fuzzing
