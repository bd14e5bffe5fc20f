// The commands the dispatch carries out itself, the branch cases it hands
// to Interpreter::enter_branch_case, and the stand-in for commands whose
// handler has not been built yet. Used by the command table only.
#pragma once

#include "interpreter/commands/command_table.hpp"

namespace corvalen::interpreter::inline_commands {

#define CORVALEN_INLINE_COMMAND(name) \
  bool name(Interpreter& interpreter, const lcf::EventCommand& command, RuntimeBridge& bridge, BattleBridge& battle)

// END, Label, the block ends and the continuation lines.
CORVALEN_INLINE_COMMAND(nothing);
CORVALEN_INLINE_COMMAND(toggle_atb_mode);
CORVALEN_INLINE_COMMAND(toggle_fullscreen);
CORVALEN_INLINE_COMMAND(enter_exit_vehicle);
CORVALEN_INLINE_COMMAND(player_visibility);
CORVALEN_INLINE_COMMAND(proceed_with_movement);
CORVALEN_INLINE_COMMAND(halt_all_movement);
CORVALEN_INLINE_COMMAND(fade_out_bgm);
CORVALEN_INLINE_COMMAND(memorize_bgm);
CORVALEN_INLINE_COMMAND(play_memorized_bgm);
CORVALEN_INLINE_COMMAND(change_encounter_steps);
CORVALEN_INLINE_COMMAND(tile_substitution);
CORVALEN_INLINE_COMMAND(change_teleport_access);
CORVALEN_INLINE_COMMAND(change_escape_access);
CORVALEN_INLINE_COMMAND(change_save_access);
CORVALEN_INLINE_COMMAND(change_main_menu_access);
CORVALEN_INLINE_COMMAND(end_event_processing);
CORVALEN_INLINE_COMMAND(game_over);
CORVALEN_INLINE_COMMAND(show_hidden_monster);
CORVALEN_INLINE_COMMAND(change_battle_bg);
CORVALEN_INLINE_COMMAND(terminate_battle);
CORVALEN_INLINE_COMMAND(set_mouse_position);
// The nine result cases: VictoryHandler .. NoStay, ElseBranch, ElseBranch_B.
CORVALEN_INLINE_COMMAND(branch_case);
// A command whose handler comes later: counted, warned about, skipped.
CORVALEN_INLINE_COMMAND(placeholder);

#undef CORVALEN_INLINE_COMMAND

}  // namespace corvalen::interpreter::inline_commands
