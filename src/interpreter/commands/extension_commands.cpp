/*
 * Defines the handlers of ten extension commands, from triggering and cloning map events to JSON,
 * pathfinding and picture menus, each of which hands its arguments unchanged to the shared
 * inline_commands::placeholder and returns whatever that returns, without reading a parameter or
 * touching the game itself.
 */
#include "interpreter/commands/extension_commands.hpp"

#include "interpreter/commands/inline_commands.hpp"

namespace corvalen::interpreter {

// The names interpreter, command, bridge and battle are declared nowhere here: they come from the
// signature CORVALEN_COMMAND_HANDLER expands to, so renaming a parameter in that macro breaks
// these bodies.
CORVALEN_COMMAND_HANDLER(cmd_cext_trigger_event_at) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_cext_pathfinder) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_cext_call_movement_action) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_cext_wait_for_single_movement) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_cext_animate_variable) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_cext_set_interpreter_flag) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_cext_process_json) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_cext_clone_map_event) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_cext_destroy_map_event) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_cext_string_picture_menu) { return inline_commands::placeholder(interpreter, command, bridge, battle); }

}  // namespace corvalen::interpreter
