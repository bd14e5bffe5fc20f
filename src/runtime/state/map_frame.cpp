// One frame of the map world: GameState::update_map.
#include <cstdint>

#include "runtime/map/characters/character_frame.hpp"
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
  refresh_event_pages();
  MapUpdateContext context = map_update_context(busy);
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
