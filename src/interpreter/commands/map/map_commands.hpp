// The map, location and movement commands: teleports, stored locations,
// vehicles and events moved or swapped, terrain and event ids of a cell,
// sprite flashes, move routes, the tileset, the panorama and the teleport
// and escape targets.
#pragma once

#include "interpreter/commands/command_table.hpp"

namespace corvalen::interpreter {

CORVALEN_COMMAND_HANDLER(cmd_teleport);
CORVALEN_COMMAND_HANDLER(cmd_memorize_location);
CORVALEN_COMMAND_HANDLER(cmd_recall_to_location);
CORVALEN_COMMAND_HANDLER(cmd_set_vehicle_location);
CORVALEN_COMMAND_HANDLER(cmd_change_event_location);
CORVALEN_COMMAND_HANDLER(cmd_trade_event_locations);
CORVALEN_COMMAND_HANDLER(cmd_store_terrain_id);
CORVALEN_COMMAND_HANDLER(cmd_store_event_id);
CORVALEN_COMMAND_HANDLER(cmd_flash_sprite);
CORVALEN_COMMAND_HANDLER(cmd_move_event);
CORVALEN_COMMAND_HANDLER(cmd_change_map_tileset);
CORVALEN_COMMAND_HANDLER(cmd_change_pbg);
CORVALEN_COMMAND_HANDLER(cmd_teleport_targets);
CORVALEN_COMMAND_HANDLER(cmd_escape_target);

}  // namespace corvalen::interpreter
