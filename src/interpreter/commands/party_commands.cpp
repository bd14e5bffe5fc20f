/*
 * Defines the party command handlers as plain forwards to inline_commands::placeholder. The
 * interpreter, command, bridge and battle objects are passed on as they came, and the answer of
 * that call becomes the handler's own. No handler here reads a parameter, checks a target or keeps
 * state, so whatever a command does is decided entirely in that one function.
 */
#include "interpreter/commands/party_commands.hpp"

#include "interpreter/commands/inline_commands.hpp"

namespace corvalen::interpreter {

// The macro supplies the whole signature, including the four parameter names used in the body, so
// renaming a parameter in the macro breaks each of these lines.
CORVALEN_COMMAND_HANDLER(cmd_change_gold) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_change_items) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_change_party_members) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_change_exp) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_change_level) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_change_parameters) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_change_skills) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_change_equipment) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_change_hp) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_change_sp) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_change_condition) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_full_heal) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
// The answer has to be returned and not dropped, because a handler's false tells the interpreter
// to stop for this update.
CORVALEN_COMMAND_HANDLER(cmd_simulated_attack) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_change_hero_name) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_change_hero_title) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_change_sprite_association) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_change_actor_face) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_change_class) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_change_battle_commands) { return inline_commands::placeholder(interpreter, command, bridge, battle); }

}  // namespace corvalen::interpreter
