// The system and scene commands: inns, shops, battles and name entry, the
// menu and system calls, and the system music, sounds, graphics, vehicle
// graphics and screen transitions.
#pragma once

#include "interpreter/commands/command_table.hpp"

namespace corvalen::interpreter {

CORVALEN_COMMAND_HANDLER(cmd_show_inn);
CORVALEN_COMMAND_HANDLER(cmd_open_shop);
CORVALEN_COMMAND_HANDLER(cmd_enemy_encounter);
CORVALEN_COMMAND_HANDLER(cmd_enter_hero_name);
CORVALEN_COMMAND_HANDLER(cmd_open_load_menu);
CORVALEN_COMMAND_HANDLER(cmd_open_save_menu);
CORVALEN_COMMAND_HANDLER(cmd_open_main_menu);
CORVALEN_COMMAND_HANDLER(cmd_open_video_options);
CORVALEN_COMMAND_HANDLER(cmd_exit_game);
CORVALEN_COMMAND_HANDLER(cmd_return_to_title_screen);
CORVALEN_COMMAND_HANDLER(cmd_change_system_bgm);
CORVALEN_COMMAND_HANDLER(cmd_change_system_sfx);
CORVALEN_COMMAND_HANDLER(cmd_change_system_graphics);
CORVALEN_COMMAND_HANDLER(cmd_change_vehicle_graphic);
CORVALEN_COMMAND_HANDLER(cmd_change_screen_transitions);

}  // namespace corvalen::interpreter
