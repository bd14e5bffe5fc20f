// A "$" comment script from its comment command to its end: the text
// gathered from the comment and its continuation lines, then run once.
#pragma once

#include <string_view>

#include "interpreter/patch/patch_states.hpp"

namespace corvalen::interpreter {

struct ExecutionFrame;

// The text of the comment at the frame's index and of the Comment_2
// lines after it, joined by line feeds, held in the state's script-text
// buffer. The frame's index moves to the first command after them.
std::string_view gather_destiny_text(DestinyState& state, ExecutionFrame& frame);

}  // namespace corvalen::interpreter
