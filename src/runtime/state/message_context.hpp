// The context in which game code expands message codes: the first party
// member for the name code, the game's variables and string variables, the
// actors' current names, the game's escape character and the Maniac string
// codes when that patch is on.
#pragma once

#include "runtime/messages/message_codes.hpp"

namespace corvalen::runtime {

class GameState;

// The context borrows `state`, which must outlive it.
MessageContext message_context(const GameState& state, bool hex_variables);

}  // namespace corvalen::runtime
