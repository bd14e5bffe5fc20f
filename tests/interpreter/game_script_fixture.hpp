// Scripts run on the game state of the small test game: a map main
// interpreter (or a parallel one) over the game-state bridge, with the
// message-window stand-in serving the game's mailbox after every update.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/core/interpreter.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/state/game_state.hpp"
#include "support/interpreter/event_script.hpp"
#include "support/interpreter/fake_bridge.hpp"
#include "support/state_game.hpp"

namespace corvalen::interpreter::testing {

struct GameScriptFixture {
  explicit GameScriptFixture(bool is_main = true) : interpreter(is_main) {}

  runtime::GameState& state() { return *made.state; }
  std::int32_t var(std::int32_t id) { return state().variables.get(id); }
  void maniac(bool on) { state().game_config.maniac.value = on ? 3 : 0; }

  void push(std::vector<lcf::EventCommand> commands) {
    (void)interpreter.push_frame(bridge, triggers::kAutorun, FrameKind::MapEvent, std::move(commands), 0, 0);
  }
  // One game frame in the map scene's order: the message window, then the
  // interpreter, which takes a closed message's answer in the same frame.
  void update() {
    window.update(state());
    interpreter.update(bridge, null_battle_bridge(), true);
  }
  void updates(int count) {
    for (int i = 0; i < count; ++i) update();
  }
  // Runs until the interpreter is idle; false when it still runs after
  // `limit` frames.
  bool run_to_end(int limit = 200) {
    for (int i = 0; i < limit && !interpreter.idle(); ++i) update();
    return interpreter.idle();
  }

  test::ClockedState made = test::started_state_game();
  GameStateBridge bridge{*made.state};
  Interpreter interpreter;
  MessageWindowStandIn window;
};

// Sets variable `id` to `value`.
inline EventScript& set_var(EventScript& s, std::int32_t id, std::int32_t value) {
  return s.ControlVars({0, id, id, 0, 0, value});
}

}  // namespace corvalen::interpreter::testing
