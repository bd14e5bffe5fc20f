// The commands the dispatch carries out itself and the branch cases it
// hands to Interpreter::enter_branch_case. Used by the command table only.
#pragma once

#include "interpreter/commands/command_table.hpp"

namespace corvalen::interpreter::inline_commands {

// END, Label, the block ends and the continuation lines.
CORVALEN_COMMAND_HANDLER(nothing);
CORVALEN_COMMAND_HANDLER(toggle_atb_mode);
CORVALEN_COMMAND_HANDLER(toggle_fullscreen);
CORVALEN_COMMAND_HANDLER(enter_exit_vehicle);
CORVALEN_COMMAND_HANDLER(player_visibility);
CORVALEN_COMMAND_HANDLER(proceed_with_movement);
CORVALEN_COMMAND_HANDLER(halt_all_movement);
CORVALEN_COMMAND_HANDLER(fade_out_bgm);
CORVALEN_COMMAND_HANDLER(memorize_bgm);
CORVALEN_COMMAND_HANDLER(play_memorized_bgm);
CORVALEN_COMMAND_HANDLER(change_encounter_steps);
CORVALEN_COMMAND_HANDLER(tile_substitution);
CORVALEN_COMMAND_HANDLER(change_teleport_access);
CORVALEN_COMMAND_HANDLER(change_escape_access);
CORVALEN_COMMAND_HANDLER(change_save_access);
CORVALEN_COMMAND_HANDLER(change_main_menu_access);
CORVALEN_COMMAND_HANDLER(end_event_processing);
CORVALEN_COMMAND_HANDLER(game_over);
CORVALEN_COMMAND_HANDLER(show_hidden_monster);
CORVALEN_COMMAND_HANDLER(change_battle_bg);
CORVALEN_COMMAND_HANDLER(terminate_battle);
CORVALEN_COMMAND_HANDLER(set_mouse_position);
// The nine result cases: VictoryHandler .. NoStay, ElseBranch, ElseBranch_B.
CORVALEN_COMMAND_HANDLER(branch_case);

}  // namespace corvalen::interpreter::inline_commands
