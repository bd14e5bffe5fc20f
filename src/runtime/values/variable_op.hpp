// The operations that event commands apply to variables, shared by the
// single-variable writes and the range operations. Every result saturates
// at the 32-bit limits; the store clamps it to its own range afterwards.
#pragma once

#include <cstdint>
#include <optional>

#include "lcf/arith.hpp"

namespace corvalen::runtime {

enum class VariableOp : std::uint8_t { Set, Add, Sub, Mul, Div, Mod, Or, And, Xor, Shl, Shr };

// The operation of an event command's code (0..10); none for any other code,
// which then does nothing at all.
std::optional<VariableOp> variable_op_from_code(std::int32_t code);

// The result of `Op` on the value `v` with the operand `x`, before clamping.
// Division by 0 keeps the value, the remainder by 0 (or by -1) is 0, shifts
// take the operand's low five bits and the right shift is logical.
template <VariableOp Op>
constexpr std::int32_t variable_op_result(std::int32_t v, std::int32_t x) {
  const auto shift = static_cast<unsigned>(x) & 31u;
  if constexpr (Op == VariableOp::Set) return x;
  if constexpr (Op == VariableOp::Add) return lcf::saturating_add(v, x);
  if constexpr (Op == VariableOp::Sub) return lcf::saturating_sub(v, x);
  if constexpr (Op == VariableOp::Mul) return lcf::saturating_mul(v, x);
  if constexpr (Op == VariableOp::Div) return x == 0 ? v : lcf::saturating_div(v, x);
  if constexpr (Op == VariableOp::Mod) return x == 0 || x == -1 ? 0 : v % x;
  if constexpr (Op == VariableOp::Or) return v | x;
  if constexpr (Op == VariableOp::And) return v & x;
  if constexpr (Op == VariableOp::Xor) return v ^ x;
  if constexpr (Op == VariableOp::Shl) return lcf::wrapping_shl(v, shift);
  if constexpr (Op == VariableOp::Shr) return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) >> shift);
}

// Calls `body.template operator()<Op>()` with `op` as a template argument,
// so that loops over many values choose the operation once.
template <typename Body>
constexpr decltype(auto) with_variable_op(VariableOp op, Body&& body) {
  switch (op) {
    case VariableOp::Set: return body.template operator()<VariableOp::Set>();
    case VariableOp::Add: return body.template operator()<VariableOp::Add>();
    case VariableOp::Sub: return body.template operator()<VariableOp::Sub>();
    case VariableOp::Mul: return body.template operator()<VariableOp::Mul>();
    case VariableOp::Div: return body.template operator()<VariableOp::Div>();
    case VariableOp::Mod: return body.template operator()<VariableOp::Mod>();
    case VariableOp::Or: return body.template operator()<VariableOp::Or>();
    case VariableOp::And: return body.template operator()<VariableOp::And>();
    case VariableOp::Xor: return body.template operator()<VariableOp::Xor>();
    case VariableOp::Shl: return body.template operator()<VariableOp::Shl>();
    case VariableOp::Shr: break;
  }
  return body.template operator()<VariableOp::Shr>();
}

// The result of `op` before clamping.
constexpr std::int32_t variable_op_result(VariableOp op, std::int32_t v, std::int32_t x) {
  return with_variable_op(op, [&]<VariableOp Op>() { return variable_op_result<Op>(v, x); });
}

}  // namespace corvalen::runtime
