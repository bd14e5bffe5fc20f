// The context of a message-code expansion over the running game: the
// party's first member as the default actor, the game's variables, string
// variables and actor names, its escape character, and string codes while
// the Maniac setting is above 0. Borrows the game state.
#pragma once

#include "runtime/messages/message_codes.hpp"

namespace corvalen::runtime {

class GameState;

MessageContext game_message_context(const GameState& state, bool hex_variables);

}  // namespace corvalen::runtime
