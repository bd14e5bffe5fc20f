/*
 * Carries out an event command's array operation on the variables by its code. Whole-range work
 * goes straight to a GameVariables method, while codes 1 to 12 are worked here pair by pair. That
 * path grows the store first, then cuts the walk down to positions inside it and writes through
 * set, so each result is clamped.
 */
#include "runtime/values/variable_array_op.hpp"

#include <algorithm>

#include "lcf/limits.hpp"
#include "runtime/values/game_variables.hpp"

namespace corvalen::runtime {

namespace {

constexpr std::int32_t kSwap = 11;
constexpr std::int32_t kIndirect = 12;

struct Span {
  std::int64_t begin;
  std::int64_t end;  // inclusive; empty when begin > end
};

// One element: target id i, source id j, both already known to lie inside
// the 64-bit walk.
void apply_element(GameVariables& vars, std::int32_t op, std::int64_t i, std::int64_t j) {
  // The length stays the same during a walk, because only ids already inside the store are
  // written.
  const auto length = static_cast<std::int64_t>(vars.values().size());
  const bool i_valid = i >= 1 && i <= length;
  const bool j_valid = j >= 1 && j <= length;
  const std::int32_t source = j_valid ? vars.get(static_cast<std::int32_t>(j)) : 0;
  if (op == kSwap) {
    const std::int32_t target = i_valid ? vars.get(static_cast<std::int32_t>(i)) : 0;
    // Both values are read before either write. When one side lies outside the store, the other
    // side receives 0.
    if (j_valid) vars.set(static_cast<std::int32_t>(j), target);
    if (i_valid) vars.set(static_cast<std::int32_t>(i), source);
    return;
  }
  if (!i_valid) return;
  const auto id = static_cast<std::int32_t>(i);
  if (op == kIndirect) {
    vars.set(id, vars.get(source));
    return;
  }
  // The optional holds a value here: the caller admits codes 1 to 12, and 11 and 12 have returned
  // above.
  vars.set(id, variable_op_result(*variable_op_from_code(op), vars.get(id), source));
}

// Ops 1 to 12. Only the positions whose target or (for a swap) source lies
// in the store can change anything; they form at most two spans of the
// store's length, walked in ascending order.
void apply_elementwise(GameVariables& vars, std::int32_t op, std::int32_t first, std::int32_t last,
                       std::int32_t fourth) {
  vars.ensure_ranges(first, last, fourth);
  if (last < first) return;
  const auto length = static_cast<std::int64_t>(vars.values().size());
  // Taken in 64 bits because the ids may lie at opposite ends of the 32-bit span. With first 5 and
  // fourth 20 it is 15, so target 8 pairs with source 23.
  const std::int64_t offset = static_cast<std::int64_t>(fourth) - first;
  const auto clip = [&](std::int64_t lo, std::int64_t hi) {
    return Span{std::max<std::int64_t>(lo, first), std::min<std::int64_t>(hi, last)};
  };
  const Span targets = clip(1, length);
  // Source bounds expressed as target positions: i + offset must lie in 1 to length.
  const Span sources = op == kSwap ? clip(1 - offset, length - offset) : Span{1, 0};
  const auto walk = [&](Span span) {
    for (std::int64_t i = span.begin; i <= span.end; ++i) apply_element(vars, op, i, i + offset);
  };
  const bool has_targets = targets.begin <= targets.end;
  const bool has_sources = sources.begin <= sources.end;
  // Overlapping or touching spans become one walk, since visiting a position twice would swap its
  // pair back.
  if (has_targets && has_sources && targets.begin <= sources.end + 1 && sources.begin <= targets.end + 1) {
    walk({std::min(targets.begin, sources.begin), std::max(targets.end, sources.end)});
    return;
  }
  Span lower = has_targets ? targets : sources;
  Span upper = has_targets && has_sources ? sources : Span{1, 0};
  if (upper.begin < lower.begin) std::swap(lower, upper);
  walk(lower);
  walk(upper);
}

}  // namespace

void apply_variable_array_op(GameVariables& variables, std::int32_t op, std::int32_t first, std::int32_t last,
                             std::int32_t fourth, GameRng& rng) {
  switch (op) {
    case 0: variables.copy_range(first, last, fourth); return;
    case 13: variables.fill_sequence(first, last, fourth); return;
    case 14: variables.sort_range(first, last, true); return;
    case 15: variables.sort_range(first, last, false); return;
    case 16: variables.shuffle_range(first, last, rng); return;
    case 17: variables.sort_range_pairs(first, last, fourth, true); return;
    case 18: variables.sort_range_pairs(first, last, fourth, false); return;
    case 19: variables.shuffle_range_pairs(first, last, fourth, rng); return;
    case 20: variables.reverse_range(first, last); return;
    default: break;
  }
  if (op >= 1 && op <= kIndirect) apply_elementwise(variables, op, first, last, fourth);
}

}  // namespace corvalen::runtime
