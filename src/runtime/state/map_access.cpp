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

MapUpdateContext GameState::map_update_context(bool busy) {
  return MapUpdateContext{
      .database = database,
      .map_tree = map_tree,
      .file_system = file_system,
      .game_config = game_config,
      .audio = *audio,
      .failed_sounds = failed_sounds,
      .limits = engine_limits,
      .switches = switches,
      .variables = variables,
      .actors = actors,
      .party = party,
      .system = system,
      .screen = screen,
      .pictures = pictures,
      .message = message,
      .input = input,
      .rng = rng,
      .log = log,
      .pending_scene_action = pending_scene_action,
      .engine_flags = engine_flags,
      .screen_width = screen_width,
      .screen_height = screen_height,
      .test_play = test_play,
      .busy = busy,
  };
}

}  // namespace corvalen::runtime
