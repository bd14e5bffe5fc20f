// The screen, picture and audio commands: erasing and showing the screen,
// tints, flashes, shakes, pans, weather, pictures, battle animations on the
// map, music, sounds and movies.
#pragma once

#include <string_view>

#include "interpreter/commands/command_table.hpp"

namespace corvalen::interpreter {

// Whether PlaySound offers a sound of this name to the key patch (while
// the key patch is on): a name ending in ".script", in any letter case.
bool names_key_patch_script(std::string_view name);

CORVALEN_COMMAND_HANDLER(cmd_erase_screen);
CORVALEN_COMMAND_HANDLER(cmd_show_screen);
CORVALEN_COMMAND_HANDLER(cmd_tint_screen);
CORVALEN_COMMAND_HANDLER(cmd_flash_screen);
CORVALEN_COMMAND_HANDLER(cmd_shake_screen);
CORVALEN_COMMAND_HANDLER(cmd_pan_screen);
CORVALEN_COMMAND_HANDLER(cmd_weather_effects);
CORVALEN_COMMAND_HANDLER(cmd_show_picture);
CORVALEN_COMMAND_HANDLER(cmd_move_picture);
CORVALEN_COMMAND_HANDLER(cmd_erase_picture);
CORVALEN_COMMAND_HANDLER(cmd_show_battle_animation);
CORVALEN_COMMAND_HANDLER(cmd_play_bgm);
CORVALEN_COMMAND_HANDLER(cmd_play_sound);
CORVALEN_COMMAND_HANDLER(cmd_play_movie);

}  // namespace corvalen::interpreter
