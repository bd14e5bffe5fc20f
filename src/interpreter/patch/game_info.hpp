// The game-information values that both the Other operand of ControlVars
// and Maniac expressions read: gold, timers, party and battle counters,
// the music position, and with Maniac the date, time, frame count and
// Maniac version.
#pragma once

#include <cstdint>

namespace corvalen::interpreter {

class RuntimeBridge;

// The value of `kind` (0 to 13; any other kind gives 0). Kinds 10 to 13
// give 0 without `maniac`. Kind 8, the music position, takes the game's
// key patch's newest output value instead while `key_patch_enabled` is set
// and its output mode is on (-1 once the output is empty).
std::int32_t game_info_value(RuntimeBridge& bridge, std::int32_t kind, bool maniac, bool key_patch_enabled);

}  // namespace corvalen::interpreter
