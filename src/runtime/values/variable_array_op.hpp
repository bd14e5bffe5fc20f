// The array operations of event commands over the variables: copying,
// element-by-element arithmetic between two ranges, filling, sorting,
// shuffling and reversing. Only ids up to limits::kMaxVariableId are ever
// visited, whatever the ranges ask for.
#pragma once

#include <cstdint>

namespace corvalen::runtime {

class GameRng;
class GameVariables;

// `op` 0..20 on the target range [first, last] with `fourth` (a source id,
// a start value or unused, by op); any other op does nothing.
//  0 copy; 1-10 the variable operations with the source element as operand
//  (0 when its id lies outside the store), clamped; 11 swap the pairs one
//  after the other; 12 the variable the source element names; 13 fill with
//  a sequence from `fourth`; 14/15 sort up/down; 16 shuffle; 17/18 sort the
//  pairs up/down; 19 shuffle the pairs; 20 reverse.
void apply_variable_array_op(GameVariables& variables, std::int32_t op, std::int32_t first, std::int32_t last,
                             std::int32_t fourth, GameRng& rng);

}  // namespace corvalen::runtime
