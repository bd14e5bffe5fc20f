/*
 * Answers the sheet question from two settings, either of which is enough.
 */
#include "runtime/pictures/picture_sheets.hpp"

#include "runtime/config.hpp"

namespace corvalen::runtime {

bool uses_picture_sheets(const GameParts& game) { return game.rpg2003_rules() || game.game_config.maniac.value > 0; }

}  // namespace corvalen::runtime
