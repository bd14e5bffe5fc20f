// The handler of Comment and Comment_2: "@" comments go to the DynRPG
// plug-ins (joined with the lines that continue them), "$" comments to the
// Destiny script runner, each only while its patch is on; any other
// comment is skipped.
#pragma once

#include "interpreter/commands/command_table.hpp"

namespace corvalen::interpreter {

CORVALEN_COMMAND_HANDLER(run_comment_hooks);

}  // namespace corvalen::interpreter
