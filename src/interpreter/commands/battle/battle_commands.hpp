// The battle event commands: enemies' hit points, magic points and states,
// battle animations, the battle branch, forced flight and combos. They
// reach the battle through the BattleBridge. The troop pages and battle
// hooks the battle starts are Interpreter operations (battle_pages.cpp).
#pragma once

#include "interpreter/commands/command_table.hpp"

namespace corvalen::interpreter {

CORVALEN_COMMAND_HANDLER(cmd_force_flee);
CORVALEN_COMMAND_HANDLER(cmd_enable_combo);
CORVALEN_COMMAND_HANDLER(cmd_change_monster_hp);
CORVALEN_COMMAND_HANDLER(cmd_change_monster_mp);
CORVALEN_COMMAND_HANDLER(cmd_change_monster_condition);
CORVALEN_COMMAND_HANDLER(cmd_show_battle_animation_b);
CORVALEN_COMMAND_HANDLER(cmd_conditional_branch_b);

}  // namespace corvalen::interpreter
