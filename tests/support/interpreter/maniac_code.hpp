// A small assembler for Maniac expression byte code, so that tests, fuzz
// seeds and benchmarks write expressions as nested calls instead of raw
// bytes. No GoogleTest here: the fuzz harnesses and benchmarks use it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace corvalen::interpreter::testing::maniac_code {

using Code = std::vector<std::uint8_t>;

// Opcodes by name.
namespace op {
inline constexpr std::uint8_t kByte = 1, kWord = 2, kInt = 3;
inline constexpr std::uint8_t kVar = 8, kSwitch = 9, kVarAt = 13, kSwitchAt = 14;
inline constexpr std::uint8_t kList = 19, kNeg = 24, kNot = 25, kComplement = 26;
inline constexpr std::uint8_t kAssign = 34, kAddAssign = 35, kSubAssign = 36, kMulAssign = 37;
inline constexpr std::uint8_t kAdd = 48, kSub = 49, kMul = 50, kDiv = 51, kMod = 52, kOr = 53, kAnd = 54, kXor = 55;
inline constexpr std::uint8_t kShl = 56, kShr = 57, kEq = 58, kGe = 59, kLe = 60, kGt = 61, kLt = 62, kNe = 63;
inline constexpr std::uint8_t kLogicalOr = 64, kLogicalAnd = 65, kRange = 66, kIndex = 67, kIf = 72, kCall = 78;
}  // namespace op

inline Code cat(std::initializer_list<Code> parts) {
  Code out;
  for (const Code& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// A four-byte literal (opcode 3).
inline Code num(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  return {op::kInt, static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
          static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

// An operation followed by its operands.
inline Code apply(std::uint8_t opcode, std::initializer_list<Code> operands = {}) {
  Code out{opcode};
  for (const Code& operand : operands) out.insert(out.end(), operand.begin(), operand.end());
  return out;
}

inline Code var(std::int32_t id) { return apply(op::kVar, {num(id)}); }

// A list with a one-byte count (below 128).
inline Code list(const std::vector<Code>& items) {
  Code out{op::kList, static_cast<std::uint8_t>(items.size())};
  for (const Code& item : items) out.insert(out.end(), item.begin(), item.end());
  return out;
}

// A list whose count takes four bytes (count byte 130), followed by `items`.
inline Code long_list(std::int32_t count, const std::vector<Code>& items = {}) {
  const Code count_bytes = num(count);
  Code out{op::kList, 130};
  out.insert(out.end(), count_bytes.begin() + 1, count_bytes.end());
  for (const Code& item : items) out.insert(out.end(), item.begin(), item.end());
  return out;
}

// Function `id` with its arguments; `count` overrides the argument count.
inline Code call(std::uint8_t id, std::initializer_list<Code> arguments, int count = -1) {
  Code out{op::kCall, id, static_cast<std::uint8_t>(count < 0 ? static_cast<int>(arguments.size()) : count)};
  for (const Code& argument : arguments) out.insert(out.end(), argument.begin(), argument.end());
  return out;
}

// An assignment (opcode 34 to 44) to the target of `kind` (8, 9, 13, 14;
// 0 for none) whose indices `indices` yields.
inline Code assign(std::uint8_t opcode, std::uint8_t kind, const Code& indices, const Code& value) {
  Code out{opcode};
  if (kind != 0) out.push_back(kind);
  out.insert(out.end(), indices.begin(), indices.end());
  out.insert(out.end(), value.begin(), value.end());
  return out;
}

// The parameters that carry `code`, four bytes each, lowest first; the
// last is padded with zeros.
inline std::vector<std::int32_t> pack(const Code& code) {
  std::vector<std::int32_t> parameters((code.size() + 3) / 4, 0);
  for (std::size_t i = 0; i < code.size(); ++i) {
    auto& word = parameters[i / 4];
    word = static_cast<std::int32_t>(static_cast<std::uint32_t>(word) | (std::uint32_t{code[i]} << (8 * (i % 4))));
  }
  return parameters;
}

}  // namespace corvalen::interpreter::testing::maniac_code
