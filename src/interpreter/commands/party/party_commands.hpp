// The party and actor commands: gold, items, members, experience, levels,
// parameters, skills, equipment, hit points, magic points, states,
// classes, battle commands, names, graphics and simulated attacks. Names
// and graphics live in actor_name_commands.cpp.
#pragma once

#include "interpreter/commands/command_table.hpp"

namespace corvalen::interpreter {

CORVALEN_COMMAND_HANDLER(cmd_change_gold);
CORVALEN_COMMAND_HANDLER(cmd_change_items);
CORVALEN_COMMAND_HANDLER(cmd_change_party_members);
CORVALEN_COMMAND_HANDLER(cmd_change_exp);
CORVALEN_COMMAND_HANDLER(cmd_change_level);
CORVALEN_COMMAND_HANDLER(cmd_change_parameters);
CORVALEN_COMMAND_HANDLER(cmd_change_skills);
CORVALEN_COMMAND_HANDLER(cmd_change_equipment);
CORVALEN_COMMAND_HANDLER(cmd_change_hp);
CORVALEN_COMMAND_HANDLER(cmd_change_sp);
CORVALEN_COMMAND_HANDLER(cmd_change_condition);
CORVALEN_COMMAND_HANDLER(cmd_full_heal);
CORVALEN_COMMAND_HANDLER(cmd_simulated_attack);
CORVALEN_COMMAND_HANDLER(cmd_change_hero_name);
CORVALEN_COMMAND_HANDLER(cmd_change_hero_title);
CORVALEN_COMMAND_HANDLER(cmd_change_sprite_association);
CORVALEN_COMMAND_HANDLER(cmd_change_actor_face);
CORVALEN_COMMAND_HANDLER(cmd_change_class);
CORVALEN_COMMAND_HANDLER(cmd_change_battle_commands);

}  // namespace corvalen::interpreter
