// The message commands: messages with their continuation lines, choices and
// their cases, number input, message options and the face graphic. They
// build a message request and hand it to the game; the message window
// shows it and the interpreter takes the answer back when it has closed.
#pragma once

#include <string>
#include <vector>

#include "interpreter/commands/command_table.hpp"

namespace corvalen::interpreter {

// The texts of the choices of the ShowChoice at the top frame's index: the
// ShowChoiceOption cases of values 0 to 3 at the indent of the command after
// it, up to its ShowChoiceEnd; at most four. None while idle.
std::vector<std::string> gather_choices(Interpreter& interpreter, RuntimeBridge& bridge);

CORVALEN_COMMAND_HANDLER(cmd_show_message);
CORVALEN_COMMAND_HANDLER(cmd_show_choice);
CORVALEN_COMMAND_HANDLER(cmd_show_choice_option);
CORVALEN_COMMAND_HANDLER(cmd_input_number);
CORVALEN_COMMAND_HANDLER(cmd_message_options);
CORVALEN_COMMAND_HANDLER(cmd_change_face_graphic);

}  // namespace corvalen::interpreter
