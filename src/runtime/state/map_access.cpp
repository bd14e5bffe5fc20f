// The game state's views for the map world: the page refresh it asks for
// and the context of the character updates.
#include <cstdint>

#include "runtime/state/game_state.hpp"

namespace corvalen::runtime {

void GameState::refresh_event_pages() {
  const std::int32_t anti_lag = game_config.anti_lag_switch.value;
  if ((anti_lag > 0 && switches.get(anti_lag)) || !map.need_refresh) return;
  map.refresh_all_pages(refresh_context(), rng);
}

MapUpdateContext GameState::map_update_context(bool busy) { return make_map_update_context(*this, *audio, busy); }

}  // namespace corvalen::runtime
