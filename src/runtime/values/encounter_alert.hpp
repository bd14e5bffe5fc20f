// The encounter-alert patch: instead of starting a random battle, the game
// learns the troop through a variable and a switch and handles it itself.
#pragma once

#include <cstdint>

namespace corvalen::runtime {

class GameSwitches;
class GameVariables;
struct GameConfig;

// When the setting EncounterAlert.Var is above 0: that variable becomes the
// troop id (clamped) and, when EncounterAlert.Switch is above 0, that switch
// turns ON. Returns whether the variable was set; the caller then skips the
// battle.
bool store_encounter_alert(std::int32_t troop_id, const GameConfig& config, GameVariables& variables,
                           GameSwitches& switches);

}  // namespace corvalen::runtime
