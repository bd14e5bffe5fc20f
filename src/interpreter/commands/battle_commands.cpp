/*
 * Defines seven battle handlers with the signature the command table needs. Each passes its
 * interpreter, command and two bridges unchanged to one shared inline function and returns that
 * function's answer. Their table rows are marked Continue, so the dispatch returns true whatever
 * that answer is.
 */
#include "interpreter/commands/battle_commands.hpp"

#include "interpreter/commands/inline_commands.hpp"

namespace corvalen::interpreter {

CORVALEN_COMMAND_HANDLER(cmd_force_flee) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_enable_combo) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_change_monster_hp) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_change_monster_mp) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_change_monster_condition) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_show_battle_animation_b) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_conditional_branch_b) { return inline_commands::placeholder(interpreter, command, bridge, battle); }

}  // namespace corvalen::interpreter
