// The engine extension commands: triggering events at a cell, path
// finding, movement actions and waits, animated variables, interpreter
// flags, JSON on string variables, cloned and destroyed map events and
// string-picture menus.
#pragma once

#include "interpreter/commands/command_table.hpp"

namespace corvalen::interpreter {

CORVALEN_COMMAND_HANDLER(cmd_cext_trigger_event_at);
CORVALEN_COMMAND_HANDLER(cmd_cext_pathfinder);
CORVALEN_COMMAND_HANDLER(cmd_cext_call_movement_action);
CORVALEN_COMMAND_HANDLER(cmd_cext_wait_for_single_movement);
CORVALEN_COMMAND_HANDLER(cmd_cext_animate_variable);
CORVALEN_COMMAND_HANDLER(cmd_cext_set_interpreter_flag);
CORVALEN_COMMAND_HANDLER(cmd_cext_process_json);
CORVALEN_COMMAND_HANDLER(cmd_cext_clone_map_event);
CORVALEN_COMMAND_HANDLER(cmd_cext_destroy_map_event);
CORVALEN_COMMAND_HANDLER(cmd_cext_string_picture_menu);

}  // namespace corvalen::interpreter
