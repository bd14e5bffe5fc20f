// The commands that steer the running list: branches, loops, labels, calls,
// erasing the running event, waits and key input.
#pragma once

#include <cstdint>
#include <string_view>

#include "interpreter/commands/command_table.hpp"
#include "interpreter/core/key_input_config.hpp"

namespace corvalen::interpreter {

// The key-input wait a KeyInputProc command (padded to 5 parameters) asks
// for, by engine release; variable, mask and the wait and timed flags.
KeyInputConfig build_key_input_config(const lcf::EventCommand& command, bool is_2000, bool is_2000_legacy,
                                      bool is_2003_legacy, bool is_updated_release, bool maniac);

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
