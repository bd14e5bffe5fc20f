// Shared set-up of the screen, picture and audio command tests: the fake's
// engine words, a measure of the frames a command waits, and the small
// game behind the game-state bridge.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/core/interpreter.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "support/game/state_game.hpp"
#include "support/interpreter/event_script.hpp"

namespace corvalen::runtime {
class GameState;
}  // namespace corvalen::runtime

namespace corvalen::interpreter::testing {

// FakeBridge::engine_flags words.
inline constexpr std::uint32_t kRpg2000 = 1;
inline constexpr std::uint32_t kRpg2003 = 2;
inline constexpr std::uint32_t kEnglish2003 = 14;

// The variable the measure sets once the commands are through.
inline constexpr std::int32_t kDoneMarker = 999;
inline constexpr std::int32_t kWaitLimit = 1000;

// Runs `script` and then a marker command on a fresh frame, one update at
// a time; the updates spent waiting between the script and the marker
// (0: none), or -1 when the marker has not run within kWaitLimit updates.
inline std::int32_t frames_waited(Interpreter& interpreter, RuntimeBridge& bridge, EventScript script,
                                  BattleBridge& battle = null_battle_bridge()) {
  script.ControlVars({0, kDoneMarker, kDoneMarker, 0, 0, 1});
  bridge.set_variable(kDoneMarker, 0);
  (void)interpreter.push_frame(bridge, triggers::kAutorun, FrameKind::MapEvent, script.build(), 0, 0);
  for (std::int32_t update = 0; update < kWaitLimit; ++update) {
    interpreter.update(bridge, battle, true);
    if (bridge.variable(kDoneMarker) == 1) return update;
  }
  return -1;
}

// The small game started on map 1, its bridge and a main interpreter.
class StateGameTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(made.state, nullptr); }

  runtime::GameState& state() { return *made.state; }
  void run(const EventScript& script, BattleBridge& battle = null_battle_bridge()) {
    interpreter.clear();
    (void)interpreter.push_frame(bridge, triggers::kAutorun, FrameKind::MapEvent, script.build(), 0, 0);
    interpreter.update(bridge, battle, true);
  }
  std::int32_t waited(EventScript script) {
    interpreter.clear();
    return frames_waited(interpreter, bridge, std::move(script));
  }

  test::ClockedState made = test::started_state_game();
  GameStateBridge bridge{*made.state};
  Interpreter interpreter{true};
};

}  // namespace corvalen::interpreter::testing
