// What the interpreter and its hosts call of the patch extensions besides
// their commands: Maniac expressions, Destiny scripts, DynRPG comments and
// the key patch's sound scripts. The Maniac expressions and the key patch
// are not available yet: they answer neutrally (0, an empty list, not
// handled) until they are built.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "interpreter/patch/patch_states.hpp"

namespace corvalen::lcf {
struct Sound;
}

namespace corvalen::interpreter {

class ExpressionHost;
class DestinyHost;
class DynRpgHost;
struct ExecutionFrame;

// The first value of the expression stored in `parameters`; 0 when it
// yields none.
std::int32_t evaluate_maniac_value(std::span<const std::int32_t> parameters, ExpressionHost& host);
std::vector<std::int32_t> evaluate_maniac_value_list(std::span<const std::int32_t> parameters, ExpressionHost& host);

// Runs the "$" script of the comment at the frame's index and the lines
// that continue it, and moves the frame past them.
void run_destiny_script(DestinyState& state, ExecutionFrame& frame, DestinyHost& host);

// Runs one "@" call (the comment joined with its continuation lines) on
// the interpreter's plug-ins, registering them first when this is the
// interpreter's first call. True: the command is finished; false: it runs
// again next frame.
bool run_dynrpg_comment(DynRpgRegistry& plugins, std::string_view text, DynRpgHost& host);

// Whether the key patch took a sound whose name ends in ".script".
bool handle_key_patch_sound(KeyPatch& state, const lcf::Sound& sound, KeyPatchHost& host);

}  // namespace corvalen::interpreter
