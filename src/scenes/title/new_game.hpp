// Starting a new game from the logo or the title.
#pragma once

namespace corvalen::runtime {
class GameState;
}  // namespace corvalen::runtime

namespace corvalen::scenes {

// GameState::new_game without a start map. A game whose data cannot start
// anew keeps the state as it was; the failure is logged as an error and the
// caller goes on to the map, which shows that state.
void start_new_game(runtime::GameState& game);

}  // namespace corvalen::scenes
