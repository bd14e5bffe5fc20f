/*
 * Hands a troop id to the game's own variables and reports whether the caller should skip the
 * battle.
 */
#include "runtime/values/encounter_alert.hpp"

#include "runtime/config.hpp"
#include "runtime/values/game_switches.hpp"
#include "runtime/values/game_variables.hpp"

namespace corvalen::runtime {

bool store_encounter_alert(std::int32_t troop_id, const GameConfig& config, GameVariables& variables,
                           GameSwitches& switches) {
  // Without a variable the switch stays untouched as well, even if one is configured.
  if (config.encounter_alert_var.value <= 0) return false;
  variables.set(config.encounter_alert_var.value, troop_id);
  if (config.encounter_alert_switch.value > 0) switches.set(config.encounter_alert_switch.value, true);
  return true;
}

}  // namespace corvalen::runtime
