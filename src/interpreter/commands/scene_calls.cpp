/*
 * Sets the interpreter's position and branch state around a change of scene.
 */
#include "interpreter/commands/scene_calls.hpp"

#include <utility>

#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/core/interpreter.hpp"

namespace corvalen::interpreter {

bool stop_after_command(Interpreter& interpreter) {
  // With no top frame, or one already at its end, there is nothing to step past; the answer is
  // false all the same.
  if (auto* top = interpreter.top_frame(); top && !top->at_end()) ++top->current_command;
  return false;
}

bool call_scene(Interpreter& interpreter, RuntimeBridge& bridge, runtime::SceneRequest request) {
  bridge.request_scene(std::move(request));
  return stop_after_command(interpreter);
}

void prepare_branch(Interpreter& interpreter, std::int32_t indent) {
  // An idle interpreter has no frame to hold the state.
  if (!interpreter.idle()) interpreter.branch_state(indent) = ExecutionFrame::kUnsetBranch;
}

}  // namespace corvalen::interpreter
