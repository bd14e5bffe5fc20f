// The Maniac patch's event commands as the command table calls them, each
// carried out in the file of its group under maniac/. Every one does
// nothing unless Maniac is on for the interpreter.
#pragma once

#include "interpreter/commands/command_table.hpp"

namespace corvalen::interpreter::patch {

// Gives the command table one function per Maniac command, all with the same signature, so they
// can be called alike. A handler gets the interpreter that runs the event, the command with its
// parameters, and bridges to the running game and to the battle. The save, load and save-info
// handlers ignore the battle bridge and return true on every path, even when the slot is invalid
// or unreadable, so a caller cannot learn of a failure from the return value. For save info the
// outcome shows in the target variables, which stay 0 when no save could be read.
bool cmd_maniac_get_save_info(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                              BattleBridge& battle);
// Posts a save request on the interpreter instead of writing the file, so nothing is saved yet
// when it returns. Parameters 0 and 1 give the slot, and a slot below 1 posts nothing. Parameter 3
// travels with the request only if parameter 2 is not 0; otherwise -1 does.
bool cmd_maniac_save(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                     BattleBridge& battle);
// Posts a load request, but only after reading the slot's file successfully, so a missing or
// damaged save leaves the interpreter's request as it was. The running game is unchanged when it
// returns; whoever takes up the request gets just the slot number and has to read the file again.
bool cmd_maniac_load(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                     BattleBridge& battle);
bool cmd_maniac_get_mouse_position(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                   BattleBridge& battle);
bool cmd_maniac_show_string_picture(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                    BattleBridge& battle);
bool cmd_maniac_get_picture_info(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                 BattleBridge& battle);
bool cmd_maniac_control_battle(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                               BattleBridge& battle);
bool cmd_maniac_control_atb_gauge(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                  BattleBridge& battle);
bool cmd_maniac_change_battle_command_ex(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                         BattleBridge& battle);
bool cmd_maniac_get_battle_info(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                BattleBridge& battle);
bool cmd_maniac_control_var_array(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                  BattleBridge& battle);
bool cmd_maniac_key_input_proc_ex(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                  BattleBridge& battle);
bool cmd_maniac_rewrite_map(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                            BattleBridge& battle);
bool cmd_maniac_control_global_save(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                    BattleBridge& battle);
bool cmd_maniac_change_picture_id(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                  BattleBridge& battle);
bool cmd_maniac_set_game_option(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                BattleBridge& battle);
bool cmd_maniac_call_command(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                             BattleBridge& battle);
bool cmd_maniac_control_strings(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                BattleBridge& battle);
bool cmd_maniac_get_game_info(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                              BattleBridge& battle);
bool cmd_maniac_edit_picture(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                             BattleBridge& battle);
bool cmd_maniac_write_picture(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                              BattleBridge& battle);
bool cmd_maniac_add_move_route(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                               BattleBridge& battle);
bool cmd_maniac_edit_tile(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                          BattleBridge& battle);
bool cmd_maniac_control_text_processing(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                        BattleBridge& battle);
bool cmd_maniac_zoom(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                     BattleBridge& battle);

}  // namespace corvalen::interpreter::patch
