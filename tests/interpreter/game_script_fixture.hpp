// Event scripts on the small test game: a main interpreter over the
// game-state bridge, with the message-window and scene stand-ins serving
// what it posts. One frame() is one frame of the map scene around the
// interpreter (the world itself does not move).
#pragma once

#include <cstdint>
#include <functional>

#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/core/interpreter.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/state/game_state.hpp"
#include "support/interpreter/event_script.hpp"
#include "support/interpreter/fake_bridge.hpp"
#include "support/interpreter/scene_stand_in.hpp"
#include "support/state_game.hpp"

namespace corvalen::interpreter::testing {

struct GameScriptFixture {
  runtime::GameState& state() { return *made.state; }
  std::int32_t var(std::int32_t id) { return state().variables.get(id); }

  // The script runs as map event `event_id` (0: no event of its own).
  void start(const EventScript& script, std::int32_t event_id = 0) {
    (void)interpreter.push_frame(bridge, triggers::kAutorun, FrameKind::MapEvent, script.build(), event_id, 0);
  }
  void frame() {
    window.update(state().message);
    interpreter.update(bridge, null_battle_bridge(), true);
    scenes.serve(state(), interpreter);
  }
  void run(const EventScript& script, std::int32_t event_id = 0) {
    start(script, event_id);
    frame();
  }
  // Frames until `done` holds, this one included; 0 when it never does
  // within `limit`.
  std::int32_t frames_until(const std::function<bool()>& done, std::int32_t limit = 1000) {
    for (std::int32_t count = 1; count <= limit; ++count) {
      frame();
      if (done()) return count;
    }
    return 0;
  }

  test::ClockedState made = test::started_state_game();
  GameStateBridge bridge{*made.state};
  Interpreter interpreter{true};
  MessageWindowStandIn window;
  SceneStandIn scenes;
};

// Sets variable `id` to `value`.
inline EventScript& set_var(EventScript& script, std::int32_t id, std::int32_t value) {
  return script.ControlVars({0, id, id, 0, 0, value});
}

}  // namespace corvalen::interpreter::testing
