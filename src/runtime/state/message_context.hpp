// The contexts of the game's texts: the one in which game code expands
// message codes (the first party member for the name code, the game's
// variables and string variables, the actors' current names, the game's
// escape character and the Maniac string codes when that patch is on), and
// the one the battle and level-up lines are phrased in.
#pragma once

#include "runtime/messages/battle_texts.hpp"
#include "runtime/messages/message_codes.hpp"

namespace corvalen::runtime {

class GameState;
struct GameParts;

// The context borrows the record behind `state`, which must outlive it.
MessageContext message_context(const GameParts& state, bool hex_variables);

// The database, engine flags, word order of the game's encoding and the
// Maniac setting; borrows `state` as above.
TermContext term_context(const GameState& state);

}  // namespace corvalen::runtime
