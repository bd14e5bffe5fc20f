#include "interpreter/patch/comment_hooks.hpp"

#include "interpreter/commands/inline_commands.hpp"

namespace corvalen::interpreter {

CORVALEN_COMMAND_HANDLER(run_comment_hooks) { return inline_commands::placeholder(interpreter, command, bridge, battle); }

}  // namespace corvalen::interpreter
