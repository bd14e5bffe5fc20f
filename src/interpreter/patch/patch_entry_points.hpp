// What the interpreter and its hosts call of the patch extensions besides
// their commands: Maniac expressions, Destiny scripts and DynRPG comments
// (the key patch's sound scripts: key_patch/key_patch_script.hpp).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "interpreter/patch/patch_states.hpp"

namespace corvalen::interpreter {

class ExpressionHost;
class DestinyHost;
class DynRpgHost;
struct ExecutionFrame;

// The first value of the expression stored in `parameters`; 0 when it
// yields none or the run is empty.
std::int32_t evaluate_maniac_value(std::span<const std::int32_t> parameters, ExpressionHost& host);
// The first value of each expression in turn, until the bytes end or the
// next byte is 0 (at least one is read; an expression yielding no value
// adds none); empty for an empty run.
std::vector<std::int32_t> evaluate_maniac_value_list(std::span<const std::int32_t> parameters, ExpressionHost& host);

// Runs the "$" script of the comment at the frame's index and the lines
// that continue it, and moves the frame past them.
void run_destiny_script(DestinyState& state, ExecutionFrame& frame, DestinyHost& host);

// Runs one "@" call (the comment joined with its continuation lines) on
// the interpreter's plug-ins, registering them first when this is the
// interpreter's first call. True: the command is finished; false: it runs
// again next frame.
bool run_dynrpg_comment(DynRpgRegistry& plugins, std::string_view text, DynRpgHost& host);

}  // namespace corvalen::interpreter
