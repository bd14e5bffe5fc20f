/*
 * Hands fourteen map and movement commands to one shared placeholder handler. The interpreter, the
 * command, the bridge and the battle bridge are passed through as they came in, and the
 * placeholder's result is returned unchanged. No function here reads a parameter or changes any
 * state itself, so whether the list goes on or stops is settled by the placeholder alone.
 */
#include "interpreter/commands/map_commands.hpp"

#include "interpreter/commands/inline_commands.hpp"

namespace corvalen::interpreter {

// The four argument names in these bodies come from the CORVALEN_COMMAND_HANDLER macro, so
// renaming a parameter there breaks every definition below. All of them forward in the same way;
// only the handler name differs.
CORVALEN_COMMAND_HANDLER(cmd_teleport) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_memorize_location) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_recall_to_location) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_set_vehicle_location) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_change_event_location) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_trade_event_locations) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_store_terrain_id) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_store_event_id) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_flash_sprite) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_move_event) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_change_map_tileset) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_change_pbg) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_teleport_targets) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_escape_target) { return inline_commands::placeholder(interpreter, command, bridge, battle); }

}  // namespace corvalen::interpreter
