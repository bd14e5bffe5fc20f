// The tests' stand-in for the scenes around an interpreter. After each
// interpreter update it serves what the interpreter and its commands
// posted, as the map scene and the scene stack would, and records it: the
// interpreter's request (a QuickTeleport moves the player), the pending
// scene actions of the game state (cleared; a shop or a battle hands back
// the result the test scripted, and a scene that result asks for is
// served as well) and the pending teleport (the player is
// moved, no map is loaded). No GoogleTest here: benchmarks and fuzz
// harnesses may use it too.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "interpreter/core/interpreter_request.hpp"
#include "runtime/scene/pending_teleport.hpp"
#include "runtime/scene/scene_request.hpp"

namespace corvalen::runtime {
class GameState;
}  // namespace corvalen::runtime

namespace corvalen::interpreter {
class Interpreter;
}

namespace corvalen::interpreter::testing {

class SceneStandIn {
 public:
  // Every later shop reports whether a transaction took place; without a
  // script a shop reports nothing.
  void script_shop(bool transaction) { shop_result_ = transaction; }
  // Every later battle ends with the outcome (0 victory, 1 escape, 2
  // defeat, 3 none); without a script a battle reports nothing.
  void script_battle(std::uint8_t outcome) { battle_outcome_ = outcome; }

  void serve(runtime::GameState& state, Interpreter& interpreter);

  // What was served, oldest first.
  std::vector<InterpreterRequest> requests;
  std::vector<runtime::SceneRequest> scenes;
  std::vector<runtime::PendingTeleport> teleports;

 private:
  std::optional<bool> shop_result_;
  std::optional<std::uint8_t> battle_outcome_;
};

}  // namespace corvalen::interpreter::testing
