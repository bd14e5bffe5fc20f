#include "interpreter/core/interpreter.hpp"

namespace corvalen::interpreter {

void Interpreter::apply_shop_result(bool) {}

void Interpreter::apply_battle_result(RuntimeBridge&, std::uint8_t) {}

}  // namespace corvalen::interpreter
