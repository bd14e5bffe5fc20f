// Event scripts on the party game through the game-state bridge: a map main
// interpreter, the tests' message window and an audio service that records
// what is played.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/core/interpreter.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/map/event_command.hpp"
#include "runtime/state/game_state.hpp"
#include "support/audio/recording_audio.hpp"
#include "support/game/state_game_party.hpp"
#include "support/interpreter/event_script.hpp"
#include "support/interpreter/fake_bridge.hpp"

namespace corvalen::interpreter::testing {

struct PartyGame {
  PartyGame() : installed(test::install_party_game(state).has_value()) {
    auto recording = std::make_unique<test::RecordingAudio>();
    audio = recording.get();
    state.audio = std::move(recording);
  }

  // Pushes the script as a map event's page and runs one update.
  void run(const EventScript& script, BattleBridge& battle = null_battle_bridge()) {
    (void)interpreter.push_frame(bridge, triggers::kAutorun, FrameKind::MapEvent, script.build(), 1, 1);
    interpreter.update(bridge, battle, true);
  }
  // One later frame: the message window, then the interpreter.
  void frame(BattleBridge& battle = null_battle_bridge()) {
    window.update(state.message);
    interpreter.update(bridge, battle, true);
  }
  // One command through the dispatch alone, without the update loop (which
  // would refresh the map and clear its refresh mark); the continue flag.
  bool execute(CommandKind kind, std::vector<std::int32_t> parameters, BattleBridge& battle = null_battle_bridge()) {
    return interpreter.execute_command(lcf::EventCommand{static_cast<std::int32_t>(kind), 0, {}, std::move(parameters)},
                                       bridge, battle);
  }

  runtime::GameActor& actor(std::int32_t id) { return state.actors.at(static_cast<std::size_t>(id - 1)); }
  // Down to 0 HP with the death state.
  void knock_out(std::int32_t id) { bridge.change_actor_hp(id, -100000, true); }
  bool game_over_posted() { return bridge.pending_scene_type() == runtime::SceneType::GameOver; }

  runtime::GameState state;
  bool installed = false;
  test::RecordingAudio* audio = nullptr;
  GameStateBridge bridge{state};
  Interpreter interpreter{true};
  MessageWindowStandIn window;
};

}  // namespace corvalen::interpreter::testing
