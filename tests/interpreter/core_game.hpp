// The small game built in code with its game-state bridge, a main
// interpreter and the tests' message window: event scripts run here
// through the real game state, a frame at a time as the map scene runs
// them (message window first, then the interpreter).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/core/interpreter.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/state/game_state.hpp"
#include "support/game/state_game.hpp"
#include "support/interpreter/event_script.hpp"
#include "support/interpreter/fake_bridge.hpp"

namespace corvalen::interpreter::testing {

struct CoreGame {
  CoreGame() { EXPECT_NE(made.state, nullptr) << "the small game did not start"; }

  runtime::GameState& state() { return *made.state; }

  // Maniac on or off for a new game, whose variables then hold the full
  // 32-bit range (Maniac setting 1) or the engine's range.
  void maniac(bool on, std::int32_t setting = 1) {
    state().game_config.maniac.value = on ? setting : 0;
    EXPECT_TRUE(state().new_game(test::state_game_map(1)));
  }

  void push(const EventScript& script, std::int32_t event_id = 0, std::int32_t trigger = triggers::kAutorun) {
    push(main, script, event_id, trigger);
  }
  void push(Interpreter& interpreter, const EventScript& script, std::int32_t event_id = 0,
            std::int32_t trigger = triggers::kAutorun) {
    const auto kind = event_id > 0 ? FrameKind::MapEvent : FrameKind::CommonEvent;
    EXPECT_TRUE(interpreter.push_frame(bridge, trigger, kind, script.build(), event_id, event_id > 0 ? 1 : 0));
  }
  // One frame of the message window and the interpreter.
  void update(Interpreter& interpreter) {
    window.update(state().message);
    interpreter.update(bridge, null_battle_bridge(), true);
  }
  void update() { update(main); }
  // Updates until the interpreter is idle, at most `limit` times; the
  // number of updates it took.
  std::int32_t run_to_end(Interpreter& interpreter, std::int32_t limit = 1000) {
    std::int32_t updates = 0;
    while (!interpreter.idle() && updates < limit) {
      update(interpreter);
      ++updates;
    }
    return updates;
  }
  void run(const EventScript& script, std::int32_t event_id = 0) {
    push(script, event_id);
    update();
  }

  std::int32_t var(std::int32_t id) { return state().variables.get(id); }
  void set_var(std::int32_t id, std::int32_t value) { state().variables.set(id, value); }

  test::ClockedState made = test::started_state_game();
  GameStateBridge bridge{*made.state};
  Interpreter main{true};
  MessageWindowStandIn window;
};

// Script pieces the tests share: set variable `id` to `value`, add one to it.
inline EventScript& set_var(EventScript& s, std::int32_t id, std::int32_t value) {
  return s.ControlVars({0, id, id, 0, 0, value});
}
inline EventScript& count(EventScript& s, std::int32_t id) { return s.ControlVars({0, id, id, 1, 0, 1}); }

}  // namespace corvalen::interpreter::testing
