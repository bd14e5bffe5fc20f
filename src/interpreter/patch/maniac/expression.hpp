// Maniac expressions: byte code carried by a run of command parameters
// (four bytes each, lowest first), evaluated against the game through an
// ExpressionHost. Every step yields a list of values; an operand takes the
// first value of its list (0 for an empty one). Nothing fails: truncated
// or malformed code still yields values, and its assignments write
// variables and switches as they are met.
//
// The evaluate entry points (evaluate_maniac_value and its list form) are
// declared with the other patch entry points; this header is the evaluator
// they share with the tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "lcf/limits.hpp"

namespace corvalen::interpreter {

class ExpressionHost;

namespace maniac {

// A list of values that keeps up to four in place: nearly every operation
// yields one, and an evaluation makes many.
class ManiacValues {
 public:
  ManiacValues() = default;
  ManiacValues(std::initializer_list<std::int32_t> values) {
    for (const std::int32_t value : values) push_back(value);
  }

  std::size_t size() const { return on_heap_ ? heap_.size() : inline_size_; }
  bool empty() const { return size() == 0; }
  std::int32_t* data() { return on_heap_ ? heap_.data() : inline_.data(); }
  const std::int32_t* data() const { return on_heap_ ? heap_.data() : inline_.data(); }
  std::int32_t* begin() { return data(); }
  std::int32_t* end() { return data() + size(); }
  const std::int32_t* begin() const { return data(); }
  const std::int32_t* end() const { return data() + size(); }
  std::int32_t& operator[](std::size_t i) { return data()[i]; }
  std::int32_t operator[](std::size_t i) const { return data()[i]; }
  std::int32_t front() const { return data()[0]; }
  std::span<const std::int32_t> view() const { return {data(), size()}; }

  void reserve(std::size_t count) {
    if (count <= inline_.size()) return;
    spill();
    heap_.reserve(count);
  }
  void push_back(std::int32_t value) {
    if (!on_heap_ && inline_size_ < inline_.size()) {
      inline_[inline_size_++] = value;
      return;
    }
    spill();
    heap_.push_back(value);
  }
  // Appends `count` copies of `value`, or the values of `other`.
  void append(std::size_t count, std::int32_t value) {
    reserve(size() + count);
    for (std::size_t i = 0; i < count; ++i) push_back(value);
  }
  void append(const ManiacValues& other) {
    reserve(size() + other.size());
    for (const std::int32_t value : other) push_back(value);
  }

 private:
  void spill() {
    if (on_heap_) return;
    heap_.assign(inline_.begin(), inline_.begin() + inline_size_);
    on_heap_ = true;
  }

  std::array<std::int32_t, 4> inline_{};
  std::uint8_t inline_size_ = 0;
  bool on_heap_ = false;
  std::vector<std::int32_t> heap_;
};

// The bytes of a parameter run: four per parameter, lowest byte first.
std::vector<std::uint8_t> unpack_maniac_expression(std::span<const std::int32_t> parameters);

// The opcode itself when it names an operation, else -1.
std::int32_t classify_maniac_opcode(std::int32_t opcode);

// One entry call's evaluation. With `evaluate` off the code is only parsed:
// the position moves as in a real evaluation, reads happen, but nothing is
// written, no number is drawn and the random and variable-fold functions
// yield 0. `depth` and `work_left` bound the recursion and the values one
// entry call produces (limits::kMaxExpressionDepth, kMaxExpressionValues);
// past either the current operation yields [0] and the position moves to
// the end.
struct ExpressionContext {
  std::span<const std::uint8_t> bytes;
  std::uint64_t position = 0;
  ExpressionHost& host;
  bool evaluate = true;
  std::int32_t depth = 0;
  std::uint64_t work_left = limits::kMaxExpressionValues;

  bool at_end() const { return position >= bytes.size(); }
  // Ends reading: every later read finds the end.
  void stop() { position = bytes.size(); }
};

// The expression at the position, which moves behind it.
ManiacValues evaluate_maniac_expression(ExpressionContext& context);
// Its first value, 0 for an empty list.
std::int32_t evaluate_maniac_operand(ExpressionContext& context);

// The left side of an assignment. Kind 8 variables, 9 switches, 13 the
// variables and 14 the switches whose ids the variables hold; 0 names no
// storage.
struct ManiacTarget {
  ManiacValues indices;
  std::uint8_t kind = 0;
};

ManiacTarget evaluate_maniac_target(ExpressionContext& context);
// The current value of each element, in index order (0 for kind 0).
ManiacValues read_maniac_targets(const ManiacTarget& target, ExpressionHost& host);
// Writes the k-th value (0 past the values' end) to the k-th element,
// telling the host first so that watching event pages refresh; returns
// the values written (0 for kind 0).
ManiacValues assign_maniac_targets(const ManiacTarget& target, ExpressionHost& host,
                                   std::span<const std::int32_t> values);

}  // namespace maniac
}  // namespace corvalen::interpreter
