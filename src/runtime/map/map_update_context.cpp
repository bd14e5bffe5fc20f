/*
 * Answers rule and display questions from the engine flags and game settings, and narrows the full
 * context to the parts an event refresh reads.
 */
#include "runtime/map/map_update_context.hpp"

#include "runtime/base/engine_rules.hpp"
#include "runtime/config.hpp"

namespace corvalen::runtime {

bool MapUpdateContext::rpg2003_rules() const { return uses_2003_rules(engine_flags, game_config.rpg2k3_commands.value); }

bool MapUpdateContext::small_map() const { return game_config.fake_resolution.value; }

EventRefreshContext MapUpdateContext::refresh_context() const {
  return EventRefreshContext{switches, variables, party, actors, engine_flags, rpg2003_rules()};
}

}  // namespace corvalen::runtime
