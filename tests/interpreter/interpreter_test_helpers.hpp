// Shared set-up of the interpreter tests: a map main interpreter over a
// FakeBridge with the null battle bridge.
#pragma once

#include <memory>
#include <vector>

#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/core/interpreter.hpp"
#include "support/interpreter/event_script.hpp"
#include "support/interpreter/fake_bridge.hpp"

namespace corvalen::interpreter::testing {

struct InterpreterFixture {
  FakeBridge bridge;
  Interpreter interpreter{true};

  void push(std::vector<lcf::EventCommand> commands, std::int32_t event_id = 0) {
    (void)interpreter.push_frame(bridge, triggers::kAutorun, FrameKind::MapEvent, std::move(commands), event_id, 0);
  }
  void update() { interpreter.update(bridge, null_battle_bridge(), true); }
  std::int32_t index() const { return interpreter.stack.back().current_command; }
};

}  // namespace corvalen::interpreter::testing
