// One frame of the map world: GameState::update_map.
#include <cstdint>

#include "runtime/map/character_frame.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::runtime {
namespace {

// One frame of a party timer; true when the page conditions that read it
// need a refresh (the count crossed a whole second).
bool count_down(std::int32_t& frames, bool& running, bool& visible, bool runs_in_battle, bool in_battle) {
  if (!running || (in_battle && !runs_in_battle) || frames <= 0) return false;
  const std::int32_t value = frames;
  frames = value - 1;
  if (value <= 60) {
    running = false;
    visible = false;
  }
  return value % 60 == 0;
}

}  // namespace

void GameState::update_map(bool busy) {
  // While the anti-lag switch is ON the pages wait, and the refresh with
  // them.
  const std::int32_t anti_lag = game_config.anti_lag_switch.value;
  if (!(anti_lag > 0 && switches.get(anti_lag)) && map.need_refresh) {
    if (map.player.map_id > 0) map.refresh_all_pages(refresh_context(), rng);
    map.need_refresh = false;
  }

  MapUpdateContext context{
      .database = database,
      .map_tree = map_tree,
      .file_system = file_system,
      .game_config = game_config,
      .audio = *audio,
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
  update_characters(map, context);

  const bool timer1 =
      count_down(party.timer1_frames, party.timer1_active, party.timer1_visible, party.timer1_battle, in_battle);
  const bool timer2 =
      count_down(party.timer2_frames, party.timer2_active, party.timer2_visible, party.timer2_battle, in_battle);
  if (timer1 || timer2) map.need_refresh = true;

  screen.update();
  screen.update_weather(rng);
  pictures.update(false, rpg2003_rules(), game_config, variables);
  map.update_panorama_scroll();

  // The saved count wraps like the 32-bit counter it is.
  system.frame_count = static_cast<std::int32_t>(static_cast<std::uint32_t>(system.frame_count) + 1u);
  ++frame_count;
}

}  // namespace corvalen::runtime
