// Whether pictures are cut into sheet cells: under the 2003 rules (the
// 2003 bit, or the RPG2k3Commands setting), and with the Maniac patch,
// which gives 2000 games the sheet parameters too. Showing a picture and
// drawing it both ask here, so a sheet is kept exactly when it is drawn.
#pragma once

#include "runtime/state/game_parts.hpp"

namespace corvalen::runtime {

bool uses_picture_sheets(const GameParts& game);

}  // namespace corvalen::runtime
