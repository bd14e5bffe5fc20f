/*
 * Defines the handlers for the screen, picture, sound and movie commands as plain forwards. Each
 * passes its interpreter, command, bridge and battle arguments on unchanged to
 * inline_commands::placeholder and returns what that returns. No handler reads a parameter or
 * keeps state, so they all behave alike whatever the command.
 */
#include "interpreter/commands/screen_commands.hpp"

#include "interpreter/commands/inline_commands.hpp"

namespace corvalen::interpreter {

// The placeholder's result is returned as it is, so that function alone decides what the caller is
// told about the command.
CORVALEN_COMMAND_HANDLER(cmd_erase_screen) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_show_screen) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_tint_screen) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_flash_screen) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_shake_screen) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_pan_screen) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_weather_effects) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
// The picture handlers take the same path: no picture id or layout is examined before the forward.
CORVALEN_COMMAND_HANDLER(cmd_show_picture) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_move_picture) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_erase_picture) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_show_battle_animation) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_play_bgm) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_play_sound) { return inline_commands::placeholder(interpreter, command, bridge, battle); }
CORVALEN_COMMAND_HANDLER(cmd_play_movie) { return inline_commands::placeholder(interpreter, command, bridge, battle); }

}  // namespace corvalen::interpreter
