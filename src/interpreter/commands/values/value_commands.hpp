// The switch, variable and timer commands, and the two helpers the Maniac
// code shares with them: the expression operand and the checked clamp.
#pragma once

#include <cstdint>
#include <span>

#include "interpreter/commands/command_table.hpp"

namespace corvalen::interpreter {

// The value of a Maniac expression packed into command parameters,
// evaluated over the interpreter's expression host.
std::int32_t evaluate_operand_expression(Interpreter& interpreter, RuntimeBridge& bridge,
                                         std::span<const std::int32_t> parameters);

// `value` limited to [low, high]. Low above high is a caller error: it is
// logged as such and low is returned.
std::int32_t clamp_checked(RuntimeBridge& bridge, std::int32_t value, std::int32_t low, std::int32_t high);

bool cmd_control_switches(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                          BattleBridge& battle);
bool cmd_control_vars(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                      BattleBridge& battle);
bool cmd_timer_operation(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                         BattleBridge& battle);

}  // namespace corvalen::interpreter
