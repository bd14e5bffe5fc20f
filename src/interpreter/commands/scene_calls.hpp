// Steps shared by the commands that hand the game over to another screen:
// stopping after the running command so the interpreter resumes behind it,
// asking for a scene that way, and leaving the branch state unset for the
// result a shop, battle or inn writes later.
#pragma once

#include <cstdint>

#include "runtime/scene/scene_request.hpp"

namespace corvalen::interpreter {

class Interpreter;
class RuntimeBridge;

// Moves the top frame one past the running command and answers false: the
// interpreter stops for this update and goes on behind the command.
bool stop_after_command(Interpreter& interpreter);

// Asks for the scene, then stops after the command.
bool call_scene(Interpreter& interpreter, RuntimeBridge& bridge, runtime::SceneRequest request);

// The top frame's branch state at the indent becomes unset (the list grown
// as needed), for the result that arrives later.
void prepare_branch(Interpreter& interpreter, std::int32_t indent);

}  // namespace corvalen::interpreter
