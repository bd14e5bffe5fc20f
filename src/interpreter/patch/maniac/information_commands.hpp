// Maniac_GetGameInfo, Maniac_GetBattleInfo and Maniac_WritePicture copy
// information out of the running game into variables, string variables
// and PNG files (the handlers are declared with the other Maniac
// commands).
//
// Rectangles come from game data: their areas are taken in 64 bits, only
// the variables within the store's cap are written and only the cells of
// the map or the screen are read, so a 2^31 square costs what the cap
// allows.
#pragma once

#include <cstdint>

#include "interpreter/bridge/bridge_records.hpp"

namespace corvalen::interpreter {

class RuntimeBridge;

namespace maniac {

// One battler's battle record into variables from `base` by `what`: 0 the
// four battle modifiers, 1 the state count and each state's turns, 2 the
// attribute count and each shift + 1, 3 position, can act, defending, the
// further flag and shown. Other values write nothing.
void store_battle_info_variables(std::int32_t what, std::int32_t base, RuntimeBridge& bridge,
                                 const ActorBattleInfo& record);

}  // namespace maniac
}  // namespace corvalen::interpreter
