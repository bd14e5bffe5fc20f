// The commands that steer the running list: branches, loops, labels, calls,
// erasing the running event, waits and key input.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "interpreter/commands/command_table.hpp"
#include "interpreter/core/key_input_config.hpp"

namespace corvalen::interpreter {

// The key-input wait a KeyInputProc command (padded to 5 parameters) asks
// for, by engine release; variable, mask and the wait and timed flags.
KeyInputConfig build_key_input_config(const lcf::EventCommandView& command, bool is_2000, bool is_2000_legacy,
                                      bool is_2003_legacy, bool is_updated_release, bool maniac);

// 0 equal, 1 >=, 2 <=, 3 >, 4 <, 5 not equal; anything else false.
bool compare(std::int32_t left, std::int32_t right, std::int32_t comparison);

// Ends a branch command: when the condition holds its indent's state is
// left unset and the then-part runs; otherwise the frame skips to the
// first of `else_or_end` at the indent, whose state becomes 1.
void resolve_branch(Interpreter& interpreter, RuntimeBridge& bridge, std::int32_t indent, bool holds,
                    std::span<const std::int32_t> else_or_end);

// Operation 0 equal, 1 not equal, 2 left contains right, 3 left does not
// contain right, anything else false. With `fold` both texts are first
// lower-cased (full Unicode mapping).
bool compare_strings(std::string_view left, std::string_view right, std::int32_t operation, bool fold);

CORVALEN_COMMAND_HANDLER(cmd_conditional_branch);
CORVALEN_COMMAND_HANDLER(cmd_loop);
CORVALEN_COMMAND_HANDLER(cmd_break_loop);
CORVALEN_COMMAND_HANDLER(cmd_end_loop);
CORVALEN_COMMAND_HANDLER(cmd_jump_to_label);
CORVALEN_COMMAND_HANDLER(cmd_call_event);
CORVALEN_COMMAND_HANDLER(cmd_call_common_event);
CORVALEN_COMMAND_HANDLER(cmd_erase_event);
CORVALEN_COMMAND_HANDLER(cmd_wait);
CORVALEN_COMMAND_HANDLER(cmd_key_input_proc);

}  // namespace corvalen::interpreter
